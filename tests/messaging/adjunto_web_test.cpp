// Attachment upload names, folders and links; the budget link in a message; the disguised id;
// the whole upload against a loopback HTTPS page.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>

#include "core/file_helpers.h"
#include "loopback_https_server.h"
#include "messaging/adjunto_web.h"
#include "messaging_test_support.h"
#include "platform/runtime/settings.h"
#include "support/loopback_server_test.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace core;
using namespace db;
using namespace messaging;

namespace {

// Tests for web uploads of attachments. PlanSubida turns a customer code, host, file, name,
// extension and flags into the upload name, destination folder and link, and it also rewrites the
// name, extension and keep-name flag that it receives by reference. NombreSeguro,
// MezclarIdDocumento, LinkDocumentoWeb, CambiarLinkPresupuesto and crearArchivo are checked one by
// one. UploadTest then runs uploadAdjuntoWeb end to end against a loopback HTTPS server and counts
// only the requests sent after its own setup. The settings overrides are cleared before and after
// each database test so that a host or CA file set in one case cannot leak into the next.
TEST(PlanSubidaTest, NamesFoldersAndLinks)
{
    // The timestamp is built from the server time without zero padding: 2024, 3, 1, 5, 9, 30 gives
    // 2024315930. The year-month folder 202403 comes from the local date instead.
    const QDateTime servidor(QDate(2024, 3, 1), QTime(5, 9, 30));
    const QDate local(2024, 3, 7);
    const struct {
        const char* caso;
        QString archivo, nombre, ext;
        bool mantener, contrato, presupuesto;
        QString subida, destino, nombreFinal, extFinal;
        bool mantenerFinal;
    } casos[] = {
        {"default", "/tmp/a.pdf", "", "pdf", false, false, false, "DOCUMENTO_TMP_2024315930.pdf",
         "/Clientes/C0042/202403/DOCUMENTO_TMP_2024315930.pdf", "DOCUMENTO_TMP", "pdf", false},
        {"dots in the extension", "/tmp/a.pdf", "FC0001", ".p.d.f", false, false, false,
         "FC0001_2024315930.pdf", "/Clientes/C0042/202403/FC0001_2024315930.pdf", "FC0001", "pdf", false},
        {"kept name", "/tmp/a.pdf", "FC0001", "PDF", true, false, false, "FC0001.PDF",
         "/Clientes/C0042/202403/FC0001.PDF", "FC0001", "PDF", true},
        {"contract keeps the name", "/tmp/a.pdf", "CTO 7", "pdf", false, true, false, "CTO 7.pdf",
         "/Clientes/C0042/CONTRATOS/CTO 7.pdf", "CTO 7", "pdf", true},
        {"budget", "/tmp/a.pdf", "PR0009", "PDF", true, false, true, "PR0009.PDF",
         "/Clientes/C0042/PRESUPUESTOS/PR0009.PDF", "PR0009", "PDF", true},
        {"html keeps its own name", "/tmp/Carta.HTML", "X", "pdf", false, false, false, "Carta.HTML",
         "/Clientes/C0042/202403/Carta.HTML", "X", "HTML", false},
        {"style sheet", "/tmp/estilo.css", "X", "pdf", true, false, false, "estilo.css",
         "/Clientes/C0042/202403/estilo.css", "X", "css", true},
        {"no way out of the folder", "/tmp/a.pdf", "../../etc/x", "pdf", true, false, false, "____etc_x.pdf",
         "/Clientes/C0042/202403/____etc_x.pdf", "../../etc/x", "pdf", true},
    };
    for (const auto& c : casos) {
        // These are copies, because PlanSubida writes back into them and every case must start
        // from its own table values.
        QString nombre = c.nombre, ext = c.ext;
        bool mantener = c.mantener;
        const Plan p =
            PlanSubida(QStringLiteral("C0042"), QStringLiteral(" subidas.ejemplo.test "), c.archivo, nombre,
                       ext, mantener, c.contrato, c.presupuesto, servidor, local);
        EXPECT_EQ(p.nombreSubida, c.subida) << c.caso;
        EXPECT_EQ(p.destino, c.destino) << c.caso;
        // The host is trimmed, so " subidas.ejemplo.test " becomes the bare https prefix of the
        // link.
        EXPECT_EQ(p.link, QStringLiteral("https://subidas.ejemplo.test") + c.destino) << c.caso;
        // In the last case the returned name keeps the raw ../../etc/x even though the upload name
        // was made safe.
        EXPECT_EQ(nombre, c.nombreFinal) << c.caso;
        EXPECT_EQ(ext, c.extFinal) << c.caso;
        EXPECT_EQ(mantener, c.mantenerFinal) << c.caso;
    }
}

TEST(PlanSubidaTest, YearMonthFolderFromTheLocalDateAndCodeBlanks)
{
    QString nombre, ext = QStringLiteral("pdf");
    bool mantener = false;
    // The default folder keeps the code as read; the fixed folders trim it.
    Plan p = PlanSubida(QStringLiteral("C1 "), QStringLiteral("h"), QStringLiteral("/tmp/a.pdf"), nombre, ext,
                        mantener, false, false, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)),
                        QDate(2024, 1, 1));
    // The server time of 2023-12-31 23:59:59 supplies the stamp, while the local date of
    // 2024-01-01 supplies the 202401 folder, and the code keeps its trailing space.
    EXPECT_EQ(p.destino, QStringLiteral("/Clientes/C1 /202401/DOCUMENTO_TMP_20231231235959.pdf"));
    // The flag is reset because PlanSubida writes to it, so the second call starts from false.
    mantener = false;
    p = PlanSubida(QStringLiteral("C1 "), QStringLiteral("h"), QStringLiteral("/tmp/a.pdf"), nombre, ext,
                   mantener, true, false, QDateTime(QDate(2023, 12, 31), QTime(0, 0, 0)), QDate(2024, 1, 1));
    // For a contract the code is trimmed to C1 and no stamp is added even though the flag was
    // false. The name is DOCUMENTO_TMP, left over from the first call.
    EXPECT_EQ(p.destino, QStringLiteral("/Clientes/C1/CONTRATOS/DOCUMENTO_TMP.pdf"));
}

