/*
 * Settings lookups for the bar: INI reads resolved against the program folder, user and database
 * names from the environment and command line, the title font and the choice of colour palette.
 * EstiloConfigurado is the main path: it tries the user, machine and database "Styles" sections
 * through BuscarSeccionEstilo, then the workstation-identity section through the module-owned
 * LectorIni and InfoEquipo, then a UtilNetBar_ section, then "4", and maps the code to a palette.
 * SetComponentsUnavailableForTesting makes the owned components return null, which skips the
 * workstation step.
 */
#include "commandbar/mod_util_net_bar.h"

#include <cmath>
#include <memory>
#include <optional>

#include <QDir>
#include <QFile>

#include "platform/runtime/app_info.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/lector_ini.h"

namespace commandbar {

namespace ModUtilNetBar {
namespace {

const QString kIni = QStringLiteral("qv215tz.ini");
bool gComponentsUnavailable = false;

// The module's own components, created on first use and kept until the program ends.
platform::LectorIni* OwnLectorIni()
{
    // The flag is checked on every call, so the test switch takes effect even after the reader has
    // been created.
    if (gComponentsUnavailable) return nullptr;
    static auto reader = std::make_unique<platform::LectorIni>();
    return reader.get();
}

platform::InfoEquipo* OwnInfoEquipo()
{
    if (gComponentsUnavailable) return nullptr;
    static auto workstation = std::make_unique<platform::InfoEquipo>();
    return workstation.get();
}

QString Env(const char* name)
{
    return vb::Trim(qEnvironmentVariable(name));
}

// The number at the start of the text rounded to a 16-bit integer (halves to even); nothing when
// it does not fit.
std::optional<int> LeadingInt16(const QString& text)
{
    // Val takes the leading number, so "12abc" gives 12 and "40000" gives nothing.
    const double n = std::nearbyint(vb::Val(text));
    if (n < -32768 || n > 32767) return std::nullopt;
    return int(n);
}

}  // namespace

void SetComponentsUnavailableForTesting(bool unavailable)
{
    gComponentsUnavailable = unavailable;
}

QString AgregarBarraFinal(const QString& text)
{
    const QString t = vb::Trim(text);
    // A blank path stays empty and gets no slash; a trailing backslash or slash is kept, otherwise
    // '/' is appended.
    if (t.isEmpty()) return QString();
    if (t.endsWith(QLatin1Char('\\')) || t.endsWith(QLatin1Char('/'))) return t;
    return t + QLatin1Char('/');
}

QString RutaIni(const QString& fileName)
{
    const QString name = vb::Trim(fileName);
    if (name.isEmpty()) return QString();
    // A bare file name resolves through ProgramFile; anything containing a separator is used as
    // given.
    if (!name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('/')))
        return platform::ProgramFile(name);
    return name;
}

QString LeerIni(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    const QString path = RutaIni(file);
    if (path.isEmpty()) return defaultValue;
    const QString value = platform::LeerPerfilPrivado(section, key, QString(), path);
    // An empty value counts as missing, so a key set to nothing yields the default; longer values
    // are cut to 1023 characters.
    return value.isEmpty() ? defaultValue : value.left(1023);
}

QString NombreUsuario()
{
    const QString user = Env("USERNAME");
    // An unset or blank USERNAME becomes "DEFAULT".
    return user.isEmpty() ? QStringLiteral("DEFAULT") : user;
}

QString ValorLineaComando(const QString& key)
{
    const QString line = vb::Trim(platform::CommandLineText());
    if (line.isEmpty()) return QString();
    const QString k = vb::Trim(key);
    if (k.isEmpty()) return QString();
    // Found in the line itself: a capital that is longer than its letter ("ß") would shift the
    // position in an upper-cased copy.
    const int pos = int(line.indexOf(k, 0, Qt::CaseInsensitive));
    if (pos < 0) return QString();
    // Only the first occurrence counts: if it is not followed by '=', the result is empty even
    // when a later occurrence is. E.g. `@dbname = "Ventas" ;x` gives Ventas.
    const QString rest = vb::Trim(line.mid(pos + k.size()));
    if (!rest.startsWith(QLatin1Char('='))) return QString();
    QString v = vb::Trim(rest.mid(1));
    const int semicolon = v.indexOf(QLatin1Char(';'));
    if (semicolon >= 0) v = v.left(semicolon);
    v = vb::Trim(v);
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    return vb::Trim(v);
}

QString NombreBaseDatos()
{
    QString v = ValorLineaComando(QStringLiteral("@dbname"));
    if (vb::Trim(v).isEmpty()) v = ValorLineaComando(QStringLiteral("@DbName"));
    if (!vb::Trim(v).isEmpty()) return v;
    // The first non-blank variable in this order wins; with none set the name is "DEFAULT".
    for (const char* name : {"QTX_DBNAME", "GDBNAME", "DBNAME"}) {
        const QString value = Env(name);
        if (!value.isEmpty()) return value;
    }
    return QStringLiteral("DEFAULT");
}

// Gives the section's Styles code 0..99, or -1 for a blank section, a missing value or a code out
// of range; overflow is set only when the number does not fit in 16 bits.
int EstiloDeSeccion(const QString& file, const QString& section, bool* overflow)
{
    if (overflow) *overflow = false;
    if (vb::Trim(section).isEmpty()) return -1;
    const QString t = vb::Trim(LeerIni(file, section, QStringLiteral("Styles"), QString()));
    if (t.isEmpty()) return -1;
    const auto n = LeadingInt16(t);
    if (!n) {
        if (overflow) *overflow = true;
        return -1;
    }
    return (*n < 0 || *n >= 100) ? -1 : *n;
}

QString PrimeraSeccionStyles(const QString& file)
{
    const QString path = RutaIni(file);
    if (path.isEmpty()) return QString();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    while (!f.atEnd()) {
        // Lines are read as Latin-1; the first [name] whose name ends in STYLES, in any case,
        // wins, and lines under three characters are skipped.
        QString line = QString::fromLatin1(f.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
        line = vb::Trim(line);
        if (line.size() < 3) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2);
            if (name.right(6).toUpper() == QLatin1String("STYLES")) return name;
        }
    }
    return QString();
}

