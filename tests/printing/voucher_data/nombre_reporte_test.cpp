// The report file of a report name, on a real SQLite file and a temporary program folder: the
// workstation row first, the defaults, the special names and the missing-file message.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "voucher_data_test_support.h"

using namespace db;

namespace voucher_data_test {
namespace {

using printing::ModGlobal::NombreReporte;
using printing::ModGlobal::VerificarArchivoReporte;

class ReporteTest : public VoucherDataTest {
protected:
    QString p(const QString& nombre) const { return programa_.file(nombre); }
    QString crear(const QString& nombre) { return testing_support::WriteFile(p(nombre), "rpt"); }
    void reporte(const QString& nombre, const QString& a1, const QString& a2 = QString(),
                 const QString& a3 = QString(), const QString& a4 = QString())
    {
        exec(QStringLiteral(
                 "INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES (") +
             DB_Dll::SQLValue(nombre) + QStringLiteral(", ") + DB_Dll::SQLValue(a1) + QStringLiteral(", ") +
             DB_Dll::SQLValue(a2) + QStringLiteral(", ") + DB_Dll::SQLValue(a3) + QStringLiteral(", ") +
             DB_Dll::SQLValue(a4) + QStringLiteral(")"));
    }
    std::array<QString, 4> archivos(const QString& nombre, const QString& id = QString(),
                                    QString* resultado = nullptr, const QString& puesto = QString())
    {
        std::array<QString, 4> a;
        QString n = nombre;
        const QString r = NombreReporte(n, puesto, &a, id, PuestoUno());
        if (resultado) *resultado = r;
        return a;
    }
    QStringList mensajes() { return core_test::Prompts(*boxes_); }
};

TEST_F(ReporteTest, WorkstationRowFirstThenGeneralRow)
{
    crear(QStringLiteral("FCA_PC1.rpt"));
    crear(QStringLiteral("FCA.rpt"));
    crear(QStringLiteral("FCA2.RPT"));
    crear(QStringLiteral("FC-A.rpt"));
    reporte(QStringLiteral("pc1|juan|FC-A"), QStringLiteral("FCA_PC1"));
    reporte(QStringLiteral("FC-A"), QStringLiteral("FCA"), QStringLiteral("fca2"));
    QString r;
    const auto a = archivos(QStringLiteral("FC-A"), QString(), &r);
    EXPECT_EQ(r, p(QStringLiteral("FCA_PC1.rpt")));
    // The workstation row fills only Archivo: the other copies check an empty file, which is
    // the program folder's report-name file.
    EXPECT_EQ(a, (std::array<QString, 4>{p(QStringLiteral("FCA_PC1.rpt")), p(QStringLiteral("FC-A.rpt")),
                                         p(QStringLiteral("FC-A.rpt")), p(QStringLiteral("FC-A.rpt"))}));
    EXPECT_TRUE(mensajes().isEmpty());

    // A non-blank Puesto reads the general row in the first lookup: its empty copies check an
    // empty file too.
    auto g = archivos(QStringLiteral("FC-A"), QString(), &r, QStringLiteral("PC9|X"));
    EXPECT_EQ(g, (std::array<QString, 4>{p(QStringLiteral("FCA.rpt")), p(QStringLiteral("FCA2.RPT")),
                                         p(QStringLiteral("FC-A.rpt")), p(QStringLiteral("FC-A.rpt"))}));
    // Another workstation has no row of its own: the general row is found by the second lookup,
    // whose empty copies repeat the copy before them.
    std::array<QString, 4> otra;
    QString n = QStringLiteral("FC-A");
    NombreReporte(n, QString(), &otra, QString(), PuestoDos());
    EXPECT_EQ(n, QStringLiteral("pc2|ana|FC-A"));
    EXPECT_EQ(otra, (std::array<QString, 4>{p(QStringLiteral("FCA.rpt")), p(QStringLiteral("FCA2.RPT")),
                                            p(QStringLiteral("FCA2.RPT")), p(QStringLiteral("FCA2.RPT"))}));
}

TEST_F(ReporteTest, DefaultsAndTheMissingFileMessage)
{
    // No row: the program folder's report-name file, else the type's default form.
    crear(QStringLiteral("FC.RPT"));
    QString r;
    auto a = archivos(QStringLiteral("FC-B"), QString(), &r);
    EXPECT_EQ(r, p(QStringLiteral("FC.RPT")));
    EXPECT_EQ(a[3], p(QStringLiteral("FC.RPT")));
    EXPECT_TRUE(mensajes().isEmpty());

    // A purchase type without its own file takes CpteCompras.RPT.
    crear(QStringLiteral("CpteCompras.RPT"));
    a = archivos(QStringLiteral("FCC-A"), QString(), &r);
    EXPECT_EQ(r, p(QStringLiteral("CpteCompras.RPT")));

    // Nothing at all: five checks, five messages, all the report-name file.
    boxes_->clear();
    a = archivos(QStringLiteral("ZZ-Q"), QString(), &r);
    EXPECT_EQ(r, p(QStringLiteral("ZZ-Q.rpt")));
    EXPECT_EQ(a[0], p(QStringLiteral("ZZ-Q.rpt")));
    ASSERT_EQ(mensajes().size(), 5);
    EXPECT_EQ(mensajes().at(0),
              QStringLiteral("No se encuentra el Archivo ") + programa_.path() +
                  QStringLiteral("/.rpt (ZZ-Q) por favor verifique la configuración de Reportes\r\n"
                                 " Se tomara en su lugar el formulario ") +
                  p(QStringLiteral("ZZ-Q.rpt")));
    EXPECT_EQ(boxes_->asked().at(0).title, QStringLiteral("Aviso al Operador"));

    // A bare name from the table is taken from the program folder; a full path in any case is
    // used as found.
    crear(QStringLiteral("Propio.rpt"));
    QString archivo = QStringLiteral("Propio");
    EXPECT_EQ(VerificarArchivoReporte(archivo, QStringLiteral("X-A")), p(QStringLiteral("Propio.rpt")));
    archivo = p(QStringLiteral("PROPIO.RPT"));
    EXPECT_EQ(VerificarArchivoReporte(archivo, QStringLiteral("X-A")), p(QStringLiteral("Propio.rpt")));
}

TEST_F(ReporteTest, LiqOpgBorrowsThePaymentOrderRow)
{
    crear(QStringLiteral("OPG.rpt"));
    crear(QStringLiteral("LiqOpg.rpt"));
    reporte(QStringLiteral("OPG-X"), QStringLiteral("OPG"));
    QString r;
    const auto a = archivos(QStringLiteral("LiqOpg"), QString(), &r, QStringLiteral("PC1|JUAN"));
    EXPECT_EQ(r, p(QStringLiteral("OPG.rpt")));
    EXPECT_EQ(a[0], p(QStringLiteral("OPG.rpt")));
    // Copies 2 to 4 of that row are empty: the check gives the name's own file.
    EXPECT_EQ(a[1], p(QStringLiteral("LiqOpg.rpt")));
    // Without the array the default still replaces the result.
    QString n = QStringLiteral("LiqOpg");
    EXPECT_EQ(NombreReporte(n, QStringLiteral("PC1|JUAN"), nullptr, QString(), PuestoUno()),
              p(QStringLiteral("LiqOpg.rpt")));
}

TEST_F(ReporteTest, ElectronicFormsByDateFolderAndMachine)
{
    const QString carpeta = dir_.filePath(QStringLiteral("efc"));
    const QString unidad = dir_.filePath(QStringLiteral("un1"));
    QDir().mkpath(carpeta);
    QDir().mkpath(unidad);
    testing_support::WriteFile(carpeta + QStringLiteral("/eFC-E.RPT"), "x");
    testing_support::WriteFile(carpeta + QStringLiteral("/eFC-E_SINQR.RPT"), "x");
    testing_support::WriteFile(unidad + QStringLiteral("/eFC-A.RPT"), "x");
    crear(QStringLiteral("FC-E.rpt"));
    crear(QStringLiteral("FC-A.rpt"));
    exec(
        QStringLiteral("INSERT INTO MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE, Fecha_CPTE) VALUES "
                       "('EEFC', '000200000001E', '1', '2021-03-01 00:00:00'), "
                       "('EEFC', '000200000002E', '1', '2021-02-28 00:00:00'), "
                       "('FC', '000300000001A', '1', '2024-01-01 00:00:00')"));
    exec(QStringLiteral("INSERT INTO TA_UNIDADNEGOCIO (CODIGO, PDV, usaefc, ruta_reporte) VALUES "
                        "('   3', '0003', 1, '") +
         unidad + QStringLiteral("')"));
    setConfig(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), QStringLiteral("/nada"));
    setConfig(QStringLiteral("PC1_RUTA_FORMULARIOS_EFACTURA"), carpeta);

