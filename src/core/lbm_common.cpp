/*
 * Reads and appends the registered connections file. LeerConexionesRegistradas turns every line
 * end into LF, skips blank lines and splits each remaining line with CamposDeLinea into the five
 * fields of a ConexionRegistrada. AgregarConexion builds one line from trimmed fields passed
 * through CampoEscrito, which quotes any field holding a comma or a quote, so CamposDeLinea reads
 * the same fields back. gArchivoBases is filled on the first append, and gPuertoBases is read each
 * time a server field is built.
 */
#include "core/lbm_common.h"

#include <QFile>
#include <QFileInfo>

#include "platform/runtime/app_info.h"
#include "platform/runtime/text_codec.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace core {

namespace LBM_Common {
// Filled by AgregarConexion when blank, and used as the target of every append after that.
QString gArchivoBases;
// Appended to the server field after ":", or after "/instance:" when an instance is given.
QString gPuertoBases;
}  // namespace LBM_Common

namespace {

// The comma-separated fields of one line, as the suite's sequential reads take them.
QStringList CamposDeLinea(const QString& linea)
{
    // Trace: ` a , "b,""c""" ,d` gives "a", `b,"c"` and "d". A line ending in a comma, such as
    // "a,", gives "a" and a final empty field.
    QStringList campos;
    int i = 0;
    const int n = int(linea.size());
    for (;;) {
        while (i < n && linea[i] == QLatin1Char(' ')) ++i;
        QString campo;
        if (i < n && linea[i] == QLatin1Char('"')) {
            // A doubled quote inside a quoted field is one quote of the text.
            ++i;
            for (;;) {
                const int cierre = int(linea.indexOf(QLatin1Char('"'), i));
                const int fin = cierre < 0 ? n : cierre;
                campo += linea.mid(i, fin - i);
                i = fin + 1;
                if (cierre < 0 || i >= n || linea[i] != QLatin1Char('"')) break;
                campo += QLatin1Char('"');
                ++i;
            }
            // Anything between the closing quote and the next comma is dropped: `"x"y,z` gives "x"
            // and "z".
            const int coma = int(linea.indexOf(QLatin1Char(','), i));
            i = coma < 0 ? n + 1 : coma + 1;
        } else {
            const int coma = int(linea.indexOf(QLatin1Char(','), i));
            const int fin = coma < 0 ? n : coma;
            campo = vb::Trim(linea.mid(i, fin - i));
            i = fin + 1;
        }
        campos << campo;
        // This is reached only when no comma remains, because a found comma always leaves i at or
        // below n.
        if (i > n) break;
    }
    return campos;
}

// A field that holds a comma or a double quote goes between double quotes, an inner quote
// doubled: written bare, a server "srv,1433" would read back as "srv" and shift every later field.
QString CampoEscrito(const QString& campo)
{
    // For example, "srv,1433" is written as `"srv,1433"`, and `a"b` is written as `"a""b"`.
    if (!campo.contains(QLatin1Char(',')) && !campo.contains(QLatin1Char('"'))) return campo;
    QString texto = campo;
    texto.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

}  // namespace

QString ArchivoConexiones()
{
    return platform::ProgramFile(QStringLiteral("BASES.TXT"));
}

std::vector<ConexionRegistrada> LeerConexionesRegistradas(const QString& ruta, bool* leido)
{
    // A missing file is not a failure: the list comes back empty and leido stays true.
    if (leido) *leido = true;
    std::vector<ConexionRegistrada> out;
    if (!QFileInfo::exists(ruta)) return out;
    const std::optional<QString> texto = platform::ReadAnsiFile(ruta);
    if (!texto) {
        if (leido) *leido = false;
        return out;
    }
    QString contenido = *texto;
    // CR LF is replaced first so that it becomes one break; replacing lone CRs first would turn
    // each CR LF into two breaks.
    contenido.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    contenido.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& linea : contenido.split(QLatin1Char('\n'))) {
        // Blank lines are skipped, so the position of an entry in the list is not its line number
        // in the file.
        if (vb::Trim(linea).isEmpty()) continue;
        const QStringList c = CamposDeLinea(linea);
        ConexionRegistrada r;
        // value() gives an empty text for a field the line lacks; "n,b" yields an empty user,
        // password and server.
        r.Nombre = c.value(0);
        r.Base = c.value(1);
        r.Usuario = c.value(2);
        r.Password = c.value(3);
        r.Servidor = c.value(4);
        out.push_back(r);
    }
    return out;
}

bool LBM_Common::AgregarConexion(const QString& Nombre, const QString& Base, const QString& Usuario,
                                 const QString& Password, QString Servidor, const QString& Instancia,
                                 bool EsOracle, QString* error)
{
    QString sufijo;
    if (!Instancia.isEmpty())
        sufijo = QStringLiteral("/") + Instancia + QStringLiteral(":") + gPuertoBases;
    else if (!gPuertoBases.isEmpty())
        sufijo = QStringLiteral(":") + gPuertoBases;
    if (EsOracle) Servidor = QStringLiteral("#") + Servidor;
    if (vb::Trim(gArchivoBases).isEmpty()) gArchivoBases = ArchivoConexiones();

    // The last piece after the last CR LF: not blank means the file lacks its final line break.
    QString ultimo;
    // An unreadable or missing file leaves `ultimo` empty, so no leading carriage return is added.
    if (const std::optional<QString> texto = platform::ReadAnsiFile(gArchivoBases)) {
        // A file ending in CR LF splits with an empty last piece, which counts as properly ended.
        const QStringList piezas = texto->split(QStringLiteral("\r\n"));
        ultimo = piezas.isEmpty() ? QString() : piezas.last();
    }
    // Only the transformed password is written, and LeerConexionesRegistradas returns it in that
    // stored form.
    const QString clave = platform::gUtilidades->TransformarClave(Password);
    const QStringList campos{vb::Trim(Nombre), vb::Trim(Base), vb::Trim(Usuario), vb::Trim(clave),
                             vb::Trim(Servidor) + sufijo};
    QStringList escritos;
    for (const QString& campo : campos) escritos << CampoEscrito(campo);
    QString linea = escritos.join(QLatin1Char(','));
    if (!vb::Trim(ultimo).isEmpty()) linea = QStringLiteral("\r") + linea;
    // On failure the file name is reported through `error` only when the caller passed one.
    if (!platform::AppendAnsiLine(gArchivoBases, linea)) {
        if (error) *error = QStringLiteral("No se pudo escribir ") + gArchivoBases;
        return false;
    }
    return true;
}

}  // namespace core
