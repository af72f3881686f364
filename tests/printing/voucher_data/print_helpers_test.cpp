// The helpers of the voucher print data, as tables of cases.

#include <gtest/gtest.h>

#include <QFile>

#include "voucher_data_test_support.h"

using namespace core;

namespace voucher_data_test {
namespace {

using namespace printing::ModGlobal;

// Adds nothing to VoucherDataTest, so each case below relies on its database, its temporary
// program folder and its exec and setConfig helpers as they stand.
class HelpersTest : public VoucherDataTest {};

// A missing, empty or ":" separator gives zero-padded hours and minutes, and the hours may pass
// two digits (6000 minutes give 100:00). "h" is put between them as written. "." switches to
// decimal hours with two places and no leading zero (100 minutes give 1.67, 30 give .50) and
// leaves the out-arguments untouched. The fixed flag keeps the colon form even with ".".
TEST_F(HelpersTest, MinutosAHorasBySeparatorSetting)
{
    struct Caso {
        const char* separador;  // nullptr: key missing
        bool fijo;
        double minutos;
        const char* esperado;
        bool salidas;  // whether the out-arguments are set
    };
    const Caso casos[] = {
        {nullptr, false, 90, "01:30", true},    {nullptr, false, 5, "00:05", true},
        {nullptr, false, 6000, "100:00", true}, {nullptr, false, 0, "00:00", true},
        {"", false, 90, "01:30", true},         {":", false, 90, "01:30", true},
        {"h", false, 90, "01h30", true},        {".", false, 90, "1.50", false},
        {".", false, 100, "1.67", false},       {".", false, 30, ".50", false},
        {".", false, 0, ".00", false},          {".", true, 90, "01:30", true},
    };
    for (const Caso& c : casos) {
        // Both the table rows and the config store are reset, so each case sees only its own
        // SeparadorHora and never the one left by the case before.
        exec(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        ResetConfigStoreForTests();
        if (c.separador) setConfig(QStringLiteral("SeparadorHora"), QString::fromUtf8(c.separador));
        // -1 is the sentinel: any call that sets the out-arguments writes a count of hours that is
        // zero or more, so a value still at -1 means they were not set.
        qint32 horas = -1, resto = -1;
        EXPECT_EQ(MinutosAHoras(c.minutos, horas, resto, c.fijo), QString::fromUtf8(c.esperado))
            << c.minutos << " sep " << (c.separador ? c.separador : "(none)");
        EXPECT_EQ(horas != -1, c.salidas) << c.minutos;
    }
}

// A two-letter value gives an empty string. A name without a dot is taken as a folder and gets a
// trailing "/", while one with a dot is taken as a file and kept as written. Relative names are
// put under the program folder, and drive or root paths are kept as given.
TEST_F(HelpersTest, CompletarRutaFoldersAndFiles)
{
    const QString p = programa_.path() + QStringLiteral("/");
    const struct {
        QString ruta, esperado;
    } casos[] = {
        {QStringLiteral("ab"), QString()},
        {QStringLiteral("Imagenes"), p + QStringLiteral("Imagenes/")},
        {QStringLiteral("D:\\Logos"), QStringLiteral("D:\\Logos/")},
        {QStringLiteral("D:\\Logos\\logo.jpg"), QStringLiteral("D:\\Logos\\logo.jpg")},
        {QStringLiteral("Img.old"), p + QStringLiteral("Img.old")},
        {QStringLiteral("/srv/logos"), QStringLiteral("/srv/logos/")},
        {QStringLiteral("img/logo.jpg"), p + QStringLiteral("img/logo.jpg")},
    };
    for (const auto& c : casos) EXPECT_EQ(CompletarRuta(c.ruta), c.esperado) << c.ruta.toStdString();
}

// Hex escapes of accented letters become the letters, and the result is also written back into the
// argument. Here "\fa" stays as written, and Ú and ú both become a plain "u". In this fixture both
// agency codes come back as 0.
TEST_F(HelpersTest, RtfAccentsQuotesAndAgencyCodes)
{
    QString t = QStringLiteral("Revisi\\f3n \\E1rea \\e9\\ed \\fa ÚLTIMO ú");
    EXPECT_EQ(RestaurarAcentosRtf(t), QStringLiteral("Revisión área éí \\fa uLTIMO u"));
    EXPECT_EQ(t, QStringLiteral("Revisión área éí \\fa uLTIMO u"));
    EXPECT_FALSE(TieneComilla(QString()));
    EXPECT_TRUE(TieneComilla(QStringLiteral("O'Higgins")));
    EXPECT_EQ(SeparadorDecimal(), QStringLiteral(","));
    EXPECT_EQ(printing::Stuff10::TipoCpteAfip(QStringLiteral("FC"), QStringLiteral("A"), true), 0);
    EXPECT_EQ(printing::Stuff10::TipoDocAfip(QStringLiteral("80")), 0);
}

// The comma is the decimal mark. The integer part is zero-padded to e digits and the decimals to d
// digits, with extra decimals cut, not rounded (350,1234567 gives 350123456). "12.7" comes out as
// 13.00. A minus sign goes before the padding, and a longer integer part is not cut (14 digits
// give 16 characters).
TEST_F(HelpersTest, FmtNroAS400WorkedExamples)
{
    const struct {
        const char* numero;
        int e, d;
        const char* esperado;
    } casos[] = {
        {"1234,5", 13, 2, "000000000123450"},
        {"1234,567", 13, 2, "000000000123456"},
        {"1234", 13, 2, "000000000123400"},
        {"0,07", 13, 2, "000000000000007"},
        {"", 13, 2, "000000000000000"},
        {"-12,5", 13, 2, "-000000000001250"},
        {"12.7", 13, 2, "000000000001300"},
        {"1050,25", 13, 6, "0000000001050250000"},
        {"350,1234567", 13, 6, "0000000000350123456"},
        {"1", 13, 6, "0000000000001000000"},
        {"1234,5", 13, 0, "0000000001234"},
        {",5", 13, 2, "000000000000050"},
        {"12345678901234,5", 13, 2, "1234567890123450"},
        {"7,5", 0, 2, "750"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FmtNroAS400(QString::fromUtf8(c.numero), c.e, c.d), QString::fromUtf8(c.esperado))
            << c.numero;
}

// A missing file and an empty path both give an empty array. The sizes lie on either side of 1024
// bytes, and the byte pattern fills the files with non-text values.
TEST_F(HelpersTest, ImageFilesReachTheFieldWholeAndByChunks)
{
    EXPECT_TRUE(ArchivoACampo(programa_.file(QStringLiteral("falta.png"))).isEmpty());
    EXPECT_TRUE(ArchivoACampoPorBloques(QString()).isEmpty());
    for (const int n : {0, 1, 1023, 1024, 1025, 5000}) {
        QByteArray bytes;
        for (int i = 0; i < n; ++i) bytes.append(char(i * 7 % 251));
        const QString f =
            testing_support::WriteFile(programa_.file(QStringLiteral("img%1.png").arg(n)), bytes);
        EXPECT_EQ(ArchivoACampo(f), bytes) << n;
        EXPECT_EQ(ArchivoACampoPorBloques(f), bytes) << n;
    }
}

// The leading "|" is dropped and inner empty items are kept. The list always ends with exactly one
// empty item, so a blank list, "|" or spaces give just {""}.
TEST_F(HelpersTest, BatchAndSerialLists)
{
    const struct {
        const char* lista;
        QStringList esperado;
    } partes[] = {
        {"|L1|L2|", {"L1", "L2", ""}},
        {"L1||L2", {"L1", "", "L2", ""}},
        {"L1", {"L1", ""}},
        {"", {""}},
        {"|", {""}},
        {"   ", {""}},
        {" L1 | L2", {"L1", "L2", ""}},
    };
    for (const auto& c : partes)
        EXPECT_EQ(Cuenta_Series_Y_Lotes(QString::fromUtf8(c.lista)), c.esperado) << c.lista;

    // Batches and counts are paired by position. Each batch with a count above zero is written
    // once, followed by a space. Counts that are zero, negative, non-numeric or missing drop their
    // batch, and the 0xFF character is removed from a name.
    const struct {
        QString lotes, series, esperado;
    } elegidos[] = {
        {QStringLiteral("|L1|L2|L3"), QStringLiteral("|2|0|1"), QStringLiteral("L1 L3 ")},
        {QStringLiteral("|L1|L2|L3"), QString(), QString()},
        {QStringLiteral("L1|L2|L3"), QStringLiteral("1"), QStringLiteral("L1 ")},
        {QStringLiteral("L1|L2"), QStringLiteral("-1|x"), QString()},
        {QStringLiteral("L1") + QChar(0xFF) + QStringLiteral("|L2"), QStringLiteral("1|1"),
         QStringLiteral("L1 L2 ")},
    };
    for (const auto& c : elegidos)
        EXPECT_EQ(Cuenta_Series_Lotes(c.lotes, c.series), c.esperado) << c.lotes.toStdString();
}

}  // namespace
}  // namespace voucher_data_test
