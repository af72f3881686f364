// The footer of a cash invoice: how the receipt applied to it paid it.
#include "core/config_store.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "printing/voucher_data/voucher_data.h"
#include "printing/voucher_print/formulas_comprobante.h"
#include "printing/voucher_print/imprimir_reporte.h"

namespace printing {

namespace ModGlobal {

namespace {

// One means of payment: its running total and the account that names it.
struct Medio {
    // Signed sum of the lines: debits add, credits subtract.
    vb::Currency total;
    // Follows the last line: its account name when that matches primera, else generica.
    QString descripcion;
    QString primera;  // the first account description that was not empty
    QString generica;

    // Lines on "Caja" and then "Banco" leave descripcion at the generic word, and a later "Caja"
    // line sets it back, since only the last line decides. Lines with an empty name before any
    // named one leave primera and descripcion empty.
    void Linea(const QString& cuenta, const vb::Currency& importe, bool debe)
    {
        if (primera.isEmpty() && !cuenta.isEmpty()) primera = cuenta;
        descripcion = cuenta.compare(primera, Qt::CaseInsensitive) == 0 ? cuenta : generica;
        total += debe ? importe : -importe;
    }
};

// An amount as the footer writes it: nothing for 0, else the plain number with only the
// decimals it needs ("1500", "1500,5").
QString Importe(const vb::Currency& valor)
{
    if (valor == vb::Currency()) return QString();
    // The plain number is written with a dot, which is switched to the regional decimal separator.
    return valor.toPlainString().replace(QLatin1Char('.'), SeparadorDecimal());
}

}  // namespace

void DetallePagoContado(const QString& TC, const QString& IdComprobante, vb::Currency& Efectivo,
                        vb::Currency& Tarjeta, QString& DescEfectivo, QString& DescTarjeta,
                        QString& DescOtros, vb::Currency& Otros, QString& DescCheque, vb::Currency& Cheque)
{
    // Outputs are cleared first, so a voucher with no application yields zeros and empty
    // descriptions.
    Efectivo = Tarjeta = Otros = Cheque = vb::Currency();
    DescEfectivo.clear();
    DescTarjeta.clear();
    DescOtros.clear();
    DescCheque.clear();
    // FP vouchers are paid by CBFP receipts, and every other type by CBCT.
    const QString recibo = TC.compare(QLatin1String("FP"), Qt::CaseInsensitive) == 0 ? QStringLiteral("CBFP")
                                                                                     : QStringLiteral("CBCT");
    const QString q = db::DB_Dll::SQLValue(recibo);
    ado::Recordset aplicacion;
    // IdComprobante packs branch, number and letter in 4, 8 and 1 characters: "000100001234A"
    // splits into "0001", "00001234" and "A".
    db::gDB->AbrirRecordset(
        QStringLiteral("select * from mv_aplicacion where (tc = ") + q +
            QStringLiteral(" ) and sucursal_origen = ") + db::DB_Dll::SQLValue(IdComprobante.mid(0, 4)) +
            QStringLiteral(" and numero_origen = ") + db::DB_Dll::SQLValue(IdComprobante.mid(4, 8)) +
            QStringLiteral(" and letra_origen = ") + db::DB_Dll::SQLValue(IdComprobante.mid(12, 1)),
        aplicacion);
    // A failed query or no application row returns with the cleared outputs; the recordset is
    // still closed.
    if (aplicacion.State() != ado::adStateOpen || aplicacion.Eof()) {
        db::gDB->CierraRecordset(aplicacion);
        return;
    }
    // Only the first application row is used; its receipt keys select the journal lines below.
    const QString sucursal = platform::TextoCampo(aplicacion.Value(QStringLiteral("Sucursal")));
    const QString numero = platform::TextoCampo(aplicacion.Value(QStringLiteral("Numero")));
    const QString letra = platform::TextoCampo(aplicacion.Value(QStringLiteral("Letra")));
    db::gDB->CierraRecordset(aplicacion);

    ado::Recordset lineas;
    // Only journal lines that carry a means of payment are read, joined to the accounts for their
    // names.
    db::gDB->AbrirRecordset(
        QStringLiteral(
            "Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from mv_asientos INNER JOIN "
            "ma_cuentas on cuenta = codigo where tc = ") +
            q + QStringLiteral(" and sucursal = ") + db::DB_Dll::SQLValue(sucursal) +
            QStringLiteral(" and numero = ") + db::DB_Dll::SQLValue(numero) +
            QStringLiteral(" and letra = ") + db::DB_Dll::SQLValue(letra) +
            QStringLiteral("  and not MedioDePago is null"),
        lineas);
    Medio efectivo{{}, {}, {}, QStringLiteral("EFECTIVO")};
    Medio tarjeta{{}, {}, {}, QStringLiteral("TARJETA")};
    Medio cheque{{}, {}, {}, QStringLiteral("CHEQUE")};
    Medio otros{{}, {}, {}, QStringLiteral("OTROS")};
    for (; lineas.State() == ado::adStateOpen && !lineas.Eof(); lineas.MoveNext()) {
        const QString medio = vb::Trim(platform::TextoCampo(lineas.Value(QStringLiteral("mediodepago"))));
        // EF, TJ and CH, compared case-insensitively after trimming, pick cash, card and cheque;
        // any other code, blank included, goes to others.
        Medio& m = medio.compare(QLatin1String("EF"), Qt::CaseInsensitive) == 0   ? efectivo
                   : medio.compare(QLatin1String("TJ"), Qt::CaseInsensitive) == 0 ? tarjeta
                   : medio.compare(QLatin1String("CH"), Qt::CaseInsensitive) == 0 ? cheque
                                                                                  : otros;
        // A Null account name reads as empty, like a blank one.
        m.Linea(platform::TextoCampo(lineas.Value(QStringLiteral("DESCRIPCION"))),
                vb::Currency::fromDouble(lineas.Value(QStringLiteral("importe")).toDouble()),
                platform::TextoCampo(lineas.Value(QStringLiteral("DEBE-HABER"))) == QLatin1String("D"));
    }
    db::gDB->CierraRecordset(lineas);
    Efectivo = efectivo.total;
    Tarjeta = tarjeta.total;
    Otros = otros.total;
    Cheque = cheque.total;
    DescEfectivo = efectivo.descripcion;
    DescTarjeta = tarjeta.descripcion;
    DescOtros = otros.descripcion;
    DescCheque = cheque.descripcion;
}

QString FormulaPieDePagina(const QString& TC, const QString& IdComprobante)
{
    vb::Currency efectivo, tarjeta, otros, cheque;
    QString dEfectivo, dTarjeta, dOtros, dCheque;
    DetallePagoContado(TC, IdComprobante, efectivo, tarjeta, dEfectivo, dTarjeta, dOtros, otros, dCheque,
                       cheque);
    QString prefijo = QStringLiteral("Su pago: ");
    // The "Su pago: " prefix is dropped when all four descriptions are blank.
    if (QString(vb::Trim(dEfectivo) + vb::Trim(dTarjeta) + vb::Trim(dOtros) + vb::Trim(dCheque)).isEmpty())
        prefijo.clear();
    QString leyenda = vb::Trim(core::Cfg(QStringLiteral("LEYENDACOMPROBANTES")));
    if (!leyenda.isEmpty()) {
        // With a legend configured, a non-zero total appends it after 22 spaces and an arrow; a
        // zero total keeps it bare and drops the prefix.
        if (efectivo + tarjeta + otros + cheque != vb::Currency())
            leyenda = QString(22, QLatin1Char(' ')) + QStringLiteral("-> (") + leyenda + QStringLiteral(")");
        else
            prefijo.clear();
    }
    // The result is a report formula that assigns the whole footer as one quoted text.
    return QStringLiteral("PieDePagina = '") + prefijo + dEfectivo + QStringLiteral(" ") + Importe(efectivo) +
           QStringLiteral(" ") + dTarjeta + QStringLiteral(" ") + Importe(tarjeta) + QStringLiteral(" ") +
           dOtros + QStringLiteral(" ") + Importe(otros) + dCheque + QStringLiteral(" ") + Importe(cheque) +
           leyenda + QStringLiteral("'");
}

}  // namespace ModGlobal

}  // namespace printing
