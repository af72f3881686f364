/*
 * Helpers for the message form and the mail module. They summarise the latest logged send of a
 * voucher or account, turn plain text and stored colours into HTML, and write the stylesheet with
 * one class per classification colour. They also gather the addresses and body of a special mail
 * from an HTML file, write the footer page, and build a voucher's recipient list from contact
 * flags. PrepararMailEspecial calls GenerarHojaEstilo, which writes the fixed start lines, then
 * one line per colour converted by ColorAHtml, then the fixed end lines. Each database read goes
 * through db::gDB and closes its recordset before returning.
 */
#include "messaging/e_mail_aux.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "core/command_line.h"
#include "core/config_store.h"
#include "core/error_reporter.h"
#include "db/db_dll.h"
#include "platform/runtime/text_codec.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace messaging {

namespace {

// The date and time as the workstation shows a date-time value.
QString TextoFechaHora(const QVariant& valor)
{
    // Invalid or Null gives an empty text; date types are formatted with CStr; a string that
    // parses as a date is formatted the same way. Any other value is returned as its raw text.
    if (!valor.isValid() || valor.isNull()) return QString();
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate) return vb::CStr(valor);
    if (const auto fecha = vb::ParseDate(valor.toString())) return vb::CStr(QVariant(*fecha));
    return valor.toString();
}

QString CrLf(const QStringList& lineas)
{
    QString texto;
    // Every line, the last included, ends with CR LF.
    for (const QString& l : lineas) texto += l + QStringLiteral("\r\n");
    return texto;
}

}  // namespace