TEST(NombreSeguroTest, NoSeparatorsControlsOrParentSteps)
{
    // The slash, backslash, tab and the 0x01 byte each become an underscore, while spaces and dots
    // inside the name stay.
    EXPECT_EQ(NombreSeguro(QStringLiteral("a/b\\c\td\x01.pdf")), QStringLiteral("a_b_c_d_.pdf"));
    EXPECT_EQ(NombreSeguro(QStringLiteral("..")), QStringLiteral("_"));
    EXPECT_EQ(NombreSeguro(QStringLiteral("Factura A 0001.pdf")), QStringLiteral("Factura A 0001.pdf"));
}

TEST(MezclarIdDocumentoTest, ShapeOfTheDisguisedId)
{
    // Only the shape of the result is fixed, so it is checked fifty times, position by position.
    for (int vuelta = 0; vuelta < 50; ++vuelta) {
        const QString id = QStringLiteral("AB7Z");
        const QString r = messaging::modHelpDeskWeb::MezclarIdDocumento(id);
        ASSERT_EQ(r.size(), 12);
        // 1-based positions 1, 5, 9 and 10 hold the id.
        const int posiciones[] = {0, 4, 8, 9};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(r.at(posiciones[i]), id.at(i)) << r.toStdString();
        for (int k = 0; k < 12; ++k) {
            if (k == 0 || k == 4 || k == 8 || k == 9) continue;
            // The eight filler positions always hold digits from 1 to 9, never 0.
            EXPECT_TRUE(r.at(k) >= QLatin1Char('1') && r.at(k) <= QLatin1Char('9')) << r.toStdString();
        }
    }
    // An empty id gives an empty result, with no filler added.
    EXPECT_EQ(messaging::modHelpDeskWeb::MezclarIdDocumento(QString()), QString());
}

class AdjuntoWebDbTest : public messaging_test::MensajeriaDbTest {
protected:
    void SetUp() override
    {
        messaging_test::MensajeriaDbTest::SetUp();
        // Overrides left over from another test would change the upload host seen here.
        platform::ClearSettingOverrides();
    }
    void TearDown() override
    {
        platform::ClearSettingOverrides();
        messaging_test::MensajeriaDbTest::TearDown();
    }
};

TEST_F(AdjuntoWebDbTest, LinkDocumentoWebAndDatabaseNumber)
{
    platform::SetSettingOverride(QStringLiteral("Upload/WebDocumentHost"),
                                 QStringLiteral("docs.ejemplo.test"));
    const QRegularExpression forma(QStringLiteral(
        "^https://docs\\.ejemplo\\.test/ac/budget_file\\?id=0\\d\\d\\d0\\d\\d\\d1&ib=106&idc=15$"));
    const QString l =
        messaging::modHelpDeskWeb::LinkDocumentoWeb(QStringLiteral("001"), QStringLiteral(" 15 "));
    EXPECT_TRUE(forma.match(l).hasMatch()) << l.toStdString();
    // The configured database id is trimmed and replaces the default 106 in the ib parameter.
    setConfig(QStringLiteral("DATABASE_ID_WEB"), QStringLiteral(" 212 "));
    EXPECT_TRUE(messaging::modHelpDeskWeb::LinkDocumentoWeb(QStringLiteral("001"), QStringLiteral("0"))
                    .contains(QStringLiteral("&ib=212&idc=0")));
}

