#pragma once
// VB's Currency: a 64-bit integer scaled by 10,000. Amounts stay exact through sums; rounding to
// fewer decimals is half to even, as the system specifies for its amounts.

#include <compare>
#include <optional>

#include <QString>

namespace vb {

class Currency {
public:
    static constexpr qint64 kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw)
    {
        Currency c;
        c.raw_ = raw;
        return c;
    }
    static constexpr Currency fromInt(qint64 units) { return fromRaw(units * kScale); }
    // Rounded half to even to four decimals.
    static Currency fromDouble(double value);
    // Plain text with "." as decimal point and an optional sign ("-1234.5"); nullopt otherwise.
    static std::optional<Currency> parsePlain(const QString& text);

    constexpr qint64 raw() const { return raw_; }
    double toDouble() const { return double(raw_) / kScale; }
    // Half to even at `decimals` (0..4).
    Currency roundedTo(int decimals) const;
    // "1234.5" style text with "." and no grouping; decimals < 0 writes only what is needed.
    QString toPlainString(int decimals = -1) const;

    constexpr Currency operator-() const { return fromRaw(-raw_); }
    constexpr Currency operator+(Currency o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Currency operator-(Currency o) const { return fromRaw(raw_ - o.raw_); }
    Currency operator*(Currency o) const;  // product rounded half to even to four decimals
    constexpr Currency operator*(qint64 n) const { return fromRaw(raw_ * n); }
    Currency& operator+=(Currency o)
    {
        raw_ += o.raw_;
        return *this;
    }
    Currency& operator-=(Currency o)
    {
        raw_ -= o.raw_;
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    qint64 raw_ = 0;
};

}  // namespace vb
