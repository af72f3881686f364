/*
 * Decides which letter report file is printed, falling back from a missing configured report to
 * kReporteCarta and recording why each file could not be read, and builds the notice that
 * AvisoReporteFaltante shows from that result. It also builds the report's formula texts for the
 * selection, header and footer, and picks the start and end dates, taking typed text only when it
 * reads as a date. MotivoCartaSinCliente queries AUX_MAYORES to explain why a letter's selection
 * found no row. The rest fills free-notification templates from a list row and writes the
 * notification into MV_AGENDANOVEDADES, numbering it with UltimoEvento.
 */
#include "balances/corrida_cartas.h"

#include <QFileInfo>

#include "balances/plantillas_mensaje.h"
#include "core/cargar_configuracion.h"
#include "core/file_helpers.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace balances {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A folder with the name, or an unreadable file, does not count as an existing report.
bool Existe(const QString& ruta)
{
    const QFileInfo fi(ruta);
    return fi.isFile() && fi.isReadable();
}

// n is one of the kCol column constants; the text is trimmed.
QString Col(const FilaCliente& fila, int n)
{
    return vb::Trim(fila.columnas[size_t(n)]);
}

}  // namespace

ReporteCarta ResolverReporteCarta(const QString& textoReporte, const QString& carpetaPrograma)
{
    ReporteCarta r;
    const QString carpeta = platform::gUtilidades->AgregarBarra(carpetaPrograma);
    // Only blank text gives the default name; non-blank text is kept as typed, untrimmed, so "  "
    // becomes kReporteCarta while " X.RPT" stays as written.
    r.nombre = vb::Trim(textoReporte).isEmpty() ? kReporteCarta : textoReporte;
    r.ruta = carpeta + r.nombre;
    r.existe = Existe(r.ruta);
    // Each failed lookup adds its cause, so faltantes ends with the configured file's cause and
    // then the default file's, or with just one cause.
    if (!r.existe) r.faltantes << core::CausaArchivoIlegible(r.ruta);
    // The case-insensitive comparison keeps a configured "rp_cartactacte.rpt" from being looked up
    // a second time as the default.
    if (!r.existe && r.nombre.compare(kReporteCarta, Qt::CaseInsensitive) != 0) {
        const QString defecto = carpeta + kReporteCarta;
        if (Existe(defecto)) {
            r.ruta = defecto;
            r.existe = true;
            r.sustituto = true;
        } else {
            r.faltantes << core::CausaArchivoIlegible(defecto);
        }
    }
    return r;
}