namespace eMailAux {

QString UltimoMailEnviado(const QString& TC, const QString& IdComprobante, const QString& Cuenta)
{
    // Account level applies only when both TC and IdComprobante are empty and Cuenta is given. It
    // changes the columns and the field order, while the where clause still compares tc and
    // idcomprobante with the given values.
    const bool nivelCuenta = TC.isEmpty() && IdComprobante.isEmpty() && !Cuenta.isEmpty();
    const QString columnas =
        nivelCuenta ? QStringLiteral("para,de,fechahora, status, cuenta, Asunto")
                    : QStringLiteral("para,de,fechahora, status, cuenta,tc, idcomprobante, Asunto");
    const QString sql = QStringLiteral("select top 1 ") + columnas +
                        QStringLiteral(" from v_ma_emailmov where tc = ") + db::DB_Dll::SQLValue(TC) +
                        QStringLiteral(" and idcomprobante = ") + db::DB_Dll::SQLValue(IdComprobante) +
                        QStringLiteral(" and cuenta = ") + db::DB_Dll::SQLValue(Cuenta) +
                        QStringLiteral(" order by fechahora desc");
    ado::Recordset rs;
    db::gDB->AbrirRecordset(sql, rs);
    QString resultado;
    // Ordering by fechahora descending with TOP 1 picks the latest send. When there is no row, or
    // the query fails, the result is an empty string.
    if (rs.State() == ado::adStateOpen && !rs.Eof()) {
        const QString s = kSeparadorUltimoMail;
        const QString fecha = TextoFechaHora(rs.Value(QStringLiteral("fechahora")));
        // At account level the order is date, para, de, Asunto, status. Otherwise status comes
        // first, followed by date, para, de and Asunto. Each de is preceded by a space after its
        // separator.
        if (nivelCuenta)
            resultado = fecha + s + platform::TextoCampo(rs.Value(QStringLiteral("para"))) + s +
                        QStringLiteral(" ") + platform::TextoCampo(rs.Value(QStringLiteral("de"))) + s +
                        platform::TextoCampo(rs.Value(QStringLiteral("Asunto"))) + s +
                        platform::TextoCampo(rs.Value(QStringLiteral("status")));
        else
            resultado = platform::TextoCampo(rs.Value(QStringLiteral("status"))) + s + fecha + s +
                        platform::TextoCampo(rs.Value(QStringLiteral("para"))) + s + QStringLiteral(" ") +
                        platform::TextoCampo(rs.Value(QStringLiteral("de"))) + s +
                        platform::TextoCampo(rs.Value(QStringLiteral("Asunto")));
    }
    db::gDB->CierraRecordset(rs);
    return resultado;
}

QString TextoAHtml(QString& texto)
{
    // Only CR is replaced, so a line feed stays: "a\r\nb" becomes "a<BR>\nb". The caller's own
    // variable is changed too, since texto is taken by reference.
    texto.replace(QLatin1Char('\r'), QLatin1String("<BR>"));
    return QStringLiteral("<HTML>") + QStringLiteral("<BODY>") + texto + QStringLiteral("</BODY>") +
           QStringLiteral("</HTML>");
}

std::optional<QString> ColorAHtml(const QString& color)
{
    double numero = 0;
    // The text must convert first to a double and then to a long. A failure at either step, such
    // as "rojo", gives nullopt.
    if (!vb::TryCDbl(QVariant(vb::Trim(color)), numero)) return std::nullopt;
    qint32 largo = 0;
    if (!vb::TryCLng(QVariant(numero), largo)) return std::nullopt;
    // Hex() of a negative long shows its 32-bit two's complement.
    const QString hex = QString::number(static_cast<quint32>(largo), 16).toUpper();
    // The hex text is left-padded and only its rightmost six digits are kept, so -1, shown as
    // FFFFFFFF, becomes "FFFFFF".
    const QString seis = vb::Right(QStringLiteral("00000") + hex, 6);
    // The three byte pairs are reversed, so the lowest byte comes first. For example, 255 gives
    // "0000FF" and then "#FF0000", while 16711680 gives "FF0000" and then "#0000FF".
    return QStringLiteral("#") + seis.mid(4, 2) + seis.mid(2, 2) + seis.mid(0, 2);
}

QStringList LineasHojaEstiloInicio()
{
    return {
        QStringLiteral("/* Control de Diferencias: style sheet */"),
        QStringLiteral("/* Define colores, fuentes y atributos de estilo  */"),
        QStringLiteral("/* Background de p\u00E1gina */"),
        QStringLiteral("body { background-color: #FFFFFF }"),
        QStringLiteral("/* Colores de los enlaces */"),
        QStringLiteral("A:active { COLOR: red; text-decoration: none}"),
        QStringLiteral("A:link { COLOR: black; text-decoration: none }"),
        QStringLiteral("A:visited { COLOR: black; text-decoration: none }"),
        QStringLiteral("A {COLOR: black; text-decoration: none }"),
        QStringLiteral("/* Colores generales */"),
        QStringLiteral(".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}"),
        QStringLiteral(".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; "
                       "Text-Decoration: Underline;}"),
        QStringLiteral("/* Colores de tabla */"),
        QStringLiteral(".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; "
                       "Text-Decoration: Bold; color: #FFFFFF; }"),
        QStringLiteral(
            ".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}"),
        QStringLiteral(
            ".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}"),
        QStringLiteral(".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}"),
        QStringLiteral(
            ".TableRow{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(
            ".TableRow2{ background: #f0dab9; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(
            ".TableRowPar{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(
            ".TableRowImpar{ background: white; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(
            ".TableNormal{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
    };
}

QStringList LineasHojaEstiloFin()
{
    return {
        QStringLiteral(".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableRowColor { background: #FFFFFF; }"),
        QStringLiteral(".RowHeader { background: #EEEEFF;}"),
        QStringLiteral(".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; "
                       "Text-Decoration: Bold;}"),
        QStringLiteral(".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; "
                       "Text-Decoration: Italic;}"),
        QStringLiteral(".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; "
                       "Text-Decoration: Bold;}"),
        QStringLiteral(".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; "
                       "Text-Decoration: Bold;}"),
        QStringLiteral(
            ".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}"),
        QStringLiteral("/* Barra de navegaci\u00F3n */"),
        QStringLiteral(".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}"),
        QStringLiteral(".BotonDisabled {background-color:#CCCCFF; color:#000000;}"),
    };
}

void GenerarHojaEstilo(const QString& carpeta)
{
    QStringList lineas = LineasHojaEstiloInicio();
    bool completo = true;
    ado::Recordset rs;
    // If the query fails to open, the sheet holds only the start and end lines.
    db::gDB->AbrirRecordset(QStringLiteral("select * from ta_clasificaciones"), rs);
    if (rs.State() == ado::adStateOpen) {
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant color = rs.Value(QStringLiteral("Color"));
            // Rows with a Null, invalid or empty colour are skipped without ending the loop.
            if (color.isNull() || !color.isValid() || color.toString().isEmpty()) continue;
            const auto html = ColorAHtml(vb::Trim(color.toString()));
            // A colour that is not a number ends the writing, as any other error does.
            if (!html) {
                // The end lines are then left out, but the lines gathered so far are still written
                // below.
                completo = false;
                break;
            }
            // The class name is the row's trimmed Codigo after a fixed prefix: code "A1" with
            // colour 255 gives ".TableRowClasificacionA1{ background: #FF0000; ...}".
            lineas << QStringLiteral(".TableRowClasificacion") +
                          vb::Trim(platform::TextoCampo(rs.Value(QStringLiteral("Codigo")))) +
                          QStringLiteral("{ background: ") + *html +
                          QStringLiteral("; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
        }
    }
    db::gDB->CierraRecordset(rs);
    if (completo) lineas << LineasHojaEstiloFin();
    platform::WriteAnsiFile(
        platform::gUtilidades->AgregarBarra(carpeta) + QStringLiteral("Style_DaduRADU.css"), CrLf(lineas));
}

MailEspecial PrepararMailEspecial(const QString& Cuenta, const QString& Arch, const QString& carpeta)
{
    MailEspecial m;
    ado::Recordset rs;
    // One recordset serves both lookups; it is closed after each, and a lookup that finds nothing
    // leaves its field empty.
    if (db::gDB->ExisteEnTabla(QStringLiteral("MA_CUENTASADIC"), Cuenta, QStringLiteral("CODIGO"), &rs))
        m.Para = platform::TextoCampo(rs.Value(QStringLiteral("Mail")));
    db::gDB->CierraRecordset(rs);
    if (db::gDB->ExisteEnTabla(QStringLiteral("ta_usuarios"), core::gUsuarioLogeado, QStringLiteral("nombre"),
                               &rs))
        m.De = platform::TextoCampo(rs.Value(QStringLiteral("email_usuario")));
    db::gDB->CierraRecordset(rs);
    // Without a file, only Para and De are filled and conArchivo stays false.
    if (Arch.isEmpty()) return m;
    m.conArchivo = true;
    // Line by line, joined without separators: the HTML's line breaks go.
    const QString texto = platform::ReadAnsiFile(Arch).value_or(QString());
    m.Mensaje = QString(texto).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    GenerarHojaEstilo(carpeta);
    // The attachment list ends with ";", in the same form as a recipient list.
    m.Adjuntos = Arch + QLatin1Char(';');
    return m;
}

}  // namespace eMailAux

namespace ModGlobal {

void GeneraArchivoPie(QString& ruta)
{
    // The footer page is written into the error log folder.
    const QString archivo = core::CarpetaLogErrores() + QStringLiteral("PiePag.htm");
    // The company's name is text on the page, never markup.
    const QString empresa = core::Cfg(QStringLiteral("NOMBRE")).toHtmlEscaped();
    const QString texto =
        CrLf({QStringLiteral("<HTML>"), QStringLiteral("<HEAD>"), QStringLiteral("</HEAD>"),
              QStringLiteral("<BODY>"), QStringLiteral("<BR>"),
              QStringLiteral("<B>") + empresa + QStringLiteral("</B><BR>"), QStringLiteral("<BR>"),
              QStringLiteral("<BR>"), QStringLiteral("</BODY>"), QStringLiteral("</HTML>")});
    // The write is retried for as long as MostrarError answers 4.
    for (;;) {
        if (platform::WriteAnsiFile(archivo, texto)) break;
        vb::VbError error;
        error.Number = 75;  // path/file access error
        error.Description = QStringLiteral("No se pudo escribir el archivo ") + archivo;
        error.Source = QStringLiteral("ModGlobal");
        const int respuesta = core::MostrarError(error, -1, QStringLiteral("GeneraArchivoPie"));
        if (respuesta == 4) continue;
        // An answer of 5 stops retrying and still returns the path in ruta. Any other answer
        // returns with ruta unchanged.
        if (respuesta == 5) break;
        return;
    }
    ruta = archivo;
}

QString DireccionesMailCpte(const QString& tipoComprobante, const QString& cuenta)
{
    static const QStringList kPagosYCobros{QStringLiteral("PG"),   QStringLiteral("OPG"),
                                           QStringLiteral("PGFP"), QStringLiteral("CB"),
                                           QStringLiteral("CBFP"), QStringLiteral("CBCT")};
    // A Null value, or one TryCBool cannot read, counts as false.
    const auto bandera = [](const ado::Recordset& rs, const QString& campo) {
        bool valor = false;
        const QVariant v = rs.Value(campo);
        return !v.isNull() && vb::TryCBool(v, valor) && valor;
    };
    ado::Recordset rs;
    // The query already keeps only rows with mailPGCB = 1 and a non-empty email, so payment and
    // receipt types take every row. For OT and OC, each row also needs its own flag.
    db::gDB->AbrirRecordset(QStringLiteral("Select * from ma_contactos where mailPGCB = 1 and CuentaRel = ") +
                                db::DB_Dll::SQLValue(cuenta) + QStringLiteral(" and email <> ''"),
                            rs);
    QString lista;
    if (rs.State() == ado::adStateOpen) {
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString email = platform::TextoCampo(rs.Value(QStringLiteral("EMail")));
            bool toma = false;
            if (platform::gUtilidades->EstaEnLista(tipoComprobante, kPagosYCobros))
                toma = bandera(rs, QStringLiteral("MAILPGCB"));
            else if (tipoComprobante.compare(QLatin1String("OT"), Qt::CaseInsensitive) == 0)
                toma = bandera(rs, QStringLiteral("MAILOT"));
            else if (tipoComprobante.compare(QLatin1String("OC"), Qt::CaseInsensitive) == 0)
                toma = bandera(rs, QStringLiteral("MAILOC"));
            else
                toma = !email.isEmpty();
            // Each address that is taken is followed by ";".
            if (toma) lista += email + QStringLiteral(";");
        }
    }
    db::gDB->CierraRecordset(rs);
    // When no contact gives an address, the account's mail field in ma_cuentasadic is used
    // instead.
    if (vb::Trim(lista).isEmpty())
        lista = platform::gUtilidades
                    ->ValorCampo(
                        db::gDB->DatosTabla(QStringLiteral("ma_cuentasadic"), cuenta, QStringLiteral("mail")))
                    .toString();
    lista = vb::Trim(lista);
    // Only one trailing ";" is removed, so "a@x;b@y;" becomes "a@x;b@y".
    if (lista.endsWith(QLatin1Char(';'))) lista.chop(1);
    return lista;
}

}  // namespace ModGlobal

}  // namespace messaging
