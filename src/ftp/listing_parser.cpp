/*
 * Turns one raw listing line into find data by trying three forms in turn (MLSD facts, Unix "ls
 * -l", then DOS/IIS) and keeping the first that matches. Each parser fills the attributes (folder
 * or plain file), size and name, and one set of file times through SetTimes. Each parser also
 * marks "." and ".." as Skip, and the MLSD parser also marks the cdir and pdir entries. ParseLine
 * removes line ends, skips "total" and blank lines before any parser, and skips an entry with no
 * name. MatchesFilter is separate from parsing: it tests a name against the caller's wildcard.
 */
#include "ftp/listing_parser.h"

#include <QRegularExpression>

#include "ftp/dir_list.h"

namespace ftp {

namespace {

// Gives 1..12 for a three-letter English month abbreviation in any case, and 0 otherwise;
// ParseUnix rejects the line on 0.
int MonthNumber(const QString& name)
{
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    for (int i = 0; i < 12; ++i)
        if (name.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

void SetTimes(FtpFindData& data, const QDateTime& when)
{
    const qint64 ticks = FileTimeFromUtc(when.toUTC());
    // A listing line carries one time, so all three times get it; only an MLSD "create" fact later
    // replaces the creation time.
    data.creationTime = data.lastAccessTime = data.lastWriteTime = ticks;
}

// "YYYYMMDDHHMMSS[.sss]" in UTC.
QDateTime MlsdTime(const QString& text)
{
    // left(14) leaves out any fraction. An unreadable stamp gives an empty QDateTime, which
    // callers test with isValid.
    QDateTime t = QDateTime::fromString(text.left(14), QStringLiteral("yyyyMMddHHmmss"));
    if (!t.isValid()) return {};
    // setTimeSpec relabels the parsed clock reading as UTC without shifting it.
    t.setTimeSpec(Qt::UTC);
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot == 14)
        t = t.addMSecs(QStringView(text).mid(15, 3).toString().leftJustified(3, QLatin1Char('0')).toInt());
    return t;
}

std::optional<ParsedLine> ParseMlsd(const QString& line)
{
    // facts ";" ... " " name: the name begins after the first blank that follows a ";".
    static const QRegularExpression kFacts(QStringLiteral("^((?:[A-Za-z0-9.\\-]+=[^;]*;)+) (.*)$"));
    const auto m = kFacts.match(line);
    if (!m.hasMatch()) return std::nullopt;
    ParsedLine out;
    out.kind = LineKind::Entry;
    out.data.name = m.captured(2);
    QString type;
    QDateTime modified;
    QDateTime created;
    // SkipEmptyParts drops the empty piece after the final ';'.
    const QStringList facts = m.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& fact : facts) {
        const int eq = fact.indexOf(QLatin1Char('='));
        // Keys are lowercased, so "Type" and "TYPE" match as well.
        const QString key = fact.left(eq).toLower();
        const QString value = fact.mid(eq + 1);
        if (key == QLatin1String("type"))
            type = value.toLower();
        else if (key == QLatin1String("size") || key == QLatin1String("sizd"))
            out.data.size = value.toLongLong();
        else if (key == QLatin1String("modify"))
            modified = MlsdTime(value);
        else if (key == QLatin1String("create"))
            created = MlsdTime(value);
    }
    // cdir and pdir name the listed folder and its parent; they are parsed but skipped.
    if (type == QLatin1String("cdir") || type == QLatin1String("pdir")) out.kind = LineKind::Skip;
    const bool folder = type == QLatin1String("dir");
    // Any type other than "dir", including a missing type fact, counts as a plain file, and a
    // folder's size fact is replaced by 0.
    out.data.attributes = folder ? Directory : Normal;
    if (folder) out.data.size = 0;
    if (modified.isValid()) SetTimes(out.data, modified);
    // This runs after SetTimes, so "create" replaces only the creation time that "modify" had set.
    if (created.isValid()) out.data.creationTime = FileTimeFromUtc(created);
    return out;
}

std::optional<ParsedLine> ParseUnix(const QString& line, const QDateTime& now)
{
    // The groups are the type letter, the size (the number just before the month), the month, the
    // day, the time or year, and the name. An optional link count and up to two owner/group words
    // let listings with or without a group match. For example, "-rw-r--r-- 1 u g 1234 Mar 5 10:07
    // a b" gives size 1234, month 3, day 5, time 10:07 and name "a b".
    static const QRegularExpression kUnix(
        QStringLiteral("^([\\-dlbcpsD])[rwxsStTlL\\-]{9}[+@.]?\\s+(?:\\d+\\s+)?(?:\\S+\\s+){0,2}?(\\d+)\\s+"
                       "([A-Za-z]{3})\\s+(\\d{1,2})\\s+(\\d{1,2}:\\d{2}|\\d{4})\\s(.*)$"));
    const auto m = kUnix.match(line);
    if (!m.hasMatch()) return std::nullopt;
    const int month = MonthNumber(m.captured(3));
    if (month == 0) return std::nullopt;
    ParsedLine out;
    out.kind = LineKind::Entry;
    const QChar type = m.captured(1).at(0);
    // Only 'd' and 'D' are folders; links, devices, pipes and sockets count as plain files.
    const bool folder = type == QLatin1Char('d') || type == QLatin1Char('D');
    out.data.attributes = folder ? Directory : Normal;
    out.data.size = folder ? 0 : m.captured(2).toLongLong();
    QString name = m.captured(6);
    if (type == QLatin1Char('l')) {
        // A link line reads "name -> target"; only the part before the arrow is kept.
        const int arrow = name.indexOf(QLatin1String(" -> "));
        if (arrow >= 0) name = name.left(arrow);
    }
    out.data.name = name;
    const int day = m.captured(4).toInt();
    const QString yearOrTime = m.captured(5);
    QDateTime when;
    if (yearOrTime.contains(QLatin1Char(':'))) {
        // "9:05" is padded to "09:05" so that the "HH:mm" format reads it.
        const QTime time =
            QTime::fromString(yearOrTime.rightJustified(5, QLatin1Char('0')), QStringLiteral("HH:mm"));
        int year = now.toUTC().date().year();
        when = QDateTime(QDate(year, month, day), time, Qt::UTC);
        // A date with no year takes this year, unless that puts it more than a day ahead of now.
        // In that case it takes the year before: in January, "Dec 20 10:00" falls back to last
        // December.
        if (when > now.addDays(1)) when = QDateTime(QDate(year - 1, month, day), time, Qt::UTC);
    } else {
        when = QDateTime(QDate(yearOrTime.toInt(), month, day), QTime(0, 0), Qt::UTC);
    }
    // A date that does not exist, such as Feb 30, gives an invalid QDateTime, and the times stay
    // 0.
    if (when.isValid()) SetTimes(out.data, when);
    if (name == QLatin1String(".") || name == QLatin1String("..")) out.kind = LineKind::Skip;
    return out;
}

std::optional<ParsedLine> ParseDos(const QString& line)
{
    // The groups are month, day, year (two or four digits), hour, minute, an optional AM/PM, then
    // either "<DIR>" or a size, then the name.
    static const QRegularExpression kDos(
        QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{2}|\\d{4})\\s+(\\d{1,2}):(\\d{2})\\s*([AaPp][Mm])?\\s+(<"
                       "DIR>|\\d+)\\s+(.*)$"));
    const auto m = kDos.match(line);
    if (!m.hasMatch()) return std::nullopt;
    int year = m.captured(3).toInt();
    // Two-digit years below 70 fall in the 2000s and the rest in the 1900s: 05 becomes 2005 and 98
    // becomes 1998.
    if (m.captured(3).size() == 2) year += year < 70 ? 2000 : 1900;
    int hour = m.captured(4).toInt();
    const QString ampm = m.captured(6).toUpper();
    // For 12-hour times, "01:15PM" becomes 13:15 and "12:30AM" becomes 00:30, while "12:30PM"
    // stays 12:30.
    if (ampm == QLatin1String("PM") && hour < 12)
        hour += 12;
    else if (ampm == QLatin1String("AM") && hour == 12)
        hour = 0;
    ParsedLine out;
    out.kind = LineKind::Entry;
    const bool folder = m.captured(7).compare(QLatin1String("<DIR>"), Qt::CaseInsensitive) == 0;
    out.data.attributes = folder ? Directory : Normal;
    out.data.size = folder ? 0 : m.captured(7).toLongLong();
    out.data.name = m.captured(8);
    // No time spec is given, so the time is this machine's local time; SetTimes converts it to
    // UTC.
    const QDateTime when(QDate(year, m.captured(1).toInt(), m.captured(2).toInt()),
                         QTime(hour, m.captured(5).toInt()));
    if (when.isValid()) SetTimes(out.data, when);
    if (out.data.name == QLatin1String(".") || out.data.name == QLatin1String(".."))
        out.kind = LineKind::Skip;
    return out;
}

}  // namespace

