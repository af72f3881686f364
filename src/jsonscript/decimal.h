#pragma once
// The decimal number of the script values: a 96-bit unsigned integer, a sign and a scale of 0 to
// 28 (value = ±integer / 10^scale), as the platform's decimal type holds it. Kept exact: no
// double is involved in reading, writing or comparing it.

#include <compare>
#include <optional>

#include <QString>
#include <QStringView>

namespace jsonscript {

class Decimal {
public:
    using Mantissa = unsigned __int128;
    static constexpr int kMaxScale = 28;
    static constexpr Mantissa kMaxMantissa = (Mantissa(1) << 96) - 1;

    constexpr Decimal() = default;
    // nullopt when mantissa exceeds 96 bits or scale lies outside 0..28.
    static std::optional<Decimal> fromParts(Mantissa mantissa, int scale, bool negative);

    // Reads a number in JSON notation: optional sign, digits with at most one ".", optional "e" or
    // "E" with an optionally signed exponent; "." is the decimal point whatever the locale. More
    // digits than the type holds are rounded half to even; a value out of range raises Overflow
    // (6), a text that is no number Type mismatch (13).
    static Decimal parse(QStringView text);
    // The same without raising: nullopt for either failure; *overflow tells which one it was.
    static std::optional<Decimal> tryParse(QStringView text, bool* overflow = nullptr);

    Mantissa mantissa() const { return mantissa_; }
    int scale() const { return scale_; }
    bool isNegative() const { return negative_; }
    bool isZero() const { return mantissa_ == 0; }

    // "-12.5": "." as the decimal point, no grouping, trailing zeros of the fraction left off,
    // "0" for every zero. This is the one text form of a number in scripts.
    QString toString() const;
    // As toString() but with all `scale` decimals ("2.50").
    QString toStringWithScale() const;

    // Equal values compare equal whatever their scale (2.5 == 2.50).
    std::strong_ordering operator<=>(const Decimal& other) const;
    bool operator==(const Decimal& other) const { return (*this <=> other) == 0; }

private:
    Mantissa mantissa_ = 0;
    int scale_ = 0;
    bool negative_ = false;
};

}  // namespace jsonscript
