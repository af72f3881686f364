/*
 * Currency arithmetic on the raw count of ten-thousandths. Doubles are converted through
 * ToDecimalText, and plain text is parsed digit by digit. Rounding to fewer decimals and products
 * both divide with DivideHalfEven on 128-bit intermediates, so the product of two raws cannot
 * overflow before it is divided.
 */
#include "platform/runtime/currency.h"

#include <QRegularExpression>

#include "platform/runtime/decimal_text.h"

namespace vb {

namespace {

// a / b rounded half to even (b > 0).
qint64 DivideHalfEven(__int128 a, qint64 b)
{
    // Division truncates toward zero, so r carries a's sign and is made positive. With b=10: a=25
    // gives 2, a=35 gives 4, a=-35 gives -4.
    __int128 q = a / b;
    __int128 r = a % b;
    if (r < 0) r = -r;
    const __int128 twice = r * 2;
    if (twice > b || (twice == b && (q % 2 != 0))) q += a < 0 ? -1 : 1;
    return qint64(q);
}

}  // namespace

Currency Currency::fromDouble(double value)
{
    const vb::detail::DecimalText d = vb::detail::ToDecimalText(value, 4, vb::detail::Rounding::HalfEven);
    // The fraction always has four digits, so joining both parts gives the raw value. 1.5 gives
    // "1"+"5000"=15000, and 0.25 gives ""+"2500"=2500.
    const qint64 raw = QString(d.integerDigits + d.fractionDigits).toLongLong();
    return fromRaw(d.negative ? -raw : raw);
}

std::optional<Currency> Currency::parsePlain(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = plain.match(text.trimmed());
    // ".5" and "5." are accepted; "", "." and "-" are rejected.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return std::nullopt;
    QString integer = m.captured(2);
    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0'))) integer.remove(0, 1);
    // Beyond Currency's range (922,337,203,685,477.5807).
    if (integer.size() > 15 || integer.toLongLong() > 922337203685476LL) return std::nullopt;
    QString fraction = m.captured(3);
    // Digits past the fourth decimal round half to even, as assignments to Currency do.
    const QString kept = QString(fraction + QStringLiteral("0000")).left(4);
    const QString rest = fraction.mid(4);
    // For "1.23456": kept "2345", rest "6", so raw 12345 rounds up to 12346. For "0.00005" the tie
    // leaves the even raw 0.
    qint64 raw = integer.toLongLong() * kScale + kept.toLongLong();
    if (!rest.isEmpty()) {
        const bool above =
            rest[0] > QLatin1Char('5') || (rest[0] == QLatin1Char('5') &&
                                           rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]"))));
        const bool tie = rest[0] == QLatin1Char('5') && !above;
        if (above || (tie && raw % 2 != 0)) ++raw;
    }
    return fromRaw(m.captured(1) == QLatin1String("-") ? -raw : raw);
}

Currency Currency::roundedTo(int decimals) const
{
    // Four or more decimals leave the value as is; negative decimals count as 0.
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    qint64 step = 1;
    for (int i = decimals; i < 4; ++i) step *= 10;
    // With 2 decimals the step is 100. Raw 12350 (1.235) is a tie on the odd 123, so it becomes
    // 12400 (1.24).
    return fromRaw(DivideHalfEven(raw_, step) * step);
}

QString Currency::toPlainString(int decimals) const
{
    const Currency value = decimals >= 0 ? roundedTo(decimals) : *this;
    const qint64 raw = value.raw_;
    // Negating through unsigned keeps the most negative raw from overflowing.
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    QString text = QString::number(magnitude / kScale);
    QString fraction = QStringLiteral("%1").arg(magnitude % kScale, 4, 10, QLatin1Char('0'));
    // With decimals < 0 trailing zeros are cut: raw 15000 prints "1.5", and 20000 prints "2".
    if (decimals < 0) {
        while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    } else {
        fraction = fraction.left(std::min(decimals, 4));
        // Decimals beyond four are padded with zeros.
        if (decimals > 4) fraction += QString(decimals - 4, QLatin1Char('0'));
    }
    if (!fraction.isEmpty()) text += QLatin1Char('.') + fraction;
    return raw < 0 ? QLatin1Char('-') + text : text;
}

Currency Currency::operator*(Currency o) const
{
    // The product of two raws is scaled by 10^8; dividing by kScale brings it back to 10^4.
    return fromRaw(DivideHalfEven(__int128(raw_) * o.raw_, kScale));
}

}  // namespace vb
