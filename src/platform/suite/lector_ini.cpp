/*
 * Reads values and section names from INI text files, loading and scanning the whole file again on
 * every call. ReadLines finds the file and splits it into lines. SectionName recognises header
 * lines. LeerPerfilPrivado walks the lines and returns the first matching key of the first section
 * with the wanted name. LectorIni::Leer only passes its arguments on in that function's order.
 */
#include "platform/suite/lector_ini.h"

#include <QFileInfo>

#include "platform/runtime/app_info.h"
#include "platform/runtime/text_codec.h"

namespace platform {

OnFirstUse<LectorIni> gLectorIni;

namespace {

// The longest value a read gives back: the suite reads into 1,024-character buffers.
constexpr int kMaxValueLength = 1023;

// Trims the name and turns backslashes into slashes. An absolute path goes to FindFileIgnoringCase
// as a separate folder and file name; any other path goes to ProgramFile. An empty name gives an
// empty path, which ReadLines treats as a missing file.
QString ResolveIniPath(const QString& file)
{
    QString name = file.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty()) return QString();
    const QFileInfo info(name);
    if (info.isAbsolute()) return platform::FindFileIgnoringCase(info.absolutePath(), info.fileName());
    return platform::ProgramFile(name);
}

std::optional<QStringList> ReadLines(const QString& file)
{
    const QString path = ResolveIniPath(file);
    // A missing path or a directory gives nullopt, so every caller falls back to its default
    // instead of failing.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return std::nullopt;
    const std::optional<QString> text = platform::ReadAnsiFile(path);
    if (!text) return std::nullopt;
    // Splitting on '\n' and chopping one trailing '\r' reads both CRLF and LF files. A final line
    // break leaves an empty last line, which matches no header and no key.
    QStringList lines = text->split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return lines;
}

// "[name]" -> name; nullopt for a line that is not a section header.
std::optional<QString> SectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype end = t.indexOf(QLatin1Char(']'));
    // A header without ']' takes the rest of the line: "[Datos" gives "Datos", and "[ A ] x" gives
    // "A".
    return (end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed();
}

QString Unquote(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        // Only a matching pair is removed: "abc" in double quotes gives abc, while a value with a
        // quote at one end only stays whole, and so does a lone quote, being shorter than 2.
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

}  // namespace

QString LeerPerfilPrivado(const QString& section, const QString& key, const QString& defaultValue,
                          const QString& file)
{
    const auto lines = ReadLines(file);
    if (!lines) return defaultValue;
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    bool inSection = false;
    bool sectionSeen = false;
    for (const QString& line : *lines) {
        if (const auto name = SectionName(line)) {
            // Only the first section of a name is read, as the system's reads do.
            if (sectionSeen) break;
            // A header with another name clears inSection but leaves sectionSeen false, so the
            // scan goes on. Once the wanted section has been entered, the next header of any name
            // stops the search.
            inSection = name->compare(wantedSection, Qt::CaseInsensitive) == 0;
            sectionSeen = inSection;
            continue;
        }
        if (!inSection) continue;
        // Lines without '=' are skipped. The key is everything before the first '=', so a value
        // may itself contain '='.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        if (line.left(eq).trimmed().compare(wantedKey, Qt::CaseInsensitive) != 0) continue;
        // The value is trimmed, then unquoted, then cut, so " 'x' " gives x, and a 1,500-character
        // value comes back as its first 1,023 characters.
        const QString value = Unquote(line.mid(eq + 1).trimmed()).left(kMaxValueLength);
        // An empty value, including an empty quoted pair, gives the default. The first matching
        // key wins over any later duplicate.
        return value.isEmpty() ? defaultValue : value;
    }
    return defaultValue;
}

// Every header is listed, duplicates included, so the list can hold a name whose later occurrences
// LeerPerfilPrivado never reads.
QStringList SeccionesPerfil(const QString& file)
{
    QStringList sections;
    const auto lines = ReadLines(file);
    if (!lines) return sections;
    for (const QString& line : *lines)
        if (const auto name = SectionName(line)) sections << *name;
    return sections;
}

QString LectorIni::Leer(const QString& archivo, const QString& seccion, const QString& clave,
                        const QString& defecto) const
{
    return LeerPerfilPrivado(seccion, clave, defecto, archivo);
}

}  // namespace platform