TEST_F(AdjuntoWebDbTest, CambiarLinkPresupuestoReplacesTheEarlierLink)
{
    platform::SetSettingOverride(QStringLiteral("Upload/WebDocumentHost"),
                                 QStringLiteral("docs.ejemplo.test"));
    const QString mensaje = QStringLiteral(
        "Hola\r\n<A HREF='https://viejo/x'> 'LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI' </a>. "
        "Saludos");
    const QString nuevo =
        CambiarLinkPresupuesto(mensaje, QStringLiteral("pr"), QStringLiteral("si"), QStringLiteral("001"), 7);
    // The old anchor and the period after it are cut out, and the text around them is kept. A new
    // lower-case anchor, carrying a freshly disguised id and idc 7, is appended at the end after a
    // CRLF. The lower-case "pr" and "si" still count as a budget with the option on.
    const QRegularExpression forma(
        QStringLiteral("^Hola\\r\\n\\r\\n Saludos\\r\\n<a "
                       "href='https://docs\\.ejemplo\\.test/ac/budget_file\\?id=\\S{9}&ib=106&idc=7'> "
                       "'LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI' </a>\\.$"));
    EXPECT_TRUE(forma.match(nuevo).hasMatch()) << nuevo.toStdString();
    // Other vouchers, or the option off: the message stays.
    EXPECT_EQ(
        CambiarLinkPresupuesto(mensaje, QStringLiteral("FC"), QStringLiteral("SI"), QStringLiteral("001"), 7),
        mensaje);
    // With an empty document host the link feature is off, even for a budget.
    platform::SetSettingOverride(QStringLiteral("Upload/WebDocumentHost"), QString());
    EXPECT_EQ(
        CambiarLinkPresupuesto(mensaje, QStringLiteral("PR"), QStringLiteral("SI"), QStringLiteral("001"), 7),
        mensaje);
    // With the option "NO" the message is returned unchanged.
    EXPECT_EQ(
        CambiarLinkPresupuesto(mensaje, QStringLiteral("PR"), QStringLiteral("NO"), QStringLiteral("001"), 7),
        mensaje);
}

TEST_F(AdjuntoWebDbTest, CrearArchivoAppendsOrStartsAnew)
{
    const QString ruta = programa_.file(QStringLiteral("ComandosI.txt"));
    // Each call appends its text followed by CRLF.
    crearArchivo(ruta, QStringLiteral("uno"));
    crearArchivo(ruta, QStringLiteral("dos"));
    EXPECT_EQ(testing_support::ReadFile(ruta), QByteArray("uno\r\ndos\r\n"));
    // The third argument starts the file anew, and ñ is written as the single byte 0xF1.
    crearArchivo(ruta, QStringLiteral("a\u00F1o"), true);
    EXPECT_EQ(testing_support::ReadFile(ruta), QByteArray("a\xF1o\r\n"));
    // A path inside a missing folder is only expected not to abort the test; nothing is checked
    // afterwards.
    crearArchivo(programa_.file(QStringLiteral("no/existe/x.txt")), QStringLiteral("nada"));  // passed over
}

// The whole upload against the loopback page.
class UploadTest : public LoopbackServerTest<LoopbackHttpsServer, AdjuntoWebDbTest> {
protected:
    void SetUp() override
    {
        LoopbackServerTest::SetUp();
        // If the base setup could not start the server, nothing below can run.
        if (HasFatalFailure()) return;
        openStatistics();
        // This configured customer code gives the /Clientes/C0042 folder in the destination.
        exec(QStringLiteral(
                 "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'FTP_CODIGOCTA', "
                 "'C0042')"),
             *gDBEstadisticas);
        // The upload host and its CA file point at the loopback server, so the real request goes
        // there.
        platform::SetSettingOverride(QStringLiteral("Upload/Host"), server_->host());
        platform::SetSettingOverride(QStringLiteral("Upload/CaFile"), server_->caFile());
        // The upload needs this client file in the program folder, and one case removes it to show
        // what happens without it.
        testing_support::WriteFile(programa_.file(QStringLiteral("dazad.exe")), QByteArray("cliente"));
        archivo_ = testing_support::WriteFile(dir_.filePath(QStringLiteral("resumen.pdf")),
                                              QByteArray("%PDF-1.4 datos"));
        // Requests made during setup are skipped, so nuevas() returns only this test's requests.
        antes_ = server_->peticiones().size();
    }
    QList<LoopbackHttpsServer::Peticion> nuevas() const { return server_->peticiones().mid(antes_); }
    QStringList prompts() const
    {
        QStringList l;
        for (const auto& r : boxes_->asked()) l << r.prompt;
        return l;
    }

    QString archivo_;
    qsizetype antes_ = 0;
};