    QString r;
    // "EEFC-E" is looked up as "FC-E"; on the QR start date itself the QR form, a day before
    // the form without QR; the machine's own key wins.
    auto a = archivos(QStringLiteral("EEFC-E"), QStringLiteral("000200000001E"), &r);
    EXPECT_EQ(r, carpeta + QStringLiteral("/eFC-E.RPT"));
    EXPECT_EQ(a[3], r);
    a = archivos(QStringLiteral("EEFC-E"), QStringLiteral("000200000002E"), &r);
    EXPECT_EQ(r, carpeta + QStringLiteral("/eFC-E_SINQR.RPT"));
    // The unit of the point of sale uses electronic invoicing with a folder of its own.
    a = archivos(QStringLiteral("FC-A"), QStringLiteral("000300000001A"), &r);
    EXPECT_EQ(r, unidad + QStringLiteral("/eFC-A.RPT"));
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(ReporteTest, AFolderWrittenWithoutItsRootLiesInTheProgramFolder)
{
    QDir().mkpath(p(QStringLiteral("efactura")));
    QDir().mkpath(p(QStringLiteral("Formularios")));
    testing_support::WriteFile(p(QStringLiteral("efactura/eFC-B.RPT")), "x");
    testing_support::WriteFile(p(QStringLiteral("Formularios/RM-R.rpt")), "x");
    crear(QStringLiteral("FC-B.rpt"));
    exec(
        QStringLiteral("INSERT INTO MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE, Fecha_CPTE) VALUES "
                       "('FC', '000900000001B', '1', '2024-01-01 00:00:00')"));
    voucher(QStringLiteral("RM"), QStringLiteral("000900000002R"), QStringLiteral("2024-01-01"),
            QStringLiteral("0"), QStringLiteral(", UNEGOCIO"), QStringLiteral(", '   9'"));
    exec(QStringLiteral(
        "INSERT INTO TA_UNIDADNEGOCIO (CODIGO, PDV, ruta_reporte) VALUES ('   9', '0008', 'Formularios')"));
    setConfig(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), QStringLiteral("efactura"));
    QString r;
    auto a = archivos(QStringLiteral("FC-B"), QStringLiteral("000900000001B"), &r);
    EXPECT_EQ(r, p(QStringLiteral("efactura/eFC-B.RPT")));
    EXPECT_EQ(a[1], r);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
    // The unit's folder of the delivery notes of letter R, likewise.
    a = archivos(QStringLiteral("RM-R"), QStringLiteral("000900000002R"), &r);
    EXPECT_EQ(a[0], p(QStringLiteral("Formularios/RM-R.rpt")));
}

TEST_F(ReporteTest, DeliveryNotesOfLetterRTakeTheUnitsForm)
{
    const QString unidad = dir_.filePath(QStringLiteral("un2"));
    QDir().mkpath(unidad);
    testing_support::WriteFile(unidad + QStringLiteral("/RM-R.rpt"), "x");
    crear(QStringLiteral("RM.rpt"));
    exec(
        QStringLiteral(
            "INSERT INTO TA_UNIDADNEGOCIO (CODIGO, PDV, usaefc, ruta_reporte) VALUES ('   2', '0009', 0, '") +
        unidad + QStringLiteral("')"));
    voucher(QStringLiteral("RM"), QStringLiteral("000900000001R"), QStringLiteral("2024-01-01"),
            QStringLiteral("0"), QStringLiteral(", UNEGOCIO"), QStringLiteral(", '2'"));
    voucher(QStringLiteral("RM"), QStringLiteral("000900000002X"), QStringLiteral("2024-01-01"),
            QStringLiteral("0"), QStringLiteral(", UNEGOCIO"), QStringLiteral(", '2'"));
    reporte(QStringLiteral("RM-R"), QStringLiteral("RM"));
    reporte(QStringLiteral("RM-X"), QStringLiteral("RM"));
    QString r;
    auto a = archivos(QStringLiteral("RM-R"), QStringLiteral("000900000001R"), &r);
    EXPECT_EQ(r, p(QStringLiteral("RM.rpt")));  // the result stays as the table gave it
    EXPECT_EQ(a[0], unidad + QStringLiteral("/RM-R.rpt"));
    a = archivos(QStringLiteral("RM-X"), QStringLiteral("000900000002X"), &r);
    EXPECT_EQ(a[0], p(QStringLiteral("RM.rpt")));
}

TEST_F(ReporteTest, ElectronicFolderRules)
{
    const QString general = dir_.filePath(QStringLiteral("general"));
    QDir().mkpath(general);
    testing_support::WriteFile(general + QStringLiteral("/eFC-B.rpt"), "x");
    crear(QStringLiteral("FCB.rpt"));
    crear(QStringLiteral("FC-B.rpt"));
    exec(
        QStringLiteral("INSERT INTO MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE, Fecha_CPTE) VALUES "
                       "('FC', '000400000001B', '1', '2024-01-01 00:00:00'), "
                       "('FC', '000500000001B', '1', '2024-01-01 00:00:00')"));
    // Unit 0004 does not use electronic invoicing; no unit has point of sale 0005.
    exec(
        QStringLiteral("INSERT INTO TA_UNIDADNEGOCIO (CODIGO, PDV, usaefc, ruta_reporte) VALUES "
                       "('   4', '0004', 0, '/no/existe')"));
    reporte(QStringLiteral("FC-B"), QStringLiteral("FCB"));
    QString r;
    // Without any configured folder the table's files stay.
    auto a = archivos(QStringLiteral("FC-B"), QStringLiteral("000400000001B"), &r);
    EXPECT_EQ(r, p(QStringLiteral("FCB.rpt")));
    setConfig(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), general);
    a = archivos(QStringLiteral("FC-B"), QStringLiteral("000400000001B"), &r);
    EXPECT_EQ(r, general + QStringLiteral("/eFC-B.rpt"));  // found without regard to case
    EXPECT_EQ(a[2], r);
    a = archivos(QStringLiteral("FC-B"), QStringLiteral("000500000001B"), &r);
    EXPECT_EQ(r, general + QStringLiteral("/eFC-B.rpt"));
    // After a workstation row with the array, a point of sale without unit keeps the table's files.
    crear(QStringLiteral("FCB_PC1.rpt"));
    reporte(QStringLiteral("pc1|juan|FC-B"), QStringLiteral("FCB_PC1"), QStringLiteral("FCB_PC1"),
            QStringLiteral("FCB_PC1"), QStringLiteral("FCB_PC1"));
    a = archivos(QStringLiteral("FC-B"), QStringLiteral("000500000001B"), &r);
    EXPECT_EQ(a[3], p(QStringLiteral("FCB_PC1.rpt")));
    EXPECT_TRUE(mensajes().isEmpty());
    // A missing form is reported and replaced by the report-name file everywhere.
    QFile::remove(general + QStringLiteral("/eFC-B.rpt"));
    a = archivos(QStringLiteral("FC-B"), QStringLiteral("000400000001B"), &r);
    EXPECT_EQ(r, p(QStringLiteral("FC-B.rpt")));
    EXPECT_EQ(a[1], p(QStringLiteral("FC-B.rpt")));
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes().at(0).startsWith(QStringLiteral("No se encuentra el Archivo ") + general +
                                            QStringLiteral("/eFC-B.RPT (FC-B)")));
}

