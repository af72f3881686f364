// The kitchen-printer assignment file: records by offset, the workstation key and printer name
// compared without regard to case and padding, the first match in file order, a missing file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "comandera_test_support.h"
#include "platform/runtime/app_info.h"
#include "printing/voucher_print/registro_comandera.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace printing;

using comandera_test::EstePuesto;
using comandera_test::Registro;

namespace {

// Builds a file image from records in order, with optional trailing bytes that are not a whole
// record.
QByteArray Archivo(const std::vector<Registro>& registros, const QByteArray& cola = QByteArray())
{
    QByteArray out;
    for (const Registro& r : registros) out += r.bytes();
    return out + cola;
}

TEST(RegistroComandera, FieldsComeFromTheirOffsetsWithoutPadding)
{
    Registro r = Registro::De(QStringLiteral("PC1|ana"), QStringLiteral("Cocina"), QStringLiteral("COM3"));
    r.linea1 = QStringLiteral("s");
    r.texto1 = QStringLiteral("  La Parrilla  ");
    r.linea2 = QStringLiteral("N");
    r.comprobante = QStringLiteral("S");
    r.pie = QStringLiteral("S");
    r.textoPie = QStringLiteral("Gracias, vuelva pronto ñandú");
    r.separado = QStringLiteral("S");
    // Both padding bytes, space and NUL, must parse to the same values.
    for (char relleno : {' ', '\0'}) {
        r.relleno = relleno;
        const std::vector<RegistroComandera> leidos = RegistrosComandera(r.bytes());
        ASSERT_EQ(leidos.size(), 1u);
        const RegistroComandera& c = leidos[0];
        // The raw fields keep their stored widths, 254 for Puesto and 5 for Puerto. Only
        // SinRelleno strips the padding.
        EXPECT_EQ(c.Puesto.size(), 254);  // the stored width stays
        EXPECT_EQ(c.Puerto.size(), 5);
        EXPECT_EQ(RegistroComandera::SinRelleno(c.Puesto), QStringLiteral("PC1|ana"));
        EXPECT_EQ(RegistroComandera::SinRelleno(c.Nombre), QStringLiteral("Cocina"));
        EXPECT_EQ(RegistroComandera::SinRelleno(c.Puerto), QStringLiteral("COM3"));
        // Marcado accepts a lower-case "s" and rejects "N" and an unset flag. Texto trims the
        // spaces around the text and keeps non-ASCII letters such as those in the footer.
        EXPECT_TRUE(RegistroComandera::Marcado(c.ImprimeLinea1));
        EXPECT_EQ(RegistroComandera::Texto(c.TextoLinea1), QStringLiteral("La Parrilla"));
        EXPECT_FALSE(RegistroComandera::Marcado(c.ImprimeLinea2));
        EXPECT_TRUE(RegistroComandera::Marcado(c.ImprimeComprobante));
        EXPECT_FALSE(RegistroComandera::Marcado(c.ImprimeCliente));  // blank or NUL: no
        EXPECT_TRUE(RegistroComandera::Marcado(c.ImprimePie));
        EXPECT_EQ(RegistroComandera::Texto(c.TextoPie), QStringLiteral("Gracias, vuelva pronto ñandú"));
        EXPECT_TRUE(RegistroComandera::Marcado(c.DetalleSeparado));
    }
}

// Each case is named by nombre through the lambda at the end of the instantiation.
struct CasoBusqueda {
    const char* nombre;
    std::vector<Registro> registros;
    QByteArray cola;  // bytes after the last whole record
    QString clave;
    QString buscado;
    int esperado;  // index of the record found, -1 for none
};

class BusquedaComandera : public ::testing::TestWithParam<CasoBusqueda> {};

TEST_P(BusquedaComandera, FindsTheFirstMatchingRecord)
{
    // The expected value is the index in file order. An empty name to look for means any printer
    // of the station.
    const CasoBusqueda& c = GetParam();
    EXPECT_EQ(IndiceComandera(RegistrosComandera(Archivo(c.registros, c.cola)), c.clave, c.buscado),
              c.esperado);
}

const QString kPc = QStringLiteral("CAJA1|mozo");
Registro R(const QString& puesto, const QString& nombre)
{
    return Registro::De(puesto, nombre, QStringLiteral("COM1"));
}

// A 909-byte file holds no record, and 1000 - 90 = 910 bytes make one. The key must match whole
// after trimming and ignoring case. Records with a blank name never match, and the first match
// wins.
INSTANTIATE_TEST_SUITE_P(
    Casos, BusquedaComandera,
    ::testing::Values(
        CasoBusqueda{"EmptyFile", {}, {}, kPc, {}, -1},
        CasoBusqueda{"ShorterThanARecord", {}, QByteArray(909, ' '), kPc, {}, -1},
        // 1,000 bytes: one record, the last 90 bytes ignored.
        CasoBusqueda{
            "TrailingPartIgnored", {R(kPc, QStringLiteral("BARRA"))}, QByteArray(90, 'x'), kPc, {}, 0},
        CasoBusqueda{"AnyPrinterTakesTheFirst",
                     {R(kPc, QStringLiteral("BARRA")), R(kPc, QStringLiteral("COCINA"))},
                     {},
                     kPc,
                     {},
                     0},
        CasoBusqueda{"NameWithoutRegardToCase",
                     {R(kPc, QStringLiteral("BARRA")), R(kPc, QStringLiteral("COCINA"))},
                     {},
                     kPc,
                     QStringLiteral("cocina"),
                     1},
        CasoBusqueda{"BlankNameSkippedEvenForAny",
                     {R(kPc, QString()), R(kPc, QStringLiteral("Barra 1"))},
                     {},
                     kPc,
                     {},
                     1},
        CasoBusqueda{"KeyWithoutRegardToCase",
                     {R(QStringLiteral("caja1|MOZO"), QStringLiteral("X"))},
                     {},
                     QStringLiteral("CAJA1|MOZO"),
                     {},
                     0},
        CasoBusqueda{"KeyTrimmed", {R(kPc, QStringLiteral("X"))}, {}, QStringLiteral("  CAJA1|mozo "), {}, 0},
        CasoBusqueda{"OtherWorkstationNever",
                     {R(QStringLiteral("CAJA2|mozo"), QStringLiteral("Cocina"))},
                     {},
                     kPc,
                     QStringLiteral("Cocina"),
                     -1},
        CasoBusqueda{
            "KeyIsNotAPrefix", {R(kPc + QStringLiteral("X"), QStringLiteral("Cocina"))}, {}, kPc, {}, -1},
        CasoBusqueda{"UnknownName", {R(kPc, QStringLiteral("Cocina"))}, {}, kPc, QStringLiteral("Barra"), -1},
        CasoBusqueda{
            "LaterRecordOfTheStation",
            {R(QStringLiteral("CAJA2|mozo"), QStringLiteral("Barra")), R(kPc, QStringLiteral("Barra"))},
            {},
            kPc,
            QStringLiteral("barra"),
            1}),
    [](const ::testing::TestParamInfo<CasoBusqueda>& caso) { return std::string(caso.param.nombre); });

// Resetting the global record before each test keeps a value left by an earlier test from
// satisfying the checks. folder_.file gives paths inside the scope's folder.
class ObtenerComanderaTest : public ::testing::Test {
protected:
    void SetUp() override { gComandera = RegistroComandera(); }
    testing_support::ProgramFolderScope folder_;
};

TEST_F(ObtenerComanderaTest, FindsThisWorkstationsPrinterInTheProgramFolder)
{
    // The other station's record comes first and is skipped. This station's key is stored once in
    // lower case and once in upper case to show the comparison ignores case. "COCINA" finds the
    // third record, COM3, and an empty name takes the first of the station, Barra.
    Registro otro = Registro::De(QStringLiteral("OTRA|pc"), QStringLiteral("Cocina"), QStringLiteral("COM1"));
    Registro barra = Registro::De(EstePuesto().toLower(), QStringLiteral("Barra"), QStringLiteral("COM2"));
    Registro cocina = Registro::De(EstePuesto().toUpper(), QStringLiteral("Cocina"), QStringLiteral("COM3"));
    testing_support::WriteFile(folder_.file(QStringLiteral("Comanderas.cfg")),
                               Archivo({otro, barra, cocina}));

    bool encontrada = false;
    printing::ModGlobal::ObtenerComandera(encontrada, QStringLiteral("COCINA"));
    EXPECT_TRUE(encontrada);
    EXPECT_EQ(RegistroComandera::SinRelleno(gComandera.Puerto), QStringLiteral("COM3"));

    encontrada = false;
    printing::ModGlobal::ObtenerComandera(encontrada, QString());
    EXPECT_TRUE(encontrada);
    EXPECT_EQ(RegistroComandera::SinRelleno(gComandera.Nombre), QStringLiteral("Barra"));
}

TEST_F(ObtenerComanderaTest, FileNameFoundWithoutRegardToCase)
{
    // The upper-case file name is found, and no lower-case copy is created beside it.
    testing_support::WriteFile(
        folder_.file(QStringLiteral("COMANDERAS.CFG")),
        Registro::De(EstePuesto(), QStringLiteral("Barra"), QStringLiteral("COM2")).bytes());
    bool encontrada = false;
    printing::ModGlobal::ObtenerComandera(encontrada, QStringLiteral("Barra"));
    EXPECT_TRUE(encontrada);
    EXPECT_FALSE(QFileInfo::exists(folder_.file(QStringLiteral("Comanderas.cfg"))));
}

// With no match the caller's flag stays false, and the global keeps the last record read, "Dos".
TEST_F(ObtenerComanderaTest, NoMatchKeepsTheCallersFlagAndLeavesTheLastRecordRead)
{
    Registro a = Registro::De(QStringLiteral("OTRA|pc"), QStringLiteral("Uno"), QStringLiteral("COM1"));
    Registro b = Registro::De(QStringLiteral("OTRA|pc"), QStringLiteral("Dos"), QStringLiteral("COM2"));
    testing_support::WriteFile(folder_.file(QStringLiteral("Comanderas.cfg")), Archivo({a, b}));
    bool encontrada = false;
    printing::ModGlobal::ObtenerComandera(encontrada, QString());
    EXPECT_FALSE(encontrada);
    EXPECT_EQ(RegistroComandera::SinRelleno(gComandera.Nombre), QStringLiteral("Dos"));
}

// The missing file is created with size zero and yields no match.
TEST_F(ObtenerComanderaTest, MissingFileIsCreatedEmptyAndFindsNothing)
{
    const QString path = folder_.file(QStringLiteral("Comanderas.cfg"));
    bool encontrada = false;
    printing::ModGlobal::ObtenerComandera(encontrada, QString());
    EXPECT_FALSE(encontrada);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);

