/*
 * Turns Currency amounts into the number texts that receipt prints use, and builds the receipt's
 * report formula assignments from a filled TotalesRecibo. TextoMoneda, ImporteDosDecimales and
 * CocienteTexto all take the decimal separator from SeparadorDecimal. Formateado adds grouping and
 * exactly two decimals on top of TextoMoneda through FmtMoneda. ArmarFormulasRecibo writes twelve
 * "name = 'value'" texts in a fixed order, escaping each value through Literal. The last formula
 * is chosen by the voucher type and by the sign of the difference between what was paid and what
 * was applied.
 */
#include "printing/receipts/recibo_formulas.h"

#include "core/amount_text.h"
#include "platform/runtime/program_locale.h"
#include "platform/suite/utilidades_suite.h"

namespace printing {

namespace IMP_Recibos {
namespace {

// Read on every call, so each text built uses the program locale in force at that moment.
QString SeparadorDecimal()
{
    return platform::ProgramLocale().decimalPoint();
}

// A formula amount: two decimals, thousands grouped, as the user's locale writes them.
QString Formateado(vb::Currency valor)
{
    return core::FmtMoneda(TextoMoneda(valor), 2, true);
}

// Doubles each apostrophe so the value can sit between single quotes: "it's" becomes "it''s".
QString Literal(const QString& valor)
{
    QString texto = valor;
    return texto.replace(QLatin1Char('\''), QStringLiteral("''"));
}

// For example, the name Prm_RetSUSS with the value "12,50" gives "Prm_RetSUSS = '12,50'".
QString Asignacion(const QString& nombre, const QString& valor)
{
    return nombre + QStringLiteral(" = '") + Literal(valor) + QStringLiteral("'");
}

}  // namespace

QString TextoMoneda(vb::Currency valor)
{
    // The plain text uses '.' as its separator, so 1234.5 becomes "1234,5" where the locale writes
    // a comma.
    return valor.toPlainString().replace(QLatin1Char('.'), SeparadorDecimal());
}

QString ImporteDosDecimales(vb::Currency valor)
{
    const qint64 raw = valor.raw();
    // Negating -(raw + 1) and then adding 1 in unsigned arithmetic gives the magnitude without
    // overflow, even for the most negative raw value.
    const quint64 magnitud = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    // Raw counts ten-thousandths. Raw 12345 (1.2345) gives (12345 + 50) / 100 = 123, printed
    // "1,23"; raw 12350 gives 124, printed "1,24".
    const quint64 centesimos = (magnitud + 50) / 100;  // half away from zero
    QString texto = QString::number(centesimos / 100) + SeparadorDecimal() +
                    QString::number(centesimos % 100).rightJustified(2, QLatin1Char('0'));
    // The minus is added only when a non-zero value is left, so raw -40 (-0.004) prints "0,00" and
    // not "-0,00".
    if (raw < 0 && centesimos != 0) texto.prepend(QLatin1Char('-'));
    return texto;
}

QString CocienteTexto(vb::Currency dividendo, vb::Currency divisor)
{
    // Negative only when exactly one operand is negative and the dividend is not zero, so 0
    // divided by a negative number prints "0".
    const bool negativo = (dividendo.raw() < 0) != (divisor.raw() < 0) && dividendo.raw() != 0;
    const unsigned __int128 n = dividendo.raw() < 0 ? (unsigned __int128)(-(__int128)dividendo.raw())
                                                    : (unsigned __int128)dividendo.raw();
    const unsigned __int128 d =
        divisor.raw() < 0 ? (unsigned __int128)(-(__int128)divisor.raw()) : (unsigned __int128)divisor.raw();
    // Sixteen significant digits, the last one only to round the fifteenth.
    QString enteros = QString::number(quint64(n / d));
    unsigned __int128 resto = n % d;
    // An integer part of "0" counts no digits, so leading zeros in the decimals are not
    // significant: 1/300 counts from the first 3.
    int significativos = enteros == QLatin1String("0") ? 0 : int(enteros.size());
    QString decimales;
    // Long division one digit at a time on the 128-bit magnitudes; both raws share the same scale,
    // so the scale cancels. The 40-decimal cap bounds very small quotients.
    while (resto != 0 && significativos < 16 && decimales.size() < 40) {
        resto *= 10;
        const int digito = int(resto / d);
        resto %= d;
        decimales += QChar(QLatin1Char(char('0' + digito)));
        if (significativos > 0 || digito != 0) ++significativos;
    }
    // 2/3 reaches sixteen 6s. The last 6 is 5 or more, so it is dropped and its carry makes the
    // fifteenth digit a 7, giving "0,666666666666667".
    if (significativos == 16 && !decimales.isEmpty()) {
        const bool subir = decimales.back() >= QLatin1Char('5');
        decimales.chop(1);
        if (subir) {
            QString cifras = enteros + decimales;
            int i = int(cifras.size()) - 1;
            while (i >= 0 && cifras[i] == QLatin1Char('9')) cifras[i--] = QLatin1Char('0');
            if (i >= 0)
                cifras[i] = QChar(cifras[i].unicode() + 1);
            else
                cifras.prepend(QLatin1Char('1'));
            enteros = cifras.left(cifras.size() - decimales.size());
            decimales = cifras.right(decimales.size());
        }
    }
    while (decimales.endsWith(QLatin1Char('0'))) decimales.chop(1);
    QString texto = decimales.isEmpty() ? enteros : enteros + SeparadorDecimal() + decimales;
    if (negativo) texto.prepend(QLatin1Char('-'));
    return texto;
}

QString NombrePropio(const QString& texto)
{
    QString salida = texto;
    bool inicio = true;
    for (QChar& c : salida) {
        // A space or a NUL starts a new word: "SALDO a FAVOR" becomes "Saldo A Favor".
        if (c.isSpace() || c == QChar(0)) {
            inicio = true;
            continue;
        }
        c = inicio ? c.toUpper() : c.toLower();
        inicio = false;
    }
    return salida;
}

void ArmarFormulasRecibo(const TotalesRecibo& t, const QString& TC, QStringList& Formulas)
{
    int contador = 0;
    // Each call numbers the next formula from 1 and then trims or pads the list to contador + 1
    // entries. A list passed in empty gets an empty index 0.
    auto escribir = [&](const QString& formula) {
        ++contador;
        // Resized to 0..contador keeping what is there, as the report's list expects.
        while (Formulas.size() > contador + 1) Formulas.removeLast();
        while (Formulas.size() < contador + 1) Formulas.append(QString());
        Formulas[contador] = formula;
    };
    QString aplicado = Formateado(t.aplicado);
    // Unlike the other amounts, every comma in the applied amount is turned into a dot after
    // formatting.
    aplicado.replace(QLatin1Char(','), QLatin1Char('.'));
    // The words state the means-of-payment total, not the applied amount.
    const QString enLetras =
        NombrePropio(core::NroALetra(TextoMoneda(t.mediosPago), std::nullopt, QStringLiteral(" Pesos ")));

    escribir(Asignacion(QStringLiteral("Prm_ImporteCpte"), Formateado(t.comprobantes)));
    escribir(Asignacion(QStringLiteral("Prm_ImporteAplicado"), aplicado));
    escribir(Asignacion(QStringLiteral("Prm_ImporteSaldo"), Formateado(t.saldo)));
    escribir(Asignacion(QStringLiteral("Prm_ImporteEnLetras"), enLetras));
    escribir(Asignacion(QStringLiteral("Prm_ImporteMP"), Formateado(t.mediosPago)));
    escribir(Asignacion(QStringLiteral("Prm_RetGanancias"), Formateado(t.retGanancias)));
    escribir(Asignacion(QStringLiteral("Prm_RetIVA"), Formateado(t.retIVA + t.retOtras)));
    escribir(Asignacion(QStringLiteral("Prm_RetIBrtos"), Formateado(t.retIIBB)));
    escribir(Asignacion(QStringLiteral("Prm_RetSUSS"), Formateado(t.retSUSS)));
    escribir(Asignacion(QStringLiteral("Prm_DescuentosOtorgados"), Formateado(t.descuentos)));
    escribir(Asignacion(QStringLiteral("Prm_Concepto"), platform::gUtilidades->NormalizarTexto(t.concepto)));

    // For example, 1000 paid, plus 50 of retentions, minus 900 applied gives 150.
    const vb::Currency diferencia = t.mediosPago + t.descuentos + t.retGanancias + t.retIIBB + t.retIVA +
                                    t.retOtras + t.retSUSS - t.aplicado;
    // "CB" types always print TOTAL, even when it is zero or negative; other types print Anticipo
    // with the amount only when it is positive, else '0'.
    if (TC.left(2).compare(QStringLiteral("CB"), Qt::CaseInsensitive) == 0)
        escribir(QStringLiteral("TOTAL =  '") + Formateado(diferencia) + QStringLiteral("'"));
    else if (diferencia > vb::Currency())
        escribir(QStringLiteral("Anticipo =  '") + Formateado(diferencia) + QStringLiteral("'"));
    else
        escribir(QStringLiteral("Anticipo =  '0'"));
}

}  // namespace IMP_Recibos

}  // namespace printing