QString AvisoReporteFaltante(const ReporteCarta& reporte)
{
    const QString aviso = QStringLiteral("No existe el reporte configurado ") + reporte.nombre + kCrLf +
                          QStringLiteral("-Se tomara en su lugar el RP_CARTACTACTE");
    // With a substitute found, the notice is only these two lines; the "nothing is printed" line
    // appears only when no report exists.
    if (reporte.existe) return aviso;
    return aviso + kCrLf + QStringLiteral("No se imprime ni se env\u00EDa ninguna carta: ") +
           reporte.faltantes.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString FormulaSeleccionCarta(const QString& puesto, const QString& saldoMayorA, int noMostrarAnuladas)
{
    QString f =
        QStringLiteral("{AUX_MAYORES.USUARIO} = ") + db::DB_Dll::SQLValue(puesto) + QStringLiteral(" ");
    // The list's rule, so that "1.500,50" is one amount for both; written as a plain number, since
    // a decimal comma of the workstation's format would break the formula.
    const vb::Currency minimo = SaldoMinimo(saldoMayorA);
    // A minimum equal to the default Currency adds no balance condition at all.
    if (minimo != vb::Currency()) f += QStringLiteral(" AND {@SALDO_ACTUAL} >= ") + minimo.toPlainString();
    // Only voucher rows are left out: the account's row of the current balance has no voucher.
    if (noMostrarAnuladas == 1)
        f += QStringLiteral(" AND ({Aux_Mayores.SALDO_PARCIAL} <> 0 OR IsNull({Aux_Mayores.TC}))");
    return f;
}

QString MotivoCartaSinCliente(const QString& puesto, const QString& codigo, const QString& saldoMayorA)
{
    ado::Recordset rs;
    db::gDB->AbrirRecordset(
        QStringLiteral(
            "SELECT COUNT(*) AS filas, MAX(SALDO_ACTUAL) AS saldo FROM AUX_MAYORES WHERE USUARIO = ") +
            db::DB_Dll::SQLValue(puesto) + QStringLiteral(" AND CUENTA = ") + db::DB_Dll::SQLValue(codigo),
        rs);
    // A closed or empty recordset leaves filas at -1, which matches neither of the first two
    // causes and falls through to the generic one.
    const bool leido = rs.State() != 0 && !rs.Eof();
    const qint64 filas = leido ? rs.Fields(QStringLiteral("filas")).Value().toLongLong() : -1;
    const vb::Currency saldo =
        filas > 0 ? vb::Currency::fromDouble(rs.Fields(QStringLiteral("saldo")).Value().toDouble())
                  : vb::Currency();
    db::gDB->CierraRecordset(rs);
    const vb::Currency minimo = SaldoMinimo(saldoMayorA);
    QString causa;
    // The causes are checked in order. A known balance below a set minimum comes second:
    // MAX(SALDO_ACTUAL) is compared, so this cause is given only when even the highest balance row
    // is below the minimum.
    if (filas == 0)
        causa = QStringLiteral(
            "su cuenta corriente no tiene ninguna fila (la cuenta no est\u00E1 en el plan de cuentas o es "
            "una cuenta t\u00EDtulo, y no tiene comprobantes en las fechas de la carta)");
    else if (filas > 0 && minimo != vb::Currency() && saldo < minimo)
        causa = QStringLiteral("su saldo actual, ") + TextoTotal(saldo) +
                QStringLiteral(", es menor que el saldo m\u00EDnimo de la carta, ") + TextoTotal(minimo);
    else
        causa = QStringLiteral(
            "la selecci\u00F3n de la carta no eligi\u00F3 ninguna fila de su cuenta corriente");
    return QStringLiteral("La carta del cliente ") + codigo +
           QStringLiteral(" quedar\u00EDa sin su nombre ni su saldo y no se imprime ni se env\u00EDa: ") +
           causa;
}

QString FormulaTexto(const QString& nombre, const QString& texto)
{
    QString valor =
        platform::gUtilidades->QuitarCaracteres(texto, QStringLiteral("\r"), QStringLiteral("\n"));
    // Quotes are doubled after the breaks are removed, so O'Brien becomes 'O''Brien' in the
    // formula.
    valor.replace(QLatin1Char('\''), QLatin1String("''"));
    return nombre + QStringLiteral(" = '") + valor + QStringLiteral("'");
}

QString FechaDesdeCarta(const QString& texto, const QString& inicial)
{
    // Valid text is returned as typed, not reformatted or trimmed.
    if (vb::Trim(texto).isEmpty() || !vb::IsDate(texto)) return inicial;
    return texto;
}

QString FechaHastaCarta(const QString& texto, const QDate& hoy)
{
    if (vb::Trim(texto).isEmpty() || !vb::IsDate(texto)) return hoy.toString(QStringLiteral("dd/MM/yyyy"));
    return texto;
}

QString DetalleNotificacion(const FilaCliente& fila)
{
    // The saldo is cut to 15 characters and the count to 5.
    const QString detalle =
        QStringLiteral("SALDO ACTUAL: ") + kCrLf +
        platform::gUtilidades->CortarTexto(Col(fila, kColSaldo), 15) + kCrLf +
        QStringLiteral("Cantidad de comprobantes pendientes de pago: ") + kCrLf +
        platform::gUtilidades->CortarTexto(Col(fila, kColCantidad), 5) + kCrLf +
        QStringLiteral("Dias de atraso: ") + kCrLf + QStringLiteral("  ") + Col(fila, kColDiasAtraso) +
        kCrLf + QStringLiteral("Fecha comprobante mas antiguo: ") + kCrLf + Col(fila, kColMasAntigua);
    // The trim drops only the leading and trailing blanks, such as an empty last column; inner
    // line breaks stay.
    return vb::Trim(detalle);
}

QString MensajeNotificacion(const QString& plantilla, const FilaCliente& fila, bool html)
{
    // Only the row's values are escaped, so markup written in the template survives in the HTML
    // body.
    const auto valor = [html](const QString& v) { return html ? v.toHtmlEscaped() : v; };
    QString m = ReemplazarMarcador(plantilla, QStringLiteral("<NOMBRE>"), valor(Col(fila, kColRazonSocial)));
    // The legend writes the placeholder with a blank after it; one at the end of a line has none.
    const QString detalle = valor(DetalleNotificacion(fila));
    // The marker with the blank must go first; replacing the bare marker first would leave that
    // blank behind in the text.
    m = ReemplazarMarcador(m, QStringLiteral("<DETALLE> "), detalle);
    return ReemplazarMarcador(m, QStringLiteral("<DETALLE>"), detalle);
}

QString AsuntoNotificacion(const QString& plantilla, const FilaCliente& fila)
{
    QString a = ReemplazarMarcador(plantilla, QStringLiteral("<NOMBRE>"), Col(fila, kColRazonSocial));
    a = platform::gUtilidades->NormalizarTexto(a);
    // Dots become blanks after normalizing, and the result is cut to 150 characters.
    a.replace(QLatin1Char('.'), QLatin1Char(' '));
    return platform::gUtilidades->CortarTexto(a, 150);
}

QString UltimoEvento(const QString& unidadNegocio)
{
    ado::Recordset rs;
    db::gDB->AbrirRecordset(
        QStringLiteral("Select max(numero) as ultimo from mv_agendanovedades with(nolock) "
                       "where unegocio = ") +
            db::DB_Dll::SQLValue(unidadNegocio),
        rs);
    // No readable row gives "0", with no increment.
    if (rs.State() == 0 || rs.Eof()) return QStringLiteral("0");
    const vb::Currency ultimo = platform::gUtilidades->TextoANumero(
        vb::CStr(platform::gUtilidades->ValorCampo(rs.Fields(QStringLiteral("ultimo")).Value())));
    // For a highest number of 41, this returns "42"; any fraction is truncated before adding one.
    return vb::Trim(QString::number(qint64(ultimo.toDouble()) + 1));
}

void AgendaNotificacion(const QString& textoFila)
{
    // Only the first pending database error is shown, and the caller continues either way.
    auto revisar = [] {
        ado::Errors& errores = db::gDB->Cnn().Errors;
        if (errores.Count() > 0) platform::MsgBox(errores.Item(0).Description, vb::vbOKOnly);
    };
    // The NTSC task row is inserted only when absent, so repeated notifications never duplicate
    // it.
    db::gDB->EjecutaConsultaSQL(QStringLiteral(
        "IF NOT EXISTS(SELECT * FROM V_TA_TAREAS WHERE IDTAREA = 'NTSC') INSERT INTO V_TA_TAREAS "
        "(IDTAREA,DESCRIPCION,HABILITARPARA) VALUES ('NTSC','NOTIFICACION SALDO CLIENTE','N')"));
    revisar();
    // CUENTA receives the row's item text. NUMERO is read just before this insert, from the
    // current maximum for the business unit.
    db::gDB->EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO MV_AGENDANOVEDADES (FECHAHORA,USUARIO,IDTAREA,CUENTA,DETALLE,PRIORIDAD,"
                       "NUMERO, unegocio) VALUES (") +
        db::DB_Dll::SQLValue(db::FechaServidor()) + QStringLiteral(",") +
        db::DB_Dll::SQLValue(db::gDB->gUsuario) + QStringLiteral(",'NTSC',") +
        db::DB_Dll::SQLValue(textoFila) + QStringLiteral(",'NOTIFICACION SALDO CLIENTE',4,") +
        UltimoEvento(core::gUnidadNegocio) + QStringLiteral(",") +
        db::DB_Dll::SQLValue(core::gUnidadNegocio) + QStringLiteral(")"));
    revisar();
}

}  // namespace balances
