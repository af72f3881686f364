// The filter fields' checks as a table of field, text and the other fields -> message or new
// text; the accounts looked up in a real demo database too.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "db/db_dll.h"
#include "support/demo_db_test.h"
#include "voucher_report/campos_filtro.h"

using namespace db;
using namespace voucher_report;

namespace {

// Accounts known by code, and "OPC1" the optional code of "C0001".
bool CuentasDePrueba(QString& codigo)
{
    // A code is known here only as written, so "c0005" in lower case is known and "C0005" is not.
    // The optional code matches in any case and rewrites the caller's text to the code it stands
    // for.
    static const std::set<QString> codigos = {QStringLiteral("C0001"), QStringLiteral("C0009"),
                                              QStringLiteral("c0005")};
    if (codigo.compare(QLatin1String("OPC1"), Qt::CaseInsensitive) == 0) {
        codigo = QStringLiteral("C0001");
        return true;
    }
    return codigos.count(codigo) > 0;
}

// One row of the table: the field checked, the text typed into it, and the values the check reads
// from the other fields, by name.
struct Caso {
    const char* nombre;
    const char* campo;
    QString texto;
    std::map<QString, QString> otros;
    QString mensaje;     // empty: passes
    QString textoNuevo;  // when the field is rewritten
};

class ValidarCampo : public ::testing::TestWithParam<Caso> {};

// Each case runs the check once with the test accounts as its look-up and compares the error flag,
// the message and the rewritten text.
TEST_P(ValidarCampo, RuleOfTheField)
{
    const Caso& c = GetParam();
    // Other fields are answered by name in any case. Any field not listed reads as empty, which is
    // how the cases leave a lower bound blank.
    const Validacion v = ValidarCampoFiltro(
        QLatin1String(c.campo), c.texto,
        [&](const QString& n) {
            for (const auto& [k, valor] : c.otros)
                if (k.compare(n, Qt::CaseInsensitive) == 0) return valor;
            return QString();
        },
        CuentasDePrueba);
    // A case expects an error exactly when it names a message, so a matching message cannot pass
    // when no error was flagged.
    EXPECT_EQ(v.error, !c.mensaje.isEmpty());
    EXPECT_EQ(v.mensaje, c.mensaje);
    if (c.textoNuevo.isNull())
        EXPECT_FALSE(v.texto.has_value());
    else
        EXPECT_EQ(v.texto.value_or(QStringLiteral("<none>")), c.textoNuevo);
}

// Messages shared by several cases; each is compared word for word with what the check returns.
const QString kFecha = QStringLiteral("La fecha ingresada no es correcta!!");
const QString kVto = QStringLiteral("La fecha de Vencimiento ingresada no es correcta!!");
const QString kCuenta = QStringLiteral("La cuenta es Inexistente.");

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Campos, ValidarCampo,
    ::testing::Values(
        Caso{"BranchPadded", "Sucursal_desde", QStringLiteral("7"), {}, {}, QStringLiteral("0007")},
        Caso{"NumberPadded", "Nro_Hasta", QStringLiteral("123"), {}, {}, QStringLiteral("00000123")},
        Caso{"LettersBecomeZeros", "sucursal_hasta", QStringLiteral("ab"), {}, {}, QStringLiteral("0000")},
        Caso{"LeadingNumberKept", "Nro_desde", QStringLiteral(" 42x"), {}, {}, QStringLiteral("00000042")},
        Caso{"BlankStaysBlank", "Nro_desde", QStringLiteral("   "), {}, {}, QString()},
        Caso{"AccountByCode", "Cliente_desde", QStringLiteral(" C0009 "), {}, {}, QStringLiteral("C0009")},
        Caso{"AccountByOptionalCode", "Cliente_desde", QStringLiteral("opc1"), {}, {}, QStringLiteral("C0001")},
        Caso{"MissingAccount", "Cliente_desde", QStringLiteral("NADA"), {}, kCuenta, QString()},
        Caso{"MissingUpperAccount", "Cliente_Hasta", QStringLiteral("NADA"), {}, kCuenta, QString()},
        Caso{"AccountsInOrder", "Cliente_Hasta", QStringLiteral("C0009"), {{QStringLiteral("Cliente_desde"), QStringLiteral("C0001")}}, {}, QStringLiteral("C0009")},
        Caso{"AccountsOutOfOrder", "Cliente_Hasta", QStringLiteral("C0001"), {{QStringLiteral("Cliente_desde"), QStringLiteral("C0009")}},
             QStringLiteral("Cuenta desde mayor a Cuenta Hasta"), QString()},
        Caso{"AccountOrderIgnoresCase", "Cliente_Hasta", QStringLiteral("c0005"), {{QStringLiteral("Cliente_desde"), QStringLiteral("C0005")}}, {}, QStringLiteral("c0005")},
        Caso{"BlankLowerAccountNeverOrders", "Cliente_Hasta", QStringLiteral("C0001"), {}, {}, QStringLiteral("C0001")},
        Caso{"VoucherDate", "Fecha_desde", QStringLiteral("15/03/2025"), {}, {}, QString()},
        Caso{"Day32", "Fecha_desde", QStringLiteral("32/01/2025"), {}, kFecha, QString()},
        Caso{"Month13", "Fecha_Hasta", QStringLiteral("01/13/2025"), {}, kFecha, QString()},
        Caso{"DatesOutOfOrder", "Fecha_Hasta", QStringLiteral("01/01/2025"), {{QStringLiteral("Fecha_desde"), QStringLiteral("02/01/2025")}},
             QStringLiteral("Fecha Desde Mayor que Hasta!!"), QString()},
        Caso{"EqualDates", "Fecha_Hasta", QStringLiteral("02/01/2025"), {{QStringLiteral("Fecha_desde"), QStringLiteral("2/1/2025")}}, {}, QString()},
        Caso{"AnyUpperDateWithoutLower", "Fecha_Hasta", QStringLiteral("01/01/1990"), {}, {}, QString()},
        // A lower date that is not a date orders nothing; it is refused on its own field.
        Caso{"LowerDateNotADate", "Fecha_Hasta", QStringLiteral("01/01/2025"), {{QStringLiteral("Fecha_desde"), QStringLiteral("99/99/9999")}}, {}, QString()},
        Caso{"DueDate", "Vto_desde", QStringLiteral("30/02/2025"), {}, kVto, QString()},
        Caso{"DueDateUpper", "Vto_Hasta", QStringLiteral("1/2/25"), {}, {}, QString()},
        Caso{"DueDatesAreNotOrdered", "Vto_Hasta", QStringLiteral("01/01/2025"), {{QStringLiteral("Vto_desde"), QStringLiteral("02/01/2025")}}, {}, QString()},
        Caso{"StartDateUnchecked", "FhI_desde", QStringLiteral("99/99/9999"), {}, {}, QString()},
        Caso{"OtherFieldsUnchecked", "Zona", QStringLiteral("'"), {}, {}, QString()}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });
