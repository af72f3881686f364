/*
 * Rounds a double to a fixed number of decimals on its 15-significant-digit decimal text.
 * ToDecimalText takes the digits and exponent from Qt's scientific form and pads them to the
 * digits needed. It then rounds the kept prefix by looking at the rest, carrying with Increment.
 * isZero decides that a value rounding to zero carries no sign.
 */
#include "platform/runtime/decimal_text.h"

#include <cmath>

namespace vb::detail {

bool DecimalText::isZero() const
{
    for (QChar c : integerDigits)
        if (c != QLatin1Char('0')) return false;
    for (QChar c : fractionDigits)
        if (c != QLatin1Char('0')) return false;
    return true;
}

namespace {

// Adds one to the last digit of a digit string; true when the carry ran out of the left end.
bool Increment(QString& digits)
{
    // 9s become 0 from the right until a lower digit is raised: "199" becomes "200" and returns
    // false, "99" becomes "00" and returns true.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
    }
    return true;
}

}  // namespace

DecimalText ToDecimalText(double value, int decimals, Rounding rounding)
{
    DecimalText result;
    if (decimals < 0) decimals = 0;
    // NaN, infinities and zero give an unsigned zero: an empty integer part and `decimals` zeros.
    if (!std::isfinite(value) || value == 0.0) {
        result.fractionDigits = QString(decimals, QLatin1Char('0'));
        return result;
    }
    result.negative = value < 0;
    // "d.dddddddddddddde+XX": 15 significant digits and the exponent.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(1) + e.mid(2, ePos - 2);
    // 0.0123 gives "1.23000000000000e-02": pointPos -1, so one "0" is prepended and pointPos
    // becomes 0.
    int pointPos = e.mid(ePos + 1).toInt() + 1;  // digits before the decimal point
    if (pointPos < 0) {
        digits.prepend(QString(-pointPos, QLatin1Char('0')));
        pointPos = 0;
    }
    const int keep = pointPos + decimals;
    // At least one digit beyond the kept ones is ensured, so rest always has a first digit to
    // judge.
    if (digits.size() < keep + 1) digits += QString(keep + 1 - digits.size(), QLatin1Char('0'));

    QString kept = digits.left(keep);
    const QString rest = digits.mid(keep);
    bool up = false;
    const QChar first = rest.isEmpty() ? QLatin1Char('0') : rest[0];
    if (first > QLatin1Char('5')) {
        up = true;
    } else if (first == QLatin1Char('5')) {
        bool beyond = false;
        for (qsizetype i = 1; i < rest.size(); ++i)
            if (rest[i] != QLatin1Char('0')) beyond = true;
        if (beyond || rounding == Rounding::HalfAwayFromZero) {
            up = true;
        } else {
            // An empty kept part counts as even. With 0 decimals, 0.5 rounds to 0 under HalfEven
            // but to 1 under HalfAwayFromZero.
            const bool lastOdd = !kept.isEmpty() && (kept.back().unicode() - '0') % 2 == 1;
            up = lastOdd;
        }
    }
    if (up) {
        // A carry out of the left end adds a digit. 9.996 at 2 decimals: "999" becomes "000", then
        // "1000" with pointPos 2, giving integer "10" and fraction "00".
        if (kept.isEmpty() || Increment(kept)) {
            kept.prepend(QLatin1Char('1'));
            ++pointPos;
        }
    }
    QString integer = kept.left(pointPos);
    qsizetype lead = 0;
    while (lead < integer.size() && integer[lead] == QLatin1Char('0')) ++lead;
    result.integerDigits = integer.mid(lead);
    result.fractionDigits = kept.mid(pointPos);
    if (result.fractionDigits.size() < decimals)
        result.fractionDigits += QString(decimals - result.fractionDigits.size(), QLatin1Char('0'));
    // -0.001 at 2 decimals rounds to all zeros and loses its sign.
    if (result.isZero()) result.negative = false;
    return result;
}

}  // namespace vb::detail