QString BuscarSeccionEstilo(const QString& file, const QString& user, const QString& database)
{
    const QString u = vb::Trim(user).toUpper();
    const QString d = vb::Trim(database).toUpper();
    const QString m = Env("COMPUTERNAME").toUpper();
    const QString styles = QStringLiteral("Styles");
    QStringList candidates;
    // Candidate order: USERStyles, MACHINE|USERStyles, USER_DBStyles, MACHINE|USER_DBStyles,
    // DB_DBStyles; blank parts drop the candidates that need them, and the first with a valid code
    // wins.
    if (!u.isEmpty()) candidates << u + styles;
    if (!u.isEmpty() && !m.isEmpty()) candidates << m + QLatin1Char('|') + u + styles;
    if (!u.isEmpty() && !d.isEmpty()) candidates << u + QLatin1Char('_') + d + styles;
    if (!u.isEmpty() && !d.isEmpty() && !m.isEmpty())
        candidates << m + QLatin1Char('|') + u + QLatin1Char('_') + d + styles;
    if (!d.isEmpty()) candidates << d + QLatin1Char('_') + d + styles;
    for (const QString& section : candidates) {
        bool overflow = false;
        const int code = EstiloDeSeccion(file, section, &overflow);
        if (overflow) return QString();  // the failing read ends the search with no section
        if (code >= 0) return section;
    }
    // No candidate matched, so the first Styles-suffixed section in the file is used, whatever
    // code it holds.
    return PrimeraSeccionStyles(file);
}

qint16 PaletaDeCodigo(qint16 codigo)
{
    // Code 0..4 becomes palette 1..5; any other code becomes palette 2.
    return codigo >= 0 && codigo <= 4 ? qint16(codigo + 1) : qint16(2);
}

int EstiloConfigurado(const QString& user, const QString& database)
{
    QString u = vb::Trim(user).toUpper();
    if (u.isEmpty()) u = NombreUsuario().toUpper();
    QString d = vb::Trim(database).toUpper();
    if (d.isEmpty()) d = NombreBaseDatos().toUpper();
    const QString section = BuscarSeccionEstilo(kIni, u, d);
    QString value;
    if (!section.isEmpty()) value = vb::Trim(LeerIni(kIni, section, QStringLiteral("Styles"), QString()));
    if (value.isEmpty()) {
        platform::LectorIni* reader = OwnLectorIni();
        platform::InfoEquipo* workstation = OwnInfoEquipo();
        if (reader && workstation) {
            value = reader->Leer(kIni, workstation->Identidad().toUpper() + QStringLiteral("Styles"),
                                 QStringLiteral("Styles"), QStringLiteral("0"));
        }
    }
    if (value.isEmpty())
        value =
            vb::Trim(LeerIni(kIni, QStringLiteral("UtilNetBar_") + d, QStringLiteral("Estilo"), QString()));
    if (value.isEmpty()) value = QStringLiteral("4");
    // A value with no leading number, or one beyond 16 bits, reads as 0 and so gives palette 1;
    // the fallback "4" gives palette 5.
    return PaletaDeCodigo(qint16(LeadingInt16(value).value_or(0)));
}

QString NombreFuenteTitulos()
{
    const QString section =
        NombreUsuario().toUpper() + QLatin1Char('_') + NombreBaseDatos().toUpper() + QStringLiteral("Font");
    const QString name = vb::Trim(LeerIni(kIni, section, QStringLiteral("Font"), QStringLiteral("Segoe UI")));
    return name.isEmpty() ? QStringLiteral("Segoe UI") : name;
}

}  // namespace ModUtilNetBar

}  // namespace commandbar
