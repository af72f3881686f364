// The column-width file and the herd-table definitions byte for byte: lines replaced in place
// of the old ones, accents in Windows-1252, a file named in another case found all the same.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "lookup/consulta_anchos.h"
#include "lookup/lib_cls_cons3.h"
#include "lookup/mascara_consulta.h"
#include "platform/runtime/app_info.h"
#include "support/test_support.h"

using namespace lookup;

namespace {

class ArchivosConsultaTest : public ::testing::Test {
protected:
    // Every path built by the code under test resolves inside the temporary directory, and
    // TearDown clears it again.
    void SetUp() override { platform::SetProgramFolder(dir_.path()); }
    void TearDown() override { platform::SetProgramFolder(QString()); }
    QString en(const char* nombre) const { return dir_.filePath(QString::fromLatin1(nombre)); }
    QTemporaryDir dir_;
};

TEST_F(ArchivosConsultaTest, SavingAWidthLineKeepsTheOthersInOrderAndReplacesAtomically)
{
    // Written by another program under a lower-case name, found by the upper-case one.
    testing_support::WriteFile(en("consultaslen.qvt"),
                               "\"VT_CLIENTES\",\"3000|1500|\"\r\n"
                               "\"v_mv_tropa\",\"1|2|\"\r\n"
                               "\"Se\xF1"
                               "al\",\"10|\"\r\n"
                               "\"V_MV_TROPA\",\"3|4|\"\r\n");
    // The name is matched without regard to case, so both v_mv_tropa lines are dropped. The new
    // line goes at the end under the name as passed, and the other lines keep their order and
    // their Windows-1252 bytes.
    GuardarAnchoConsulta(QStringLiteral("v_mv_tropa"),
                         QStringLiteral("1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|"));
    EXPECT_EQ(
        testing_support::ReadFile(en("consultaslen.qvt")),
        QByteArray("\"VT_CLIENTES\",\"3000|1500|\"\r\n"
                   "\"Se\xF1"
                   "al\",\"10|\"\r\n"
                   "\"v_mv_tropa\",\"1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|\"\r\n"));
    // Only the lower-case file remains: no upper-case copy is created and no work file is left
    // behind.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("consultaslen.qvt")});

    // An accented table name is stored in Windows-1252 and found again.
    GuardarAnchoConsulta(QString::fromUtf8("Depósito"), QStringLiteral("1500|"));
    EXPECT_TRUE(testing_support::ReadFile(en("consultaslen.qvt")).endsWith("\"Dep\xF3sito\",\"1500|\"\r\n"));
    std::vector<double> leidos;
    // Reading lower-cases nothing itself here. The lower-cased "depósito" still matches, and with
    // one column only the first width, 1500, is applied.
    AplicarAnchos(en("consultaslen.qvt"), QString::fromUtf8("DEPÓSITO").toLower(), 1,
                  [&](int, double w) { leidos.push_back(w); });
    EXPECT_EQ(leidos, std::vector<double>{1500});
}

TEST_F(ArchivosConsultaTest, WritingWithoutAFileCreatesItAndAFailedWriteKeepsTheOldOne)
{
    ASSERT_TRUE(
        EscribirLineaAnchos(RutaArchivoAnchos(), QStringLiteral("VT_CLIENTES"), QStringLiteral("15|30|")));
    // With no existing file, the width file is created under the upper-case name from
    // RutaArchivoAnchos.
    EXPECT_EQ(testing_support::ReadFile(en("CONSULTASLEN.QVT")),
              QByteArray("\"VT_CLIENTES\",\"15|30|\"\r\n"));
    // A planted link as the work file: the write fails and the width file stays as it was.
    ASSERT_TRUE(QFile::link(en("elsewhere"), en("CONSULTASLEN.AUX")));
    QString error;
    EXPECT_FALSE(EscribirLineaAnchos(RutaArchivoAnchos(), QStringLiteral("VT_CLIENTES"), QStringLiteral("1|"),
                                     &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testing_support::ReadFile(en("CONSULTASLEN.QVT")),
              QByteArray("\"VT_CLIENTES\",\"15|30|\"\r\n"));
    EXPECT_FALSE(QFileInfo::exists(en("elsewhere")));
}

TEST_F(ArchivosConsultaTest, ReadingAppliesLinesInOrderAndStopsAtAFault)
{
    // Each case gives the file contents, the number of columns, and the (index, width) calls the
    // callback must receive, in order.
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        int columnas;
        std::vector<std::pair<int, double>> aplicados;
    };
    // The table name "T" is matched without regard to case. Every matching line is applied in file
    // order, so a later line overwrites earlier widths. An unparsable entry or a line without the
    // quoted pair ends the whole reading.
    const std::vector<Caso> casos = {
        {"fewer entries than columns", "\"T\",\"100|200|300|\"\r\n", 5, {{0, 100}, {1, 200}, {2, 300}}},
        {"surplus entries ignored", "\"T\",\"100|200|300|\"\r\n", 2, {{0, 100}, {1, 200}}},
        {"both decimal points", "\"t\",\"1529.188|1575,5|\"\r\n", 2, {{0, 1529.188}, {1, 1575.5}}},
        {"later line wins, both applied",
         "\"T\",\"1|2|\"\r\n\"X\",\"9|\"\r\n\"t\",\"3|4|\"\r\n",
         2,
         {{0, 1}, {1, 2}, {0, 3}, {1, 4}}},
        {"a bad entry stops the reading", "\"T\",\"1|x|\"\r\n\"T\",\"5|6|\"\r\n", 2, {{0, 1}}},
        {"a malformed line stops the lines after it", "\"T\",\"1|\"\r\n\"T\r\n\"T\",\"7|\"\r\n", 1, {{0, 1}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The file is rewritten for each case, so the cases do not share state.
        testing_support::WriteFile(en("CONSULTASLEN.QVT"), c.contenido);
        std::vector<std::pair<int, double>> aplicados;
        AplicarAnchos(RutaArchivoAnchos(), QStringLiteral("T"), c.columnas,
                      [&](int i, double w) { aplicados.emplace_back(i, w); });
        EXPECT_EQ(aplicados, c.aplicados);
    }
}

TEST_F(ArchivosConsultaTest, WidthTextsAreSinglePrecisionNumbers)
{
    // With a comma as the decimal separator, the text follows the default locale. Each width ends
    // with '|', including the last.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    EXPECT_EQ(TextoAnchos({1500, 659.4944, 419.8328}), QStringLiteral("1500|659,4944|419,8328|"));
}

TEST_F(ArchivosConsultaTest, HerdDefinitionsGoToTheFileTheStartUpWrote)
{
    gConsultas->gRutaMascaraConsultas = platform::ProgramFile(QStringLiteral("consultas.qvt"));
    // The start-up write has to come first, because DefinirConsultasTropa writes to the file named
    // in gRutaMascaraConsultas.
    ASSERT_TRUE(CrearMascarasConsultas());
    DefinirConsultasTropa(QStringLiteral("V_MV_TROPA_STOCK"));
    // A table other than V_MV_TROPA_STOCK adds no record and no width line.
    DefinirConsultasTropa(QStringLiteral("OTRA"));
    QStringList archivos = QDir(dir_.path()).entryList(QDir::Files);
    archivos.sort();
    EXPECT_EQ(archivos, (QStringList{QStringLiteral("CONSULTASLEN.QVT"), QStringLiteral("consultas.qvt")}));
    const QByteArray bytes = testing_support::ReadFile(en("consultas.qvt"));
    // Records are 1202 bytes: 100 for the name, 100 for the table, 500 for the fields, 500 blank
    // and CRLF. The herd record is the twelfth and last.
    ASSERT_EQ(bytes.size(), 12 * 1202);
    const QByteArray registro = bytes.mid(11 * 1202);
    // The record name is the table name without its "V_MV_" prefix.
    EXPECT_EQ(registro.left(100), QByteArray("TROPA_STOCK").leftJustified(100, ' '));
    EXPECT_EQ(registro.mid(100, 100), QByteArray("V_MV_TROPA_STOCK").leftJustified(100, ' '));
    EXPECT_EQ(registro.mid(200, 500),
              QByteArray("|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|")
                  .leftJustified(500, ' '));
    EXPECT_EQ(registro.mid(700, 502), QByteArray(500, ' ') + "\r\n");
    // Nine widths, one for each of the nine fields of the herd record.
    EXPECT_EQ(
        testing_support::ReadFile(en("CONSULTASLEN.QVT")),
        QByteArray("\"V_MV_TROPA_STOCK\",\"1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|"
                   "419.8328|419.8328|\"\r\n"));
    // Found by the driver in any case of the request, and of the file's name.
    EXPECT_TRUE(BuscarMascara(en("CONSULTAS.QVT"), QStringLiteral("v_mv_tropa_stock")).has_value());
}

TEST_F(ArchivosConsultaTest, AccentsAndLongNamesInADefinitionRecord)
{
    const QString ruta = en("consultas.qvt");
    MascaraConsulta m{QString::fromUtf8("DEPÓSITOS"),
                      QString(120, QLatin1Char('T')),
                      QString::fromUtf8("|Descripción|Año|"),
                      {}};
    ASSERT_TRUE(AgregarMascaras(ruta, {m}));
    const QByteArray bytes = testing_support::ReadFile(ruta);
    ASSERT_EQ(bytes.size(), 1202);
    // Ó is stored as the single byte 0xD3, so the field still takes 100 bytes.
    EXPECT_EQ(bytes.left(100), QByteArray("DEP\xD3SITOS").leftJustified(100, ' '));
    EXPECT_EQ(bytes.mid(100, 100), QByteArray(100, 'T'));  // cut to its field
    EXPECT_EQ(bytes.mid(200, 500), QByteArray("|Descripci\xF3n|A\xF1o|").leftJustified(500, ' '));
    // The lookup goes by the table field as stored, cut to 100 characters, and matches it without
    // regard to case.
    const auto leido = BuscarMascara(ruta, QString(100, QLatin1Char('t')));
    ASSERT_TRUE(leido.has_value());
    // The fields come back decoded from Windows-1252 and padded to 500 characters, hence the trim.
    EXPECT_EQ(leido->Campos.trimmed(), QString::fromUtf8("|Descripción|Año|"));
}

}  // namespace
