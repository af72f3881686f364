#pragma once
// VB semantics the system's code relies on, in one place: blanks-only trimming, 1-based text
// positions, Val, conversions that fail without touching their target, Format, dd/mm/yyyy dates,
// DoEvents and twips. Numbers and dates are written under the program's locale (es-AR by
// default: decimal comma, dot for thousands, dd/mm/yyyy).

#include <optional>

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QVariant>

class QObject;

namespace vb {

// Trim, LTrim, RTrim remove blanks (spaces) only; tabs and line breaks stay.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
// Mid with a 1-based start; length < 0 means to the end. A start past the end gives "".
QString Mid(const QString& s, int start, int length = -1);
QString Space(int n);

// InStr: 1-based position of `find` in `text` from `start`, 0 when absent. An empty `find`
// gives `start` (as VB does) when start <= len + 1. ignoreCase = VB's vbTextCompare.
int InStr(const QString& text, const QString& find, bool ignoreCase = false);
int InStr(int start, const QString& text, const QString& find, bool ignoreCase = false);
int InStrRev(const QString& text, const QString& find, bool ignoreCase = false);

// Val: leading number of the text, "." as decimal point whatever the locale; blanks, tabs and
// line feeds are skipped; "&H1F" and "&O17" are read as hexadecimal / octal; no number gives 0.
double Val(const QString& s);

// Conversions in the manner of CInt/CLng/CDbl/CBool/CDate: true and the target set when the
// value converts; false and the target untouched when it does not (VB raises error 13 there).
// Texts are read under the program's locale. CInt/CLng round half to even and fail out of range.
bool TryCInt(const QVariant& v, int& target);  // 16-bit range
bool TryCLng(const QVariant& v, qint32& target);
bool TryCDbl(const QVariant& v, double& target);
bool TryCBool(const QVariant& v, bool& target);  // numbers (0 = False), "True"/"False", "Verdadero"/"Falso"
bool TryCDate(const QVariant& v, QDateTime& target);

// CStr under the program's locale: numbers with the locale's decimal separator and no grouping,
// dates "dd/mm/yyyy" (with " hh:mm:ss" when they carry a time), booleans "True"/"False",
// Null/empty "".
QString CStr(const QVariant& v);
bool IsNumeric(const QVariant& v);
// True for a value held as a number (any integer or floating type; not Boolean, not text):
// what compares, sums and formats as a number without reading any text.
bool IsNumberType(const QVariant& v);
bool IsDate(const QVariant& v);

// Dates in the suite's forms: dd/mm/yyyy, d/m/yy (years below 30 are 20xx), with an optional
// time hh:mm[:ss]; ISO yyyy-mm-dd[ hh:mm[:ss]] and yyyy-mm-ddThh:mm:ss are also read.
std::optional<QDateTime> ParseDate(const QString& text);
// VB's zero date, 30/12/1899 00:00:00.
QDateTime ZeroDate();

// Format with VB's patterns. Dates: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss, "m"
// right after an hour meaning minutes, AM/PM; "/" and ":" are written as they stand. Numbers:
// 0 # . , % and literal text, with the locale's separators ("#,##0.00" -> "1.234,50"), rounding
// half away from zero as VB's Format does. Named formats: "General Number", "Fixed",
// "Standard", "Percent", "Short Date", "Long Date", "General Date", "Short Time", "Long Time".
QString Format(const QDateTime& value, const QString& pattern);
QString Format(double value, const QString& pattern);
QString Format(const QVariant& value, const QString& pattern);

// Round half to even, as VB's Round and CInt do.
double Round(double value, int digits = 0);

// Lets the Qt event loop run pending events (VB's DoEvents).
void DoEvents();

// Seconds since midnight, as VB's Timer.
double Timer();

// 15 twips to a pixel: form sizes stored by the suite are in twips. The one conversion of the
// program: the nearest whole pixel, a half going to the even number (the command bar's layouts
// are laid out on it); 0 for a ratio that is not positive.
constexpr int kTwipsPerPixel = 15;
constexpr int TwipsToPixels(double twips, double twipsPerPixel = kTwipsPerPixel)
{
    if (twipsPerPixel <= 0) return 0;
    const double v = twips / twipsPerPixel;
    const double magnitude = v < 0 ? -v : v;
    auto whole = static_cast<long long>(magnitude);
    const double fraction = magnitude - static_cast<double>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0)) ++whole;
    return static_cast<int>(v < 0 ? -whole : whole);
}
constexpr int PixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}
// A rectangle of a form's design (left, top, width, height in twips) in pixels.
constexpr QRect TwipsToPixels(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

// TypeName: the class of the object as the system names it ("UtilNet", "RP_SaldosClientes"),
// without the namespace of the library that holds it. Stored window keys and the command bars'
// late binding go by it.
QString TypeName(const QObject* object);

}  // namespace vb
