// The account checks on a real chart of accounts: which kind of payment means or retention an
// account is, what the checks hand back, and the retention and discount accounts.

#include <functional>

#include <gtest/gtest.h>

#include "printing/receipts/cuentas_medios_pago.h"
#include "recibos_test_support.h"

using namespace printing;

namespace recibos_test {
namespace {

using CuentasTest = RecibosDbTest;

struct CasoChequeo {
    const char* nombre;
    const char* funcion;
    const char* codigoOpcional;
    const char* codigo;
    bool esperado;
    const char* descripcion;   // after the call ("antes" when untouched)
    const char* codigoSalida;  // bank-like checks: Codigo after the call
};

// Dispatches on the case's name, and any name other than the five listed falls through to
// EsCuentaDB. The first three checks take (alternative code, name, code), while the bank-like ones
// take (alternative code, code, an empty third argument, name), so code and name swap places
// between the two groups.
bool Llamar(const QString& funcion, const QString& opcional, QString& codigo, QString& descripcion)
{
    if (funcion == QLatin1String("Efectivo")) return EsCuentaEfectivo(opcional, descripcion, codigo);
    if (funcion == QLatin1String("Cheque")) return EsCuentaCheque(opcional, descripcion, codigo);
    if (funcion == QLatin1String("Tarjeta")) return EsCuentaTarjeta(opcional, descripcion, codigo);
    if (funcion == QLatin1String("Banco")) return EsCuentaBanco(opcional, codigo, QString(), descripcion);
    if (funcion == QLatin1String("DC")) return EsCuentaDC(opcional, codigo, QString(), descripcion);
    return EsCuentaDB(opcional, codigo, QString(), descripcion);
}

// Each check is called with the same out parameters the production code passes, and the case table
// states what each check leaves in them.
TEST_F(CuentasTest, PaymentMeansChecks)
{
    // An account without a code shows which check looks up an empty code.
    exec(QStringLiteral(
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ('', 'SIN CODIGO', 'DC')"));
    // The bank-like checks can rewrite the code: with alternative code "BN" the passed "xx" comes
    // back as the main code "1103". The cash, cheque and card cases leave codigoSalida empty
    // because their out code is never compared.
    const CasoChequeo casos[] = {
        {"bank: view BC and means 'ch' in small letters", "Banco", "", "1103", true, "BANCO NACION", "1103"},
        {"bank: view BC but cash, outs still filled", "Banco", "", "1104", false, "BANCO EFECTIVO", "1104"},
        {"bank by alternative code gives the main code", "Banco", "BN", "xx", true, "BANCO NACION", "1103"},
        {"bank: unknown account changes nothing", "Banco", "", "ZZZ", false, "antes", "ZZZ"},
        {"bank: blank code, no lookup", "Banco", "", "  ", false, "antes", "  "},
        {"debit account", "DB", "", "1106", true, "DEBITOS", "1106"},
        {"debit by alternative code", "DB", "DBX", "", true, "DEBITOS", "1106"},
        {"debit: both codes empty, no lookup", "DB", "", "", false, "antes", ""},
        {"direct credit", "DC", "", "1107", true, "CREDITOS DIRECTOS", "1107"},
        {"direct credit looks up even an empty code", "DC", "", "", true, "SIN CODIGO", ""},
        {"cash", "Efectivo", "", "1101", true, "CAJA", ""},
        {"retention accounts count as cash", "Efectivo", "", "2201", true, "RETENCION IVA", ""},
        {"cash: cheque account", "Efectivo", "", "1102", false, "VALORES", ""},
        {"cash: unknown account empties the name", "Efectivo", "", "ZZZ", false, "", ""},
        {"cash: both empty, name emptied", "Efectivo", "", "", false, "", ""},
        {"cash by alternative code", "Efectivo", "CJ", "", true, "CAJA", ""},
        {"cash: alternative code that is a main code", "Efectivo", "1101", "", true, "CAJA", ""},
        {"cheque", "Cheque", "", "1102", true, "VALORES", ""},
        {"cheque by alternative code", "Cheque", "VAL", "", true, "VALORES", ""},
        {"cheque: unknown account keeps the name", "Cheque", "", "ZZZ", false, "antes", ""},
        {"cheque: both empty", "Cheque", "", "", false, "antes", ""},
        {"card", "Tarjeta", "", "1105", true, "TARJETAS", ""},
        {"card: cash account", "Tarjeta", "", "1101", false, "CAJA", ""},
    };
    // Each case starts with the name set to "antes". That makes a check that leaves the name alone
    // ("cheque: unknown account keeps the name") distinguishable from one that empties it ("cash:
    // unknown account empties the name").
    for (const CasoChequeo& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString codigo = QString::fromUtf8(c.codigo);
        QString descripcion = QStringLiteral("antes");
        const QString funcion = QString::fromLatin1(c.funcion);
        EXPECT_EQ(Llamar(funcion, QString::fromUtf8(c.codigoOpcional), codigo, descripcion), c.esperado);
        EXPECT_EQ(descripcion.toStdString(), std::string(c.descripcion));
        // Only Banco, DC and DB are checked for what they leave in the code, because the other
        // checks receive the code as their last argument and the table has no expectation for it.
        const bool bancaria = funcion == QLatin1String("Banco") || funcion == QLatin1String("DC") ||
                              funcion == QLatin1String("DB");
        if (bancaria) {
            EXPECT_EQ(codigo.toStdString(), std::string(c.codigoSalida));
        }
    }
    // None of the checks may open a message box, not even for unknown or empty codes.
    EXPECT_TRUE(boxes_->asked().empty());
}

// Each filter hands back the account it was given when the account is of that retention kind, and
// an empty string otherwise. For example, 2201 passes the IVA filter but not the Ganancias one.
TEST_F(CuentasTest, RetentionFilters)
{
    struct Caso {
        // A plain function pointer, so that each of the four static filters can sit in one table.
        QString (*filtro)(const QString&);
        const char* cuenta;
        const char* esperado;
    };
    const Caso casos[] = {
        {printing::IMP_Recibos::CuentaRetencionIVA, "2201", "2201"},
        {printing::IMP_Recibos::CuentaRetencionGanancias, "2201", ""},
        {printing::IMP_Recibos::CuentaRetencionGanancias, "2202", "2202"},
        {printing::IMP_Recibos::CuentaRetencionIIBB, "2203", "2203"},
        {printing::IMP_Recibos::CuentaRetencionOtra, "2204", "2204"},
        {printing::IMP_Recibos::CuentaRetencionOtra, "1101", ""},
        {printing::IMP_Recibos::CuentaRetencionIVA, "", ""},
        {printing::IMP_Recibos::CuentaRetencionIVA, "ZZZ", ""},
        // A code with an apostrophe is a value, not part of the statement.
        {printing::IMP_Recibos::CuentaRetencionIVA, "22'01", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuenta);
        EXPECT_EQ(c.filtro(QString::fromLatin1(c.cuenta)).toStdString(), std::string(c.esperado));
    }
    EXPECT_TRUE(boxes_->asked().empty());
}

// Every out parameter is seeded with "x" so that the joined result shows any of them CuentaIVADF
// leaves unwritten. The result reads iva|ib|gan|desc.
QString Cuentas(bool cobranza)
{
    QString iva = QStringLiteral("x"), ib = QStringLiteral("x"), gan = QStringLiteral("x"),
            desc = QStringLiteral("x");
    CuentaIVADF(iva, ib, gan, desc, cobranza);
    return iva + QLatin1Char('|') + ib + QLatin1Char('|') + gan + QLatin1Char('|') + desc;
}

TEST_F(CuentasTest, RetentionAndDiscountAccounts)
{
    // No row: no retention accounts; the discount is the purchases' key, also for receipts.
    EXPECT_EQ(Cuentas(true), QStringLiteral("||| "));
    // Only these two configuration keys are set here. With no TA_CUENTASIVA row, both receipts
    // (true) and payments (false) take the "obtained" key, 2301.
    setConfig(QStringLiteral("CuentaDesCuentosObtenidos"), QStringLiteral("2301"));
    setConfig(QStringLiteral("CuentaDesCuentosOtorgados"), QStringLiteral("2300"));
    EXPECT_EQ(Cuentas(true), QStringLiteral("|||2301"));
    EXPECT_EQ(Cuentas(false), QStringLiteral("|||2301"));

    // Blank or Null receipt accounts fall back to the CFI_ ones and to the sales discount key.
    exec(QStringLiteral(
        "INSERT INTO TA_CUENTASIVA (CB_RETIVA, CB_RETGAN, CB_RETIB, CB_DESCUENTO, PG_RETIVA, "
        "PG_RETGAN, PG_RETIB, PG_DESCUENTO, CFI_RETPERC, CFI_RETIGAN, CFI_RETIBTOS) VALUES "
        "('   ', ' 2202 ', NULL, NULL, 'P-IVA', NULL, 'P-IB', '  ', '2201', 'F-GAN', '2203')"));
    // Receipt, traced: CB_RETIVA '   ' is blank, so CFI_RETPERC 2201 is used. CB_RETIB is NULL, so
    // CFI_RETIBTOS 2203 is used. CB_RETGAN ' 2202 ' is kept, trimmed. CB_DESCUENTO is NULL, so the
    // "granted" key 2300 is used.
    EXPECT_EQ(Cuentas(true), QStringLiteral("2201|2203|2202|2300"));
    // Payment, traced: PG_RETIVA and PG_RETIB are used as stored. PG_RETGAN is NULL, so
    // CFI_RETIGAN F-GAN is used. PG_DESCUENTO '  ' is blank, so the "obtained" key 2301 is used.
    EXPECT_EQ(Cuentas(false), QStringLiteral("P-IVA|P-IB|F-GAN|2301"));
    // A non-blank CB_DESCUENTO takes precedence over the configured key.
    exec(QStringLiteral("UPDATE TA_CUENTASIVA SET CB_DESCUENTO = '2399'"));
    EXPECT_EQ(Cuentas(true), QStringLiteral("2201|2203|2202|2399"));
    EXPECT_TRUE(boxes_->asked().empty());
}

}  // namespace
}  // namespace recibos_test
