#include "jsonscript/decimal.h"

#include <algorithm>

#include "jsonscript/script_error.h"

namespace jsonscript {
namespace {

using Mantissa = Decimal::Mantissa;

// 10^29 exceeds 2^96; nothing longer can fit.
constexpr int kMaxDigits = 29;

Mantissa Pow10(int n)
{
    Mantissa p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

QString MantissaDigits(Mantissa m)
{
    if (m == 0) return QStringLiteral("0");
    char buf[40];
    int i = 40;
    while (m != 0) {
        buf[--i] = char('0' + int(m % 10));
        m /= 10;
    }
    return QString::fromLatin1(buf + i, 40 - i);
}

}  // namespace

std::optional<Decimal> Decimal::fromParts(Mantissa mantissa, int scale, bool negative)
{
    if (mantissa > kMaxMantissa || scale < 0 || scale > kMaxScale) return std::nullopt;
    Decimal d;
    d.mantissa_ = mantissa;
    d.scale_ = scale;
    d.negative_ = negative && mantissa != 0;
    return d;
}

std::optional<Decimal> Decimal::tryParse(QStringView text, bool* overflow)
{
    if (overflow) *overflow = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';

    // Significant digits (leading zeros dropped) and how many of all digits stood after the point.
    qsizetype firstDigit = -1;  // index in `text` of the first significant digit
    qsizetype digitCount = 0;   // significant digits, zeros after the first included
    qint64 fractionDigits = 0;
    bool anyDigit = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            if (point) ++fractionDigits;
            if (digitCount > 0 || c != u'0') {
                if (digitCount == 0) firstDigit = i;
                ++digitCount;
            }
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return std::nullopt;

    qint64 exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) expNegative = text[i++] == u'-';
        const qsizetype expStart = i;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            // Far beyond any scale the type holds; saturating keeps the arithmetic in range.
            if (exponent < 1000000000) exponent = exponent * 10 + (text[i].unicode() - u'0');
        }
        if (i == expStart) return std::nullopt;
        if (expNegative) exponent = -exponent;
    }
    if (i != n) return std::nullopt;

    // The digit at position k of the significant run (a zero beyond it). Digits are contiguous
    // except for at most one point.
    const qsizetype pointIdx = firstDigit >= 0 ? text.indexOf(u'.', firstDigit) : -1;
    auto digitAt = [&](qint64 k) -> int {
        if (k < 0 || k >= digitCount) return 0;
        qsizetype idx = firstDigit + k;
        if (pointIdx >= 0 && pointIdx <= idx) ++idx;
        return text[idx].unicode() - u'0';
    };

    if (digitCount == 0) {
        const qint64 s = std::clamp<qint64>(fractionDigits - exponent, 0, kMaxScale);
        return fromParts(0, int(s), false);
    }

    // value = digits × 10^(exponent − fractionDigits); the point of the digit run sits `scale`
    // digits from its right end.
    const qint64 scale = fractionDigits - exponent;
    if (scale <= 0) {
        if (digitCount - scale > kMaxDigits) {
            if (overflow) *overflow = true;
            return std::nullopt;
        }
        Mantissa m = 0;
        for (qint64 k = 0; k < digitCount; ++k) m = m * 10 + Mantissa(digitAt(k));
        m *= Pow10(int(-scale));
        if (m > kMaxMantissa) {
            if (overflow) *overflow = true;
            return std::nullopt;
        }
        return fromParts(m, 0, negative);
    }

    // Drop trailing digits until the scale and the mantissa fit, rounding once, half to even.
    qint64 drop = std::max<qint64>(0, scale - kMaxScale);
    drop = std::max<qint64>(drop, digitCount - kMaxDigits);
    for (;; ++drop) {
        if (drop > scale) {
            if (overflow) *overflow = true;
            return std::nullopt;
        }
        const qint64 keep = digitCount - drop;
        Mantissa m = 0;
        for (qint64 k = 0; k < keep; ++k) m = m * 10 + Mantissa(digitAt(k));
        if (drop > 0) {
            const int first = digitAt(keep);
            bool restNonZero = false;
            for (qint64 k = std::max<qint64>(keep + 1, 0); k < digitCount && !restNonZero; ++k)
                restNonZero = digitAt(k) != 0;
            if (first > 5 || (first == 5 && (restNonZero || (m & 1) != 0))) ++m;
        }
        if (m <= kMaxMantissa) return fromParts(m, int(scale - drop), negative);
    }
}

Decimal Decimal::parse(QStringView text)
{
    bool overflow = false;
    if (auto d = tryParse(text, &overflow)) return *d;
    Raise(overflow ? kErrOverflow : kErrTypeMismatch);
}

QString Decimal::toStringWithScale() const
{
    QString digits = MantissaDigits(mantissa_);
    if (scale_ > 0) {
        if (digits.size() <= scale_) digits = QString(scale_ - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - scale_, u'.');
    }
    if (negative_ && mantissa_ != 0) digits.prepend(u'-');
    return digits;
}

QString Decimal::toString() const
{
    QString s = toStringWithScale();
    if (scale_ > 0) {
        qsizetype end = s.size();
        while (s[end - 1] == u'0') --end;
        if (s[end - 1] == u'.') --end;
        s.truncate(end);
    }
    return s;
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const
{
    const bool zeroA = mantissa_ == 0, zeroB = other.mantissa_ == 0;
    const bool negA = negative_ && !zeroA, negB = other.negative_ && !zeroB;
    if (zeroA && zeroB) return std::strong_ordering::equal;
    if (negA != negB) return negA ? std::strong_ordering::less : std::strong_ordering::greater;
    // Same sign: compare magnitudes at a common scale, without overflowing 128 bits (2^96·10^28
    // exceeds 2^128, so compare the integer parts first).
    auto magnitude = [](const Decimal& a, const Decimal& b) {
        const Mantissa pa = Pow10(a.scale_), pb = Pow10(b.scale_);
        const Mantissa ia = a.mantissa_ / pa, ib = b.mantissa_ / pb;
        if (ia != ib) return ia <=> ib;
        const int s = std::max(a.scale_, b.scale_);
        const Mantissa fa = (a.mantissa_ % pa) * Pow10(s - a.scale_);
        const Mantissa fb = (b.mantissa_ % pb) * Pow10(s - b.scale_);
        return fa <=> fb;
    };
    const auto m = magnitude(*this, other);
    if (m == 0) return std::strong_ordering::equal;
    return (m < 0) != negA ? std::strong_ordering::less : std::strong_ordering::greater;
}

}  // namespace jsonscript