TEST_F(ReporteTest, DeliveryNoteFormFromTheConfiguredFolder)
{
    const QString general = dir_.filePath(QStringLiteral("formas"));
    QDir().mkpath(general);
    crear(QStringLiteral("RM.rpt"));
    reporte(QStringLiteral("RM-R"), QStringLiteral("RM"));
    exec(QStringLiteral(
        "INSERT INTO TA_UNIDADNEGOCIO (CODIGO, PDV, usaefc, ruta_reporte) VALUES ('   6', '0006', 0, '')"));
    voucher(QStringLiteral("RM"), QStringLiteral("000600000001R"), QStringLiteral("2024-01-01"),
            QStringLiteral("0"), QStringLiteral(", UNEGOCIO"), QStringLiteral(", '6'"));
    setConfig(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), general);
    QString r;
    auto a = archivos(QStringLiteral("RM-R"), QStringLiteral("000600000001R"), &r);
    EXPECT_EQ(r, p(QStringLiteral("RM.rpt")));  // not there: nothing replaced
    testing_support::WriteFile(general + QStringLiteral("/RM-R.rpt"), "x");
    a = archivos(QStringLiteral("RM-R"), QStringLiteral("000600000001R"), &r);
    EXPECT_EQ(r, general + QStringLiteral("/RM-R.rpt"));
    EXPECT_EQ(a[3], r);
}

}  // namespace
}  // namespace voucher_data_test
