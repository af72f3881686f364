#pragma once
// Amounts as text: FmtMoneda for lists and printed fields, and the amount in Spanish words that
// vouchers and receipts print ("mil quinientos Pesos con 50/100").

#include <optional>

#include <QString>

#include "platform/runtime/vb_error.h"

namespace core {

// Decimals codes of FmtMoneda besides a plain count (1 or more).
inline constexpr int kDecimalesSinCambio = -3;     // the amount text as it came
inline constexpr int kDecimalesSinDecimales = -2;  // no decimals
inline constexpr int kDecimalesConfigurados = -1;  // gCantidadDecimales
inline constexpr int kDecimalesDelLocale = 0;      // the locale's currency decimals
inline constexpr int kAnchoMaximoMoneda = 25;

// The amount (any text TextoANumero reads) with d decimals rounded half to even, the program
// locale's separators, thousands grouped when asked, filled out to `width` (above 25 becomes 25,
// in the caller's variable too). A decimals code below -3, or -1 configured as such, is VB's
// invalid procedure call: `error` gets number 5 and the result is empty.
QString FmtMoneda(const QString& amount, int decimals, bool thousands, int& width,
                  vb::VbError* error = nullptr);
QString FmtMoneda(const QString& amount, int decimals = kDecimalesConfigurados, bool thousands = true);

// The currency decimals of the program locale (2 for es-AR).
int DecimalesMonedaLocale();

// Amount in words, the currency word, and the cents as "con NN/100". `width` places the words
// (before the fraction of a whole amount) in a field of exactly that many characters. The fourth
// text is accepted as the callers pass it (the cents word) and is not written, as in the suite.
QString NroALetra(const QString& number, std::optional<int> width = std::nullopt,
                  const std::optional<QString>& currency = std::nullopt,
                  const std::optional<QString>& fourth = std::nullopt);
// A whole number in words: "dos millones un mil un", "menos cinco"; below 1 (or no number) "cero".
QString NumeroEnLetras(const QString& number);
// Fills the word tables of NumeroEnLetras (done before the first conversion; again changes nothing).
void CargarTablasLetras();

}  // namespace core
