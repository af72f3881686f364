// The voucher print rows: the item rows, with their batches, serials and dispatch rows.
#include "core/amount_text.h"
#include "core/cargar_configuracion.h"
#include "core/config_store.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "printing/voucher_data/genera_auxiliar_impl.h"

namespace printing::ModGlobal::auxiliar_comprobantes {

void Constructor::ColumnasDeLinea(std::vector<db::CampoValor>& campos, const ado::Recordset& rs)
{
    Par(campos, "Columna10", Q(platform::TextoCampo(rs.Value(QStringLiteral("PorcDto")))));
    Par(campos, "Columna11", Q(platform::TextoCampo(rs.Value(QStringLiteral("Impuestos")))));
    // ControladoPor goes through the number parser and back to plain text, so Columna12 holds its
    // numeric form rather than the raw field text the other columns copy.
    Par(campos, "Columna12",
        Q(platform::gUtilidades->TextoANumero(platform::TextoCampo(rs.Value(QStringLiteral("ControladoPor"))))
              .toPlainString()));
    Par(campos, "Columna13", Q(platform::TextoCampo(rs.Value(QStringLiteral("CantidadUd")))));
    Par(campos, "Columna14", Q(platform::TextoCampo(rs.Value(QStringLiteral("IdUnidadBase")))));
    Par(campos, "Columna15", Q(platform::TextoCampo(rs.Value(QStringLiteral("Equiv_UDBase")))));
}

// Leaves textoLote_ for FilaDespacho to read on the same row and appends to lotesSeccion_, which
// FilaLotes writes after the loop, so it must run once per item row and before that row's
// FilaDespacho.
void Constructor::LoteDeLinea(const ado::Recordset& rs, QString& columna8, QString& columna9)
{
    const QString lote = platform::TextoCampo(rs.Value(QStringLiteral("Nro_Lote")));
    const QString serie = platform::TextoCampo(rs.Value(QStringLiteral("Nro_Serie")));
    const QString elegidos = Cuenta_Series_Lotes(lote, serie);
    textoLote_ = elegidos;
    QString lotesLinea = elegidos;
    // For a voucher of type "nc" (any case), the section's batch list takes the raw batch field
    // instead, stripped of 0xFF characters and '|'.
    if (tc_.compare(QStringLiteral("nc"), Qt::CaseInsensitive) == 0) {
        lotesLinea = lote;
        lotesLinea.remove(QChar(0xFF)).remove(QLatin1Char('|'));
    }
    // Each row's share of the section list is trimmed and cut to 50 characters.
    if (vb::Trim(lotesLinea).size() > 50) lotesLinea = vb::Left(vb::Trim(lotesLinea), 50);
    // A non-blank batch text is looked up as a dispatch's NroLote; on a match it becomes e.g. "L12
    // /X/Orig.2023-05-01" for ControladoPor "X" and a date-looking Descripcion, each part added
    // only when non-blank.
    if (!vb::Trim(textoLote_).isEmpty()) {
        ado::Recordset d;
        if (Abrir(QStringLiteral(" select * from stk_despachos where ltrim(rtrim(NroLote)) = ") +
                      Q(vb::Trim(textoLote_)),
                  d, QStringLiteral("Lotes")) &&
            !d.Eof()) {
            textoLote_ = vb::Trim(textoLote_);
            const QString controlado =
                vb::Trim(platform::TextoCampo(d.Value(QStringLiteral("ControladoPor"))));
            if (!controlado.isEmpty()) textoLote_ = vb::Trim(textoLote_) + QStringLiteral(" /") + controlado;
            const QString descripcion =
                vb::Trim(platform::TextoCampo(d.Value(QStringLiteral("Descripcion"))));
            if (!descripcion.isEmpty())
                textoLote_ = vb::Trim(textoLote_) + QStringLiteral("/Orig.") + FechaComoTexto(descripcion);
        }
    } else {
        // With no chosen batch text, Columna8 falls back to the raw batch field.
        textoLote_ = lote;
    }
    // Cut to 50 characters first, then trimmed.
    columna8 = vb::Trim(vb::Left(textoLote_, 50));
    // The leading space separates the rows' texts; FilaLotes trims only the ends of the whole
    // list.
    lotesSeccion_ += QLatin1Char(' ') + vb::Trim(lotesLinea);
    // Columna9 is the serial as read, with every '|' removed.
    columna9 = serie;
    columna9.remove(QLatin1Char('|'));
}

void Constructor::FilaDespacho()
{
    // A lone "|" counts as no batch, so no dispatch row is written for it.
    if (vb::Trim(textoLote_) == QStringLiteral("|")) textoLote_.clear();
    if (vb::Trim(textoLote_).isEmpty()) return;
    ado::Recordset d;
    // A failed open or no matching dispatch writes nothing.
    if (!Abrir(QStringLiteral(" select * from stk_despachos where ltrim(rtrim(NroLote)) = ") +
                   Q(vb::Trim(textoLote_)),
               d, QStringLiteral("Lotes")) ||
        d.Eof())
        return;
    // Example: batch "L12", ControladoPor "2023-05-01", Descripcion "AR" give "L12 - 2023-05-01
    // Orig.AR".
    const QString texto =
        textoLote_ + QStringLiteral(" - ") +
        FechaComoTexto(vb::Trim(platform::TextoCampo(d.Value(QStringLiteral("ControladoPor"))))) +
        QStringLiteral(" Orig.") + vb::Trim(platform::TextoCampo(d.Value(QStringLiteral("Descripcion"))));
    const QString complemento = Q(QString::number(complemento_));
    // The "if not exists" guard keeps a single 'XX' row per workstation key, voucher, complement
    // and text, so several items sharing a dispatch add it once.
    Sql(QStringLiteral(
            "if not exists(select Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION from Aux_MV_Cpte where "
            "Usuario = ") +
            Q(clave_) + QStringLiteral(" and TC = ") + Q(tc_) + QStringLiteral(" and IdComprobante = ") +
            Q(id_) + QStringLiteral(" and IdComplemento = ") + complemento +
            QStringLiteral(" and Tipo = 'XX' and SECCION = ") + Q(texto) +
            QStringLiteral(
                ") INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) VALUES (") +
            Q(clave_) + QLatin1Char(',') + Q(tc_) + QLatin1Char(',') + Q(id_) + QLatin1Char(',') +
            complemento + QStringLiteral(",'XX',") + Q(texto) + QStringLiteral(")"),
        QStringLiteral("Lotes"));
}

void Constructor::FilaLotes()
{
    // Only a list that is still non-empty after trimming produces the section's 'ZZ' row; there is
    // no existence check, so each call inserts a new row.
    lotesSeccion_ = vb::Trim(lotesSeccion_);
    if (lotesSeccion_.isEmpty()) return;
    Sql(QStringLiteral(
            "INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) VALUES (") +
            Q(clave_) + QLatin1Char(',') + Q(tc_) + QLatin1Char(',') + Q(id_) + QLatin1Char(',') +
            Q(QString::number(complemento_)) + QStringLiteral(",'ZZ',") + Q(lotesSeccion_) +
            QStringLiteral(")"),
        QStringLiteral("Lotes"));
}

void Constructor::Insumos()
{
    // Item rows are built only when no task id was given.
    if (!idTarea_.isEmpty()) return;
    // The batch list is restarted so that only this voucher's items fill its 'ZZ' row.
    lotesSeccion_.clear();
    const QString paso = QStringLiteral("Insumos");
    ado::Recordset rs;
    // FiltroComprobante must already hold the current voucher's condition; ordering by ID keeps
    // the print order of the lines.
    if (!Abrir(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS ") + FiltroComprobante +
                   QStringLiteral(" ORDER BY ID"),
               rs, paso))
        return;
    // The section title row is written only when there is at least one item; PR and OT vouchers
    // read "to use", all others "used".
    if (!rs.Eof()) {
        TituloSeccion = EsUnoDe(vb::Trim(tc_), {"PR", "OT"})
                            ? QStringLiteral("Insumos - Materiales a Utilizar - Productos")
                            : QStringLiteral("Insumos - Materiales Utilizados - Productos");
        IniciarSeccion();
    }
    // The customer's VAT condition comes from the voucher record cpte_, read once for all lines.
    const QString condicionIva = vb::Trim(platform::TextoCampo(cpte_.Value(QStringLiteral("CondicionIva"))));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString articulo = platform::TextoCampo(rs.Value(QStringLiteral("IdArticulo")));
        const QString descripcion = vb::Trim(platform::TextoCampo(rs.Value(QStringLiteral("Descripcion"))));
        QString texto = descripcion;
        const QVariant entregado = rs.Value(QStringLiteral("EntregadoMOstrador"));
        // The "ENTREGADO" marker is added only when counter delivery is on and the delivered
        // quantity is above zero.
        if (entregadoMostrador_ &&
            platform::gUtilidades->TextoANumero(platform::TextoCampo(entregado)) > vb::Currency())
            texto += QStringLiteral(" *** ENTREGADO : ") +
                     db::DB_Dll::SQLValue(platform::gUtilidades->ValorCampo(entregado), QStringLiteral("@")) +
                     QStringLiteral(" ***");

        const QString tcLinea = platform::TextoCampo(rs.Value(QStringLiteral("TC")));
        const QString idLinea = platform::TextoCampo(rs.Value(QStringLiteral("IdComprobante")));
        const vb::Currency importe =
            platform::gUtilidades->TextoANumero(platform::TextoCampo(rs.Value(QStringLiteral("Importe"))));
        const vb::Currency sinIva = platform::gUtilidades->TextoANumero(
            platform::TextoCampo(rs.Value(QStringLiteral("Importe_S_IVA"))));
        const vb::Currency alicuota =
            platform::gUtilidades->TextoANumero(platform::TextoCampo(rs.Value(QStringLiteral("AlicIVA"))));
        const vb::Currency total =
            platform::gUtilidades->TextoANumero(platform::TextoCampo(rs.Value(QStringLiteral("Total"))));
        // A line counts as untaxed-priced when its amount equals its amount without VAT and its
        // rate is positive.
        const bool conIva = importe == sinIva && alicuota > vb::Currency();
        // Proforma lines (FP, NCFP) for VAT condition "1" get the tax added only when the
        // RobaIvaProforma setting is on.
        const bool proforma = core::EsSI(core::Cfg(QStringLiteral("RobaIvaProforma"))) &&
                              EsUnoDe(tcLinea, {"FP", "NCFP"}) && condicionIva == QStringLiteral("1") &&
                              conIva;
        // Invoices and credit notes whose id ends in "B" (any case) also show prices with the tax
        // added.
        const bool facturaB = EsUnoDe(tcLinea, {"FC", "NC"}) &&
                              vb::Right(idLinea, 1).compare(QStringLiteral("B"), Qt::CaseInsensitive) == 0 &&
                              conIva;
        QString precio, totalTexto;
        // Example: Importe 100 and AlicIVA 21 give a rate of 0.21 and a price of 121; Total is
        // raised the same way, while Columna7 keeps the untaxed amount.
        if (proforma || facturaB) {
            const double tasa = alicuota.toDouble() / 100.0;
            precio = Monto(vb::CStr(
                QVariant((importe + vb::Currency::fromDouble(importe.toDouble() * tasa)).toDouble())));
            totalTexto = Monto(
                vb::CStr(QVariant((total + vb::Currency::fromDouble(total.toDouble() * tasa)).toDouble())));
        } else {
            precio = Monto(platform::TextoCampo(rs.Value(QStringLiteral("Importe"))));
            totalTexto = Monto(platform::TextoCampo(rs.Value(QStringLiteral("Total"))));
        }

        QString columna8, columna9;
        // Must run before the fields are built, since it fills Columna8 and Columna9 and sets
        // textoLote_ for FilaDespacho below.
        LoteDeLinea(rs, columna8, columna9);

        std::vector<db::CampoValor> campos;
        // Claves fills the list's first pairs for type "IN" before the numbered columns.
        Claves(campos, QStringLiteral("IN"));
        Par(campos, "Columna1", Q(vb::Trim(articulo)));
        Par(campos, "Columna2", Q(SinComillas(texto)));
        Par(campos, "Columna3", Q(platform::TextoCampo(rs.Value(QStringLiteral("IdUnidad")))));
        Par(campos, "Columna4", Q(platform::TextoCampo(rs.Value(QStringLiteral("Cantidad")))));
        Par(campos, "Columna5", Q(precio));
        Par(campos, "Columna6", Q(totalTexto));
        Par(campos, "Columna7", Q(Monto(platform::TextoCampo(rs.Value(QStringLiteral("Importe_S_IVA"))))));
        Par(campos, "Columna8", Q(columna8));
        Par(campos, "Columna9", Q(columna9));
        ColumnasDeLinea(campos, rs);
        // CANTIDAD_ORIGEN and COLUMNA17 are written through SQLValue rather than Q.
        Par(campos, "CANTIDAD_ORIGEN",
            db::DB_Dll::SQLValue(
                platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("CANTIDAD_ORIGEN"))),
                QStringLiteral("@")));
        // The gMaderera layout puts Ud_Pr and Importe_Ud in columns 16 and 17; otherwise 17 holds
        // the VAT rate, 16 the first 50 characters of the description and PiedePagina the
        // article's supplier code from V_MA_ARTICULOS.
        if (core::gMaderera) {
            Par(campos, "COLUMNA16", Q(platform::TextoCampo(rs.Value(QStringLiteral("Ud_Pr")))));
            Par(campos, "COLUMNA17",
                db::DB_Dll::SQLValue(
                    platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("Importe_Ud"))),
                    QStringLiteral("@")));
        } else {
            Par(campos, "COLUMNA17",
                db::DB_Dll::SQLValue(platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("AlicIVA"))),
                                     QStringLiteral("@")));
            Par(campos, "Columna16", Q(vb::Left(SinComillas(descripcion), 50)));
            Par(campos, "PiedePagina",
                Q(vb::Trim(platform::TextoCampo(db::gDB->DatosTabla(
                    QStringLiteral("V_MA_ARTICULOS"), articulo, QStringLiteral("CodigoArtProveedor"),
                    QStringLiteral("idarticulo"))))));
        }
        QString sentencia = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
        db::ArmarCamposValores(sentencia, campos, true);
        db::gDB->EjecutaConsultaSQL(sentencia);
        ado::Connection& cnn = db::gDB->Cnn();
        // A failed insert is recorded under "Insumos" and shown to the operator, but the loop goes
        // on, and FilaDespacho still runs for that row.
        if (cnn.Errors.Count() > 0) {
            const QString descripcionError = cnn.Errors[0].Description;
            Problema(paso, descripcionError);
            platform::MsgBox(descripcionError, vb::vbOKOnly);
        }
        FilaDespacho();
    }
    // Runs even when there were no items; it then writes nothing because the list is empty.
    FilaLotes();
}
}  // namespace printing::ModGlobal::auxiliar_comprobantes