TEST_F(UploadTest, PublishesTheFileAndLeavesItsLink)
{
    QString link = QStringLiteral("anterior");
    // The last argument keeps the name, which gives FC0001.PDF without a stamp. An empty return
    // means success, and link is overwritten with the published address.
    EXPECT_EQ(uploadAdjuntoWeb(archivo_, link, false, QStringLiteral("FC0001"), QStringLiteral("PDF"), true),
              QString());
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    // The year-month folder depends on today's local date, so the expected value is computed the
    // same way.
    const QString carpeta = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    EXPECT_EQ(link, QStringLiteral("https://") + server_->host() + QStringLiteral("/Clientes/C0042/") +
                        carpeta + QStringLiteral("/FC0001.PDF"));
    const auto p = nuevas();
    ASSERT_EQ(p.size(), 1);
    // The destination goes in the query string with its slashes percent-encoded as %2F.
    EXPECT_EQ(p[0].ruta, QStringLiteral("/uploadvb6.aspx?ruta_destino=%2FClientes%2FC0042%2F") + carpeta +
                             QStringLiteral("%2FFC0001.PDF"));
    EXPECT_TRUE(p[0].cuerpo.contains("filename=\"FC0001.PDF\"\r\n"));
    EXPECT_TRUE(p[0].cuerpo.contains("%PDF-1.4 datos"));
    // The command file names the upload; no copy stays anywhere, the program folder gets none.
    EXPECT_EQ(testing_support::ReadFile(programa_.file(QStringLiteral("ComandosI.txt"))),
              QByteArray("FC0001.PDF\r\n"));
    EXPECT_FALSE(QFile::exists(programa_.file(QStringLiteral("FC0001.PDF"))));
    EXPECT_FALSE(QFile::exists(CarpetaTemporalPrivada() + QStringLiteral("/FC0001.PDF")));
    EXPECT_TRUE(QFile::exists(archivo_));
}

TEST_F(UploadTest, FailedUploadIsToldAndLeavesItsErrorTextNoLink)
{
    // The added path makes the loopback server answer with status 500.
    platform::SetSettingOverride(QStringLiteral("Upload/Host"),
                                 server_->host() + QStringLiteral("/falla500"));
    QString link = QStringLiteral("anterior");
    uploadAdjuntoWeb(archivo_, link, false, QStringLiteral("FC0001"), QStringLiteral("PDF"), true);
    // On failure the link holds the error prefix followed by the upload name, and the earlier
    // value "anterior" is gone.
    EXPECT_EQ(link, kPrefijoErrorSubida + QStringLiteral("FC0001.PDF"));
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts()[0].startsWith(QStringLiteral("Error en la subida: 500 - ")))
        << prompts()[0].toStdString();
    // LinkPublicable turns such an error text into an empty string, so it is never published as a
    // link.
    EXPECT_EQ(LinkPublicable(link), QString());
}

TEST_F(UploadTest, MissingPrerequisitesUploadNothingAndKeepTheLink)
{
    const struct {
        const char* caso;
        std::function<void()> preparar;
        QString aviso;
    } casos[] = {
        {"no customer code",
         [this] {
             // A code made only of blanks counts as no code at all.
             exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '  ' WHERE CLAVE = 'FTP_CODIGOCTA'"),
                  *gDBEstadisticas);
         },
         QStringLiteral("Debe configurar el codigo de cliente!\r\nComuniquese con Zelt Net Plus.")},
        {"no upload host", [] { platform::SetSettingOverride(QStringLiteral("Upload/Host"), QString()); },
         kNoConfigurado},
        {"no FTP client", [this] { QFile::remove(programa_.file(QStringLiteral("dazad.exe"))); },
         QStringLiteral("No se encuentra el cliente FTP DaZAD, comuniquelo a su proveedor de sistemas.")},
    };
    for (const auto& c : casos) {
        // All three prerequisites are restored before each case, so each case lacks only the one
        // its preparar removes.
        exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'C0042' WHERE CLAVE = 'FTP_CODIGOCTA'"),
             *gDBEstadisticas);
        platform::SetSettingOverride(QStringLiteral("Upload/Host"), server_->host());
        testing_support::WriteFile(programa_.file(QStringLiteral("dazad.exe")), QByteArray("cliente"));
        c.preparar();
        // Silent mode drops the warning, but still uploads nothing and leaves the link untouched.
        for (const bool silencioso : {false, true}) {
            boxes_->clear();
            QString link = QStringLiteral("anterior");
            uploadAdjuntoWeb(archivo_, link, silencioso);
            EXPECT_EQ(link, QStringLiteral("anterior")) << c.caso;
            EXPECT_EQ(prompts(), silencioso ? QStringList() : QStringList{c.aviso}) << c.caso;
            EXPECT_TRUE(nuevas().isEmpty()) << c.caso;
        }
    }
}

}  // namespace
