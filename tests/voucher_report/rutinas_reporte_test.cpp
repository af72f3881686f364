// The voucher report window's report routines over its report control, with a real report file
// printed from a demo database: the report file of a name, the formula entries and sort fields
// kept between prints, the connection text's parts (never its password), the destinations (the
// preview, the printer with and without its dialog, the message's file, any other code), and the
// error boxes with their answers.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/iniciar_aplicacion.h"
#include "platform/report/impresion_qt.h"
#include "platform/report/report_output.h"
#include "platform/suite/impresion.h"
#include "support/demo_db_test.h"
#include "voucher_report/rutinas_reporte.h"

using namespace db;
using namespace platform;
using namespace voucher_report;
using report::ControlReporte;

namespace {

// Tests the voucher report routines by calling RutinasReporte::Reporte against the demo database,
// with a small report file written into the fixture's temporary folder. The preview, the printer
// and the printer dialog are replaced by hooks that record what reaches them. SetUp installs the
// print globals, sets the screen as destination and installs the three hooks. TearDown clears them
// and releases gImpresion before the core globals are reset. Each test sets gImpresion's
// destination, folder or confirmation flag before a call, then checks the control's properties,
// the recorded documents and prints, and the message boxes answered from the replies queued in
// boxes_.
TEST(CortarConexion, PartsOfTheConnectionText)
{
    // Each case gives the text, whether it should be cut, and the source and user expected; no
    // password field is compared. The second case shows the keys match in any case, and the third
    // shows empty values come back as empty texts.
    const struct {
        const char* texto;
        bool corta;
        const char* fuente;
        const char* usuario;
    } casos[] = {
        {"DSN=EMPRESA; UID=ADMIN; PWD=secreto", true, "EMPRESA", "ADMIN"},
        {"dsn=EMPRESA; uid=admin; pwd=secreto", true, "EMPRESA", "admin"},
        {"DSN=E; UID=; PWD=", true, "E", ""},
        {"DSN=EMPRESA", false, "", ""},                    // no ";" where the name ends
        {"DSN=EMPRESA; PWD=x; UID=ADMIN", false, "", ""},  // "pwd" before "uid"
        {"", false, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const std::optional<PartesConexion> p = CortarConexion(QLatin1String(c.texto));
        // ASSERT ends the whole test on a mismatch, so p is never dereferenced when it is empty.
        ASSERT_EQ(p.has_value(), c.corta);
        if (!p) continue;
        EXPECT_EQ(p->fuente, QLatin1String(c.fuente));
        EXPECT_EQ(p->usuario, QLatin1String(c.usuario));
    }
}

// A printer dialog that answers as told and counts its showings.
class DialogoGuionado : public DialogoImpresora {
public:
    // Records the showing and copies cancelar into Cancelado. Only an accepted showing fills three
    // copies, pages 1 to 1 and a printer name, which the printer test then expects on the recorded
    // print.
    void Mostrar() override
    {
        ++mostrado;
        Cancelado = cancelar;
        if (cancelar) return;
        Copias = 3;
        DesdePagina = 1;
        HastaPagina = 1;
        Impresora = QStringLiteral("Laser del deposito");
    }
    // Counts calls to Mostrar, so a test can tell whether the routine showed the dialog.
    int mostrado = 0;
    // Set by a test before a confirmed print to make the next showing a cancel.
    bool cancelar = false;
};

// What reached the printer: the control's settings at that moment.
struct Impreso {
    // Number of pages in the document handed to the printer hook. The other fields copy the
    // control's copies, start and stop page and printer name at that moment, before the routine's
    // reset puts the copies back to 1.
    int paginas = 0;
    int copias = 0;
    int desde = 0;
    int hasta = 0;
    QString impresora;
};

class RutinasTest : public testing_support::SharedDemoDbTest {
protected:
    void SetUp() override
    {
        SharedDemoDbTest::SetUp();
        // If the demo database setup failed fatally, nothing below may touch gDB.
        if (HasFatalFailure()) return;
        // The report engine reads the demo connection through this function each time it needs it.
        report::InstalarImpresion([] { return gDB->gCnn.get(); });
        // Report names resolve against this folder, so "prueba" finds the file written below.
        gImpresion->pPathSistema = dir_.path();
        gImpresion->Destino = ImpresionReportes::DestinoPantalla;
        // The file prints the title formula TituloParametro in the page header and one
        // IDCOMPROBANTE of V_MV_CPTE per detail row; the screen test looks for both texts in the
        // preview.
        QFile f(dir_.filePath(QStringLiteral("prueba.rpt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "[Reporte]\nTitulo=Prueba\nOrigen=V_MV_CPTE\n[Formulas]\nTituloParametro=''\n"
            "[Encabezado de pagina]\nAlto=8\nTexto=0,0,100,6 | | {@TituloParametro}\n"
            "[Detalle]\nAlto=5\nTexto=0,0,60,5 | | {V_MV_CPTE.IDCOMPROBANTE}\n[Fin]\n");
        f.close();
        // Each screen print is stored instead of shown, so vistas_.size() counts the previews.
        report::SetPreviewHook(
            [this](std::shared_ptr<const report::Document> doc) { vistas_.push_back(doc); });
        // Returning true reports a successful print to the control.
        ControlReporte::SetImpresora([this](const report::Document& doc, const ControlReporte& c, QString*) {
            impresos_.push_back({int(doc.pages.size()), c.CopiesToPrinter, c.PrinterStartPage,
                                 c.PrinterStopPage, c.PrinterName});
            return true;
        });
        // Every dialog the routine makes is scripted, which is what lets Dialogo() cast it back.
        RutinasReporte::SetFabricaDialogo([] { return std::make_unique<DialogoGuionado>(); });
    }
    // The hooks capture this, so they are cleared before the fixture is destroyed; otherwise a
    // later print would write into a dead fixture.
    void TearDown() override
    {
        report::SetPreviewHook({});
        ControlReporte::SetImpresora({});
        RutinasReporte::SetFabricaDialogo({});
        gImpresion.Release();
        core_test::ResetCoreGlobals();
    }
    // The static_cast holds only because the factory installed in SetUp makes DialogoGuionado.
    DialogoGuionado& Dialogo() { return static_cast<DialogoGuionado&>(r_.Dialogo()); }
    // Cut, this gives the source DEMO and the user ADMIN; the tests compare DataSource with "DEMO"
    // to tell whether the reset ran.
    static QString Conexion() { return QStringLiteral("DSN=DEMO; UID=ADMIN; PWD=secreto"); }
    // The selection formula passed on every call; only the voucher type OT is kept.
    const QString kOT = QStringLiteral("{V_MV_CPTE.TC} = 'OT'");

    RutinasReporte r_;
    std::vector<std::shared_ptr<const report::Document>> vistas_;
    std::vector<Impreso> impresos_;
};

// The expected names show that ".rpt" is always appended to a bare name, even one already ending
// in ".rpt". A name with a path separator, slash or backslash, is used as it stands. A folder with
// or without a trailing slash gives one slash.
TEST_F(RutinasTest, ReportFileOfAName)
{
    const QString carpeta = dir_.path();
    const struct {
        const char* carpeta;
        QString nombre;
        QString archivo;
    } casos[] = {
        {"sin barra", QStringLiteral("prueba"), carpeta + QStringLiteral("/prueba.rpt")},
        {"con barra", QStringLiteral("prueba"), carpeta + QStringLiteral("/prueba.rpt")},
        {"nombre con .rpt", QStringLiteral("prueba.rpt"), carpeta + QStringLiteral("/prueba.rpt.rpt")},
        {"ruta", carpeta + QStringLiteral("/prueba.rpt"), carpeta + QStringLiteral("/prueba.rpt")},
        {"ruta de Windows", QStringLiteral("C:\\Reportes\\mv_pr.rpt"),
         QStringLiteral("C:\\Reportes\\mv_pr.rpt")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.carpeta);
        // Only the "con barra" case adds a trailing slash to the folder.
        gImpresion->pPathSistema =
            QLatin1String(c.carpeta) == QLatin1String("con barra") ? carpeta + u'/' : carpeta;
        gImpresion->Destino = 3;  // nothing runs
        r_.Reporte(c.nombre, {}, kOT, Conexion());
        // The file name is set even though the destination makes nothing run.
        EXPECT_EQ(r_.CrystalReport1.ReportFileName, c.archivo);
    }
}

// A folder of blanks counts as no folder: one warning box is shown, and the selection formula,
// formulas, sort fields and preview are all left as they were.
TEST_F(RutinasTest, NoReportFolderPrintsNothingAndTouchesNothing)
{
    r_.CrystalReport1.SelectionFormula = QStringLiteral("antes");
    gImpresion->pPathSistema = QStringLiteral("  ");
    // Answers the one warning box the routine raises.
    boxes_->push(vb::vbOK);
    r_.Reporte(QStringLiteral("prueba"), {QStringLiteral("+{V_MV_CPTE.FECHA}")}, kOT, Conexion(),
               {QStringLiteral("TituloParametro = 'x'")});
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(boxes_->asked()[0].prompt,
              QStringLiteral("Se debe informar la Variable pPathSistema$ del Control DLL_Print"));
    EXPECT_EQ(boxes_->asked()[0].title, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(r_.CrystalReport1.SelectionFormula, QStringLiteral("antes"));
    EXPECT_TRUE(r_.CrystalReport1.Formulas().isEmpty());
    EXPECT_TRUE(r_.CrystalReport1.SortFields().isEmpty());
    EXPECT_TRUE(vistas_.empty());
}

TEST_F(RutinasTest, ScreenPrintShowsThePreviewWithTheFormulasKeptBetweenPrints)
{
    r_.OtrasFormulas({QStringLiteral("Parametros='Pendientes'"), QStringLiteral("Grupo="),
                      QStringLiteral("ESTADOS = 'x'")},
                     5);
    // A sort list with an empty second entry, and the subreport name Rp_CpteIns, which the reset
    // later clears.
    r_.Reporte(QStringLiteral("prueba"), {QStringLiteral("+{V_MV_CPTE.IDCOMPROBANTE}"), QString()}, kOT,
               Conexion(),
               {QStringLiteral("Nombreempresa = 'ACME'"), QStringLiteral("TituloParametro = 'Ordenes'")},
               QStringLiteral("Rp_CpteIns"));
    ASSERT_EQ(vistas_.size(), 1u);
    const ControlReporte& c = r_.CrystalReport1;
    EXPECT_EQ(c.WindowState, 2);
    // Worked example of the kept list: eight entries, with the title formulas at 0 and 1, three
    // empty entries and the three other formulas at 5 to 7.
    EXPECT_EQ(c.Formulas(), QStringList({QStringLiteral("Nombreempresa = 'ACME'"),
                                         QStringLiteral("TituloParametro = 'Ordenes'"), QString(), QString(),
                                         QString(), QStringLiteral("Parametros='Pendientes'"),
                                         QStringLiteral("Grupo="), QStringLiteral("ESTADOS = 'x'")}));
    EXPECT_EQ(c.SortFields(), QStringList({QStringLiteral("+{V_MV_CPTE.IDCOMPROBANTE}"), QString()}));
    // The title formula printed; every work order of the demo is a row.
    const report::Document& doc = *vistas_[0];
    QStringList textos;
    for (const report::Element& e : doc.pages[0].elements) textos << e.text;
    EXPECT_TRUE(textos.contains(QStringLiteral("Ordenes")));
    // A voucher id of the demo work orders, printed by the detail row.
    EXPECT_TRUE(textos.contains(QStringLiteral("000100000001X")));
    // The reset after the print: no subreport, no connection names, one copy.
    EXPECT_TRUE(c.Subreportes().isEmpty());
    EXPECT_TRUE(c.DataSource.isEmpty());
    EXPECT_EQ(c.CopiesToPrinter, 1);

    // Only the second title passed: entry 1 changes, the others stay; the sort keeps position 1.
    r_.Reporte(QStringLiteral("prueba"), {QStringLiteral("-{V_MV_CPTE.FECHA}")}, kOT, QString(),
               {std::nullopt, QStringLiteral("TituloParametro = ''")});
    EXPECT_EQ(c.Formulas().value(0), QStringLiteral("Nombreempresa = 'ACME'"));
    EXPECT_EQ(c.Formulas().value(1), QStringLiteral("TituloParametro = ''"));
    EXPECT_EQ(c.Formulas().value(5), QStringLiteral("Parametros='Pendientes'"));
    EXPECT_EQ(c.SortFields(), QStringList({QStringLiteral("-{V_MV_CPTE.FECHA}"), QString()}));
    EXPECT_EQ(vistas_.size(), 2u);
}

TEST_F(RutinasTest, OtherFormulasFromTheirPositionOn)
{
    const qint16 posicion = 5;
    // The three entries land at 5, 6 and 7, and entry 4 stays empty.
    r_.OtrasFormulas({QStringLiteral("A='1'"), QStringLiteral("B='2'"), QStringLiteral("C='3'")}, posicion);
    EXPECT_EQ(r_.CrystalReport1.Formulas().mid(5),
              QStringList({QStringLiteral("A='1'"), QStringLiteral("B='2'"), QStringLiteral("C='3'")}));
    EXPECT_TRUE(r_.CrystalReport1.Formulas().value(4).isEmpty());
    // Without a position the entry goes to 0.
    r_.OtrasFormulas({QStringLiteral("D='4'")});
    EXPECT_EQ(r_.CrystalReport1.Formulas().value(0), QStringLiteral("D='4'"));
}

TEST_F(RutinasTest, ConnectionNamesWithoutThePassword)
{
    // DataSource is empty after the call, so the connection names set for the print were cleared
    // by the reset.
    gImpresion->Destino = 3;
    r_.Reporte(QStringLiteral("prueba"), {}, kOT, Conexion());
    // The reset has run; the names were set for the print.
    EXPECT_TRUE(r_.CrystalReport1.DataSource.isEmpty());

    // A connection text without ";" fails to be cut: the routine's box; Ignore goes on.
    gImpresion->Destino = ImpresionReportes::DestinoPantalla;
    boxes_->push(vb::vbIgnore);
    // A text with no ";" cannot be cut. The routine shows error 5 with Abort, Retry and Ignore;
    // Ignore goes on to the preview, so exactly one preview exists.
    r_.Reporte(QStringLiteral("prueba"), {}, kOT, QStringLiteral("DSN=DEMO"));
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(
        boxes_->asked()[0].prompt,
        QStringLiteral("Ha ocurrido el siguiente error: 5 Argumento o llamada a procedimiento no válida "
                       "ContErr% = 0"));
    EXPECT_EQ(boxes_->asked()[0].style, vb::vbAbortRetryIgnore | vb::vbCritical);
    EXPECT_EQ(vistas_.size(), 1u);
    // Abort ends the routine before anything prints; a blank text with a subreport fails the same.
    boxes_->clear();
    boxes_->push(vb::vbAbort);
    // A blank connection text together with a subreport raises the same box; Abort stops before
    // any preview.
    r_.Reporte(QStringLiteral("prueba"), {}, kOT, QString(), {}, QStringLiteral("Rp_CpteObs"));
    EXPECT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(vistas_.size(), 1u);
}

TEST_F(RutinasTest, PrinterWithAndWithoutItsDialog)
{
    gImpresion->Destino = ImpresionReportes::DestinoImpresora;
    // Without confirmation the dialog is created but never shown, and the print gets one copy and
    // start page 0.
    gImpresion->Confirmar = false;
    r_.Reporte(QStringLiteral("prueba"), {}, kOT, Conexion());
    ASSERT_EQ(impresos_.size(), 1u);
    EXPECT_EQ(Dialogo().mostrado, 0);
    EXPECT_TRUE(Dialogo().MostrarConfiguracion);
    EXPECT_EQ(impresos_[0].copias, 1);
    EXPECT_EQ(impresos_[0].desde, 0);

    gImpresion->Confirmar = true;
    // With confirmation the dialog is shown once, and its three copies, pages 1 to 1 and printer
    // reach the print.
    r_.Reporte(QStringLiteral("prueba"), {}, kOT, Conexion());
    ASSERT_EQ(impresos_.size(), 2u);
    EXPECT_EQ(Dialogo().mostrado, 1);
    EXPECT_EQ(impresos_[1].copias, 3);
    EXPECT_EQ(impresos_[1].desde, 1);
    EXPECT_EQ(impresos_[1].hasta, 1);
    EXPECT_EQ(impresos_[1].impresora, QStringLiteral("Laser del deposito"));
    EXPECT_EQ(r_.CrystalReport1.CopiesToPrinter, 1);  // back after the print

    // Without the dialog the pages of its last showing print again.
    gImpresion->Confirmar = false;
    // The copies are back to 1, but the start page 1 from the last showing is still on the
    // control.
    r_.Reporte(QStringLiteral("prueba"), {}, kOT, Conexion());
    ASSERT_EQ(impresos_.size(), 3u);
    EXPECT_EQ(impresos_[2].copias, 1);
    EXPECT_EQ(impresos_[2].desde, 1);

    // Cancelled: the message, nothing printed, no reset.
    gImpresion->Confirmar = true;
    // A cancelled dialog brings the message box, no print, and no reset, so DataSource still reads
    // DEMO.
    Dialogo().cancelar = true;
    boxes_->push(vb::vbOK);
    r_.Reporte(QStringLiteral("prueba"), {}, kOT, Conexion());
    EXPECT_EQ(impresos_.size(), 3u);
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(boxes_->asked()[0].prompt, QStringLiteral("El usuario ha cancelado el reporte"));
    EXPECT_EQ(r_.CrystalReport1.DataSource, QStringLiteral("DEMO"));
}

TEST_F(RutinasTest, FailedRunAsksAbortRetryIgnore)
{
    gImpresion->Destino = ImpresionReportes::DestinoPantalla;
    // Retry runs it again, Ignore goes on to the reset.
    boxes_->push(vb::vbRetry);
    boxes_->push(vb::vbIgnore);
    // A report that does not exist fails with error 53. Retry runs it again and asks a second
    // time; Ignore then goes on to the reset, which empties DataSource.
    r_.Reporte(QStringLiteral("no_existe"), {}, kOT, Conexion());
    ASSERT_EQ(boxes_->asked().size(), 2u);
    const QString prompt = boxes_->asked()[0].prompt;
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("Ha ocurrido el siguiente error: 53 ")));
    EXPECT_TRUE(
        prompt.endsWith(QStringLiteral(" Nro Intero: ContErr% = 0\r\n ORIGEN POSIBLE DEL ERROR: \r\n"
                                       " La Impresora no esta en Linea \r\n Falta Crear el Origen de "
                                       "Datos ODBC ")));
    EXPECT_TRUE(r_.CrystalReport1.DataSource.isEmpty());
    // Abort leaves without the reset.
    boxes_->clear();
    // Abort leaves before the reset, so DataSource keeps DEMO and no preview is ever made.
    boxes_->push(vb::vbAbort);
    r_.Reporte(QStringLiteral("no_existe"), {}, kOT, Conexion());
    EXPECT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(r_.CrystalReport1.DataSource, QStringLiteral("DEMO"));
    EXPECT_TRUE(vistas_.empty());
}

TEST_F(RutinasTest, MessagePrintGoesIntoTheNamedFileAndOtherCodesRunNothing)
{
    const QString archivo = dir_.filePath(QStringLiteral("adjunto.RPT"));
    gImpresion->Destino = ImpresionReportes::DestinoArchivo;
    // The document is written to the file named by PrintFileName, which is read back and parsed
    // into pages.
    gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), archivo);
    gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), 7);
    r_.Reporte(QStringLiteral("prueba"), {}, kOT, Conexion());
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    report::Document doc;
    QString error;
    ASSERT_TRUE(report::Document::fromBytes(f.readAll(), &doc, &error)) << error.toStdString();
    EXPECT_FALSE(doc.pages.empty());

    gImpresion->Destino = ImpresionReportes::DestinoCorreo;
    // The mail destination neither previews nor prints, but the reset still clears the subreports.
    r_.Reporte(QStringLiteral("prueba"), {}, kOT, Conexion(), {}, QStringLiteral("Rp_CpteObs"));
    EXPECT_TRUE(vistas_.empty());
    EXPECT_TRUE(impresos_.empty());
    EXPECT_TRUE(r_.CrystalReport1.Subreportes().isEmpty());  // reset
}

}  // namespace
