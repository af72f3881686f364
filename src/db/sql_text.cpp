/*
 * Scans a statement once and flips a quoted flag at each apostrophe, so matching and replacing
 * happen only outside literals. A doubled quote flips the flag twice, which leaves the scan inside
 * the literal. MatchesAt compares without regard to case and rejects a match that would run past
 * the end.
 */
#include "db/sql_text.h"

namespace db {

namespace {

bool MatchesAt(const QString& text, qsizetype i, QStringView find)
{
    return i + find.size() <= text.size() &&
           QStringView(text).mid(i, find.size()).compare(find, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool ContainsOutsideLiterals(const QString& text, QStringView find)
{
    if (find.isEmpty()) return false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && MatchesAt(text, i, find)) return true;
    }
    return false;
}

QString ReplaceOutsideLiterals(const QString& text, QStringView find, QStringView replacement)
{
    if (find.isEmpty()) return text;
    QString out;
    out.reserve(text.size());
    bool quoted = false;
    for (qsizetype i = 0; i < text.size();) {
        // The match is tested before the quote check; since `find` holds no quote, a match never
        // starts on an apostrophe. Example: in "top 'top' TOP" with "TOP" and "X", the result is
        // "X 'top' X".
        if (!quoted && MatchesAt(text, i, find)) {
            out += replacement;
            i += find.size();
            continue;
        }
        if (text.at(i) == QLatin1Char('\'')) quoted = !quoted;
        out += text.at(i);
        ++i;
    }
    return out;
}

}  // namespace db