ParsedLine ParseLine(const QString& rawLine, const QDateTime& now)
{
    QString line = rawLine;
    while (line.endsWith(QLatin1Char('\r')) || line.endsWith(QLatin1Char('\n'))) line.chop(1);
    // A "total" line, checked in any case, or a line of only blanks is skipped before any parser
    // runs.
    if (line.startsWith(QLatin1String("total "), Qt::CaseInsensitive) || line.trimmed().isEmpty())
        return {LineKind::Skip, {}};
    // The first parser that matches wins; the later ones are not tried.
    std::optional<ParsedLine> parsed = ParseMlsd(line);
    if (!parsed) parsed = ParseUnix(line, now);
    if (!parsed) parsed = ParseDos(line);
    // When no form matches, the result is a default ParsedLine: Unknown, with empty data.
    if (!parsed) return {};
    if (parsed->kind == LineKind::Entry &&
        (parsed->data.name.isEmpty() || parsed->data.name == QLatin1String(".") ||
         parsed->data.name == QLatin1String("..")))
        parsed->kind = LineKind::Skip;
    return *parsed;
}

bool MatchesFilter(const QString& name, const QString& filter)
{
    const QString f = filter.trimmed();
    // An empty filter, "*" and "*.*" match every name without building an expression. As a
    // wildcard, "*.*" would also reject names that have no dot.
    if (f.isEmpty() || f == QLatin1String("*") || f == QLatin1String("*.*")) return true;
    // The wildcard expression is anchored to the whole name, and case is ignored, so "*.TXT"
    // matches "a.txt" but not "a.txt.bak".
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(f),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

}  // namespace ftp
