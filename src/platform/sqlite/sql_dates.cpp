/*
 * Parses date texts in three hand-read forms into a QDateTime, and writes a QDateTime back as the
 * fixed-width text 'YYYY-MM-DD HH:MM:SS'. Reader is a cursor over the trimmed text. ParseDateText
 * tries the ISO form, then dd/mm/yyyy, then yyyymmdd (only with WithCompact), each with a fresh
 * Reader. Once a form's first separator matches, that form decides the result and no later form is
 * tried. readTime reads an optional time that must end the text, and make rejects fields out of
 * range through QDate/QTime validity.
 */
#include "platform/sqlite/sql_dates.h"

namespace sqlite_dialect::detail {

namespace {

// The three forms are read by hand: the translation meets a date literal in many statements and
// the registered date functions read one per row.
class Reader {
public:
    explicit Reader(QStringView s) : p_(s.begin()), end_(s.end()) {}
    bool atEnd() const { return p_ == end_; }
    bool take(char c)
    {
        if (p_ == end_ || *p_ != QLatin1Char(c)) return false;
        ++p_;
        return true;
    }
    // Between min and max ASCII digits; -1 when fewer than min.
    int number(int min, int max)
    {
        int value = 0;
        int n = 0;
        while (n < max && p_ != end_ && p_->unicode() >= '0' && p_->unicode() <= '9') {
            value = value * 10 + (p_->unicode() - '0');
            ++p_;
            ++n;
        }
        // Digits stay consumed even on failure, and at most max are read, so with max 2 the text
        // "2024" yields 20 and leaves "24". Every caller stops on -1.
        return n >= min ? value : -1;
    }
    int blanks()
    {
        int n = 0;
        while (take(' ')) ++n;
        return n;
    }

private:
    const QChar* p_;
    const QChar* end_;
};

QDateTime make(int y, int mo, int d, int h, int mi, int s, int ms)
{
    const QDate date(y, mo, d);
    const QTime time(h, mi, s, ms);
    // Impossible dates such as 31/04/2024 or 2023-02-30 give an invalid QDateTime here.
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

// [H]H:MM[:SS[.f{1,7}]] to the end of the text; false when malformed.
bool readTime(Reader& r, int* h, int* mi, int* sec, int* ms)
{
    *h = r.number(1, 2);
    if (*h < 0 || !r.take(':')) return false;
    *mi = r.number(2, 2);
    if (*mi < 0) return false;
    if (r.take(':')) {
        *sec = r.number(2, 2);
        if (*sec < 0) return false;
        if (r.take('.')) {
            // Milliseconds from the first three digits of up to seven.
            int digits = 0;
            int value = 0;
            for (; digits < 7; ++digits) {
                const int d = r.number(1, 1);
                if (d < 0) break;
                // Only three digits count and the rest are dropped without rounding, so ".1234567"
                // gives 123 ms.
                if (digits < 3) value = value * 10 + d;
            }
            if (digits == 0) return false;
            // Pads short fractions, so ".5" gives 500 ms and ".05" gives 50 ms.
            for (int k = digits; k < 3; ++k) value *= 10;
            *ms = value;
        }
    }
    // Anything left after the time makes the whole text fail.
    return r.atEnd();
}

}  // namespace

QDateTime ParseDateText(const QString& text, DateForms forms)
{
    const QStringView s = QStringView(text).trimmed();
    int h = 0, mi = 0, sec = 0, ms = 0;
    // yyyy-mm-dd[( |T)time]
    {
        Reader r(s);
        const int y = r.number(4, 4);
        if (y >= 0 && r.take('-')) {
            const int mo = r.number(1, 2);
            const int d = mo >= 0 && r.take('-') ? r.number(1, 2) : -1;
            // After "yyyy-" has matched, a bad month or day fails the text instead of falling
            // through to the other forms.
            if (d < 0) return {};
            if (r.atEnd()) return make(y, mo, d, 0, 0, 0, 0);
            // This form allows exactly one space or 'T' before the time; the other two forms allow
            // any run of blanks.
            if (!(r.take(' ') || r.take('T')) || !readTime(r, &h, &mi, &sec, &ms)) return {};
            return make(y, mo, d, h, mi, sec, ms);
        }
    }
    // dd/mm/yyyy[ +time]
    {
        Reader r(s);
        const int d = r.number(1, 2);
        if (d >= 0 && r.take('/')) {
            const int mo = r.number(1, 2);
            const int y = mo >= 0 && r.take('/') ? r.number(4, 4) : -1;
            if (y < 0) return {};
            if (r.atEnd()) return make(y, mo, d, 0, 0, 0, 0);
            if (r.blanks() == 0 || !readTime(r, &h, &mi, &sec, &ms)) return {};
            return make(y, mo, d, h, mi, sec, ms);
        }
    }
    // yyyymmdd[ +time]
    if (forms == DateForms::WithCompact) {
        Reader r(s);
        const int y = r.number(4, 4);
        // The compact form needs exactly two digits each for month and day, as in "20240105".
        const int mo = y >= 0 ? r.number(2, 2) : -1;
        const int d = mo >= 0 ? r.number(2, 2) : -1;
        if (d < 0) return {};
        if (r.atEnd()) return make(y, mo, d, 0, 0, 0, 0);
        if (r.blanks() == 0 || !readTime(r, &h, &mi, &sec, &ms)) return {};
        return make(y, mo, d, h, mi, sec, ms);
    }
    return {};
}

QString IsoDateText(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Fixed-width output only holds years 0 to 9999, so other dates are left to Qt's own
    // formatting.
    if (!d.isValid() || d.year() < 0 || d.year() > 9999)
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const int fields[] = {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
    const int widths[] = {4, 2, 2, 2, 2, 2};
    const char separators[] = {'-', '-', ' ', ':', ':', 0};
    // The six fields fill all 19 characters: 14 digits and 5 separators. Milliseconds are dropped.
    QString out(19, Qt::Uninitialized);
    QChar* p = out.data();
    for (int f = 0; f < 6; ++f) {
        int v = fields[f];
        for (int k = widths[f] - 1; k >= 0; --k) {
            // Each field is written right to left and zero-padded, so month 3 becomes "03".
            p[k] = QLatin1Char(static_cast<char>('0' + v % 10));
            v /= 10;
        }
        p += widths[f];
        if (separators[f]) *p++ = QLatin1Char(separators[f]);
    }
    return out;
}

}  // namespace sqlite_dialect::detail