    // The empty file is read as it stands the next time.
    printing::ModGlobal::ObtenerComandera(encontrada, QString());
    EXPECT_FALSE(encontrada);
}

TEST_F(ObtenerComanderaTest, FolderThatCannotTakeTheFileFindsNothing)
{
    // A program folder that is not there stands for one that refuses new files (the tests may
    // run with privileges that ignore a read-only mode).
    platform::SetProgramFolder(folder_.file(QStringLiteral("no/existe")));
    // Nothing is found, and no part of the missing path is created.
    bool encontrada = false;
    printing::ModGlobal::ObtenerComandera(encontrada, QStringLiteral("Cocina"));
    EXPECT_FALSE(encontrada);
    EXPECT_FALSE(QFileInfo::exists(folder_.file(QStringLiteral("no"))));
}

TEST_F(ObtenerComanderaTest, SymbolicLinkInPlaceOfAMissingFileIsNotFollowed)
{
    // The link points to a file that does not exist. The call finds nothing and does not create
    // the target through the link.
    const QString target = folder_.file(QStringLiteral("fuera.txt"));
    ASSERT_TRUE(QFile::link(target, folder_.file(QStringLiteral("Comanderas.cfg"))));
    bool encontrada = false;
    printing::ModGlobal::ObtenerComandera(encontrada, QString());
    EXPECT_FALSE(encontrada);
    EXPECT_FALSE(QFileInfo::exists(target));
}

}  // namespace
