// The runtime's own error texts: the words the error boxes show after the number.

#include <gtest/gtest.h>

#include "platform/runtime/vb_error.h"
#include "support/case_names.h"

namespace {

// name only labels the generated test; number is the runtime error number and text the expected
// wording in UTF-8.
struct TextCase {
    const char* name;
    qint64 number;
    const char* text;
};

class RuntimeErrorTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(RuntimeErrorTexts, ReadInSpanish)
{
    // The expected text is decoded from UTF-8 so its accents compare equal to the QString the
    // runtime returns.
    EXPECT_EQ(vb::RuntimeErrorText(GetParam().number), QString::fromUtf8(GetParam().text));
}

// Each number listed here but the last has wording of its own. A number without wording, such as
// 1004, gets the generic application-defined text.
INSTANTIATE_TEST_SUITE_P(
    Numbers, RuntimeErrorTexts,
    ::testing::Values(TextCase{"InvalidCall", 5, "Argumento o llamada a procedimiento no válida"},
                      TextCase{"Overflow", 6, "Desbordamiento"},
                      TextCase{"Subscript", 9, "Subíndice fuera del intervalo"},
                      TextCase{"DivisionByZero", 11, "División por cero"},
                      TextCase{"TypeMismatch", 13, "No coinciden los tipos"},
                      TextCase{"FileNotFound", 53, "No se encontró el archivo"},
                      TextCase{"PermissionDenied", 70, "Permiso denegado"},
                      TextCase{"PathFileAccess", 75, "Error de acceso a la ruta o el archivo"},
                      TextCase{"ObjectNotSet", 91, "Variable de objeto o bloque With no establecido"},
                      TextCase{"InvalidUseOfNull", 94, "Uso no válido de Null"},
                      TextCase{"ObjectRequired", 424, "Se requiere un objeto"},
                      TextCase{"KeyExists", 457,
                               "Esta clave ya está asociada a un elemento de esta colección"},
                      TextCase{"InvalidPicture", 481, "Imagen no válida"},
                      TextCase{"ElementNotFound", 35601, "No se encontró el elemento"},
                      TextCase{"KeyNotUnique", 35602, "La clave no es única en la colección"},
                      // A number without words of its own, as Err.Raise of an application's number.
                      TextCase{"ApplicationDefined", 1004, "Error definido por la aplicación o el objeto"}),
    testing_support::CaseNames([](const TextCase& c) { return testing_support::CaseText(c.name); }));

TEST(RuntimeError, NamesWhatItConcernsAfterItsWords)
{
    // The arguments are the number, then the source, then what the error concerns. The last is
    // appended to the standard words after ": ".
    const vb::VbError missing = vb::RuntimeError(vb::kErrFileNotFound, QStringLiteral("saldos_clientes"),
                                                 QStringLiteral("VerCuentaCorriente.exe"));
    EXPECT_EQ(missing.Number, 53);
    EXPECT_EQ(missing.Description, QStringLiteral("No se encontró el archivo: VerCuentaCorriente.exe"));
    EXPECT_EQ(missing.Source, QStringLiteral("saldos_clientes"));

    // Given only a number, the description is the bare wording and Source stays empty.
    const vb::VbError bare = vb::RuntimeError(vb::kErrTypeMismatch);
    EXPECT_EQ(bare.Description, QStringLiteral("No coinciden los tipos"));
    EXPECT_TRUE(bare.Source.isEmpty());
}

}  // namespace