// clang-format on

TEST(CamposFiltro, TwentyNineFieldsInTabOrder)
{
    // Walks the table in order. Tab positions must rise strictly, each field must be found by its
    // name in upper case as that very entry, and the indices must be 29 distinct values from 0 to
    // 28.
    const auto& campos = CamposFiltro();
    std::set<int> indices;
    int tab = -1;
    for (const CampoFiltro& c : campos) {
        EXPECT_GT(c.tab, tab) << c.dataField;
        tab = c.tab;
        indices.insert(c.indice);
        EXPECT_EQ(CampoPorNombre(QLatin1String(c.dataField).toString().toUpper()), &c);
    }
    EXPECT_EQ(indices.size(), 29u);
    EXPECT_EQ(*indices.begin(), 0);
    EXPECT_EQ(*indices.rbegin(), 28);
    // An unknown name finds no field.
    EXPECT_EQ(CampoPorNombre(QStringLiteral("nada")), nullptr);
}

class CuentasDemo : public testing_support::SmallDemoDbTest {};

TEST_F(CuentasDemo, AccountsOfTheDatabase)
{
    // Gives a demo account an optional code, so the look-up can be seen resolving it, typed in
    // lower case, to the account's code.
    gDB->EjecutaConsultaSQL(
        QStringLiteral("UPDATE MA_CUENTAS SET CodigoOpcional = 'PRIMERO' WHERE CODIGO = '130100001'"));
    QString codigo = QStringLiteral("primero");
    EXPECT_TRUE(CuentaExistente(codigo));
    EXPECT_EQ(codigo, QStringLiteral("130100001"));
    // Called without a look-up of its own, the check still resolves the optional code to the
    // database account's code.
    const Validacion v = ValidarCampoFiltro(QStringLiteral("Cliente_desde"), QStringLiteral("PRIMERO"),
                                            [](const QString&) { return QString(); });
    EXPECT_EQ(v.texto.value_or(QString()), QStringLiteral("130100001"));
    // A quote in a typed code is a value of the look-up, not part of its statement.
    const Validacion falta =
        ValidarCampoFiltro(QStringLiteral("Cliente_desde"), QStringLiteral("X' OR '1'='1"),
                           [](const QString&) { return QString(); });
    // The quotes and the OR clause find no account: the whole text is taken as one code, and the
    // check reports it missing.
    EXPECT_TRUE(falta.error);
    EXPECT_EQ(falta.mensaje, kCuenta);
}

}  // namespace
