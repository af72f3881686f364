/*
 * Formats amounts with the program locale and writes them in words. FmtMoneda resolves its
 * decimals code (configured, locale or none) and reads the text with the suite's TextoANumero.
 * FormatearMonto then builds the digits from the Currency's fixed-point raw value and adds the
 * locale's separators, and the result is padded to the width. NroALetra splits the text at the
 * decimal separator that Format writes and joins NumeroEnLetras with the currency word and a cents
 * fraction.
 */
#include "core/amount_text.h"

#include <QLocale>

#include "core/cargar_configuracion.h"
#include "platform/runtime/currency.h"
#include "platform/runtime/program_locale.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace core {

namespace {

// The amount as "###,###,###,###0." followed by `decimals` zeros would write it: the locale's
// separators, the integer part grouped by thousands when asked, no separator without decimals.
QString FormatearMonto(vb::Currency value, int decimals, bool thousands)
{
    const QLocale locale = platform::ProgramLocale();
    // Currency holds four decimals, so a request for more is rounded at 4 and padded with zeros
    // below.
    const vb::Currency rounded = value.roundedTo(qMin(decimals, 4));
    const qint64 raw = rounded.raw();
    // Negating raw+1 and then adding 1 as unsigned keeps the most negative raw value from
    // overflowing.
    const quint64 magnitude = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    const QString integerDigits = QString::number(magnitude / quint64(vb::Currency::kScale));
    QString fraction =
        QString::number(magnitude % quint64(vb::Currency::kScale)).rightJustified(4, QLatin1Char('0'));
    // Example: 1234.5 with 2 decimals gives the integer digits "1234" and the fraction "5000",
    // which is cut to "50".
    fraction = fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));

    QString integerPart;
    if (thousands) {
        const QString group = locale.groupSeparator();
        for (int i = 0; i < integerDigits.size(); ++i) {
            // A separator goes before each digit that starts a group of three counted from the
            // right, so "1234567" gives 1, 234 and 567 joined by the locale's separator.
            if (i > 0 && (integerDigits.size() - i) % 3 == 0) integerPart += group;
            integerPart += integerDigits.at(i);
        }
    } else {
        integerPart = integerDigits;
    }
    // The sign comes from the rounded value, so an amount that rounds to zero shows no minus.
    QString text = raw < 0 ? QStringLiteral("-") + integerPart : integerPart;
    if (decimals > 0) text += locale.decimalPoint() + fraction;
    return text;
}

}  // namespace

int DecimalesMonedaLocale()
{
    const QLocale locale = platform::ProgramLocale();
    // Formats 1 as currency with a blank symbol and counts the digits after the last decimal
    // point. A sample ending "1,00" gives 2, and a sample without a point gives 0.
    const QString sample = locale.toCurrencyString(1.0, QStringLiteral(" "));
    const int point = sample.lastIndexOf(locale.decimalPoint());
    if (point < 0) return 0;
    int digits = 0;
    for (int i = point + int(locale.decimalPoint().size()); i < sample.size() && sample.at(i).isDigit(); ++i)
        ++digits;
    return digits;
}

QString FmtMoneda(const QString& amount, int decimals, bool thousands, int& width, vb::VbError* error)
{
    if (decimals == kDecimalesSinCambio) return amount;
    // The codes are tested again after the lookup, so a configured 0 means the locale's decimals,
    // a configured -2 means none, and a configured -1 or -3 reaches the error.
    int d = decimals == kDecimalesConfigurados ? int(vb::Val(gCantidadDecimales)) : decimals;
    if (d == kDecimalesDelLocale) d = DecimalesMonedaLocale();
    if (d == kDecimalesSinDecimales) d = 0;
    if (d < 0) {
        // VB fails building the pattern with a negative count of zeros.
        if (error) *error = vb::RuntimeError(vb::kErrInvalidProcedureCall, QStringLiteral("FmtMoneda"));
        return QString();
    }
    QString text = FormatearMonto(platform::gUtilidades->TextoANumero(amount), d, thousands);
    if (width > 0) {
        // width is the caller's variable, so the clamp to 25 reaches the caller. A width of 0 or
        // less leaves the text unpadded.
        if (width > kAnchoMaximoMoneda) width = kAnchoMaximoMoneda;
        text = platform::gUtilidades->CompletarTexto(text, width);
    }
    return text;
}

QString FmtMoneda(const QString& amount, int decimals, bool thousands)
{
    int width = 0;
    // Passes a local width of 0, so there is no padding and no error report.
    return FmtMoneda(amount, decimals, thousands, width);
}

QString NroALetra(const QString& number, std::optional<int> width, const std::optional<QString>& currency,
                  const std::optional<QString>& fourth)
{
    const QString moneda =
        currency ? QStringLiteral(" ") + vb::Trim(*currency) + QStringLiteral(" ") : QStringLiteral(" ");
    // The callers' cents word: trimmed as they expect, but the suite never writes it.
    const QString centavos = fourth ? QStringLiteral(" ") + vb::Trim(*fourth) : QString();
    Q_UNUSED(centavos);

    // Format of 25.5 writing "25,5" selects a comma as the separator, otherwise a point is used.
    const QString separator = vb::Format(25.5, QStringLiteral("#.#")).contains(QLatin1Char(','))
                                  ? QStringLiteral(",")
                                  : QStringLiteral(".");
    QString digits = number;
    digits.remove(QLatin1Char(' '));

    auto field = [&width](const QString& text) {
        // Without a width the text passes unchanged. A negative width acts as 0 and gives an empty
        // field.
        if (!width) return text;
        const int w = qMax(0, *width);
        return text.left(w).leftJustified(w, QLatin1Char(' '));
    };

    const int cut = digits.indexOf(separator);
    if (cut >= 0) {
        const QString whole = digits.left(cut);
        // The cents are the first two digits after the separator, padded with zeros: "12.5" gives
        // "50" and "12.345" gives "34".
        const QString cents = QString(digits.mid(cut + 1) + QStringLiteral("000")).left(2);
        QString text;
        // Zero cents write no fraction inside the field.
        if (vb::Val(cents) >= 1)
            text = vb::RTrim(NumeroEnLetras(whole) + moneda + QStringLiteral("con ") + cents +
                             QStringLiteral("/100"));
        else
            text = vb::RTrim(NumeroEnLetras(whole) + moneda);
        return field(text);
    }
    // A number without a separator gets " con 00/100" after the field, outside its width.
    return field(vb::RTrim(NumeroEnLetras(digits) + moneda)) + QStringLiteral(" con 00/100");
}

}  // namespace core
