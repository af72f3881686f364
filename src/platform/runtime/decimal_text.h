#pragma once
// Decimal rounding of doubles as VB sees them: the value is first written with 15 significant
// digits (VB's own precision for Double texts), then rounded on those decimal digits, so that
// 2.675 rounds as the user reads it and not as its binary neighbour 2.67499999...

#include <QString>

namespace vb::detail {

struct DecimalText {
    bool negative = false;
    QString integerDigits;   // no leading zeros; empty for a zero integer part
    QString fractionDigits;  // exactly the number of decimals asked for

    bool isZero() const;
};

enum class Rounding { HalfAwayFromZero, HalfEven };

DecimalText ToDecimalText(double value, int decimals, Rounding rounding);

}  // namespace vb::detail
