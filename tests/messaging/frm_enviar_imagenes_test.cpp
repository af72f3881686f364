// The message form's pictures on the offscreen platform: a pasted picture becomes a thumbnail
// whose link goes into the WhatsApp text, the viewer opens, the lookups fill the boxes.

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "loopback_https_server.h"
#include "messaging/adjunto_web.h"
#include "messaging/widgets/frm_enviar.h"
#include "messaging/widgets/frm_img_new.h"
#include "messaging_test_support.h"
#include "platform/report/impresion_qt.h"
#include "platform/runtime/settings.h"
#include "support/loopback_server_test.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace db;
using namespace messaging;
using namespace platform;

using messaging_test::MensajeriaDbTest;

namespace {

// Fixture joining the loopback HTTPS server with the messaging database. Uploads from the form
// reach that server, and antes_ marks how many requests it had already seen. Each test therefore
// reads only its own requests through peticiones().mid(antes_).
class FrmEnviarImagenesTest : public LoopbackServerTest<LoopbackHttpsServer, MensajeriaDbTest> {
protected:
    void SetUp() override
    {
        LoopbackServerTest::SetUp();
        // The steps below use server_ and the database, so a fatal failure in the base SetUp ends
        // this one at once.
        if (HasFatalFailure()) return;
        gFrmEnviar.Release();
        // An empty function clears the query hook that LookupsFillParaAndThePhone installs, so its
        // scripted answers never reach another test.
        FrmEnviar::SetConsulta({});
        platform::ClearSettingOverrides();
        openStatistics();
        // The account code C0042 stored here is the one every upload path and link below is
        // checked against (/Clientes/C0042/...).
        exec(QStringLiteral(
                 "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'FTP_CODIGOCTA', "
                 "'C0042')"),
             *gDBEstadisticas);
        // Uploads go to the loopback server, and its CA file is given so the HTTPS connection can
        // be verified.
        platform::SetSettingOverride(QStringLiteral("Upload/Host"), server_->host());
        platform::SetSettingOverride(QStringLiteral("Upload/CaFile"), server_->caFile());
        testing_support::WriteFile(programa_.file(QStringLiteral("dazad.exe")), QByteArray("cliente"));
        // This is taken after all setup, so setup traffic is not counted by the tests.
        antes_ = server_->peticiones().size();
    }
    void TearDown() override
    {
        // The form is released before deferred deletes are flushed, so widgets it scheduled with
        // deleteLater are destroyed while the database is still open.
        gFrmEnviar.Release();
        FrmEnviar::SetConsulta({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // This drops per-test overrides such as the failing /falla500 host, which would otherwise
        // send later uploads to the error path.
        platform::ClearSettingOverrides();
        MensajeriaDbTest::TearDown();
    }
    FrmEnviar& form() { return gFrmEnviar.get(); }
    // These are the texts of the message boxes recorded by boxes_ since it was last cleared.
    QStringList prompts() { return core_test::Prompts(*boxes_); }
    // Prepares the form the picture tests need: an account and text in slot 2, shown non-modally
    // and exposed, then Image1_Click. After that the tests paste pictures and read the WhatsApp
    // message box. Returns the form's window.
    QDialog* aWhatsapp()
    {
        form().Cuenta = QStringLiteral("000123");
        form().setTexto(2, QStringLiteral("Saldo de cuenta"));
        form().Mostrar(false);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form().Ventana()));
        form().Image1_Click();
        return form().Ventana();
    }
    // The budget's report files beside the program (as the build leaves them), the company's
    // budget-link settings and the print component over the test database.
    void PrepararImpresionPresupuestos()
    {
        // QFile::copy does not overwrite an existing destination, so a report file already in the
        // program folder is kept as it is.
        for (const char* f : {"PR.RPT", "OT.RPT", "FC.RPT"})
            QFile::copy(QStringLiteral(SALDOS_SOURCE_DIR "/reports/") + QLatin1String(f),
                        programa_.file(QString::fromLatin1(f)));
        setConfig(QStringLiteral("GeneralinkPrespuesto"), QStringLiteral("SI"));
        setConfig(QStringLiteral("CONDIVAEMPRESA"), QStringLiteral("1"));
        platform::SetSettingOverride(QStringLiteral("Upload/WebDocumentHost"),
                                     QStringLiteral("docs.ejemplo.test"));
        // The print component gets a provider that returns the test database's connection, so
        // budgets are read from the rows each test inserts.
        report::InstalarImpresion([] { return &gDB->Cnn(); });
        // The trailing slash lets report file names be appended directly to the program folder
        // path.
        gImpresion->pPathSistema = programa_.path() + u'/';
    }
    // Undoes PrepararImpresionPresupuestos by releasing the instance and clearing the factory and
    // the connection provider. This keeps a later test from reusing a print component bound to
    // this test's database.
    static void LiberarImpresion()
    {
        gImpresion.Release();
        gImpresion.setFactory({});
        report::SetConnectionProvider({});
    }
    // Puts a solid blue w by h picture on the clipboard; its size controls the thumbnail scaling
    // the tests check.
    static void Portapapeles(int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QGuiApplication::clipboard()->setImage(img);
    }
    QPushButton* boton(const char* nombre)
    {
        return form().Ventana()->findChild<QPushButton*>(QLatin1String(nombre));
    }

    qsizetype antes_ = 0;
};

TEST_F(FrmEnviarImagenesTest, PastedPictureBecomesAnUploadedThumbnailAndALinkLine)
{
    aWhatsapp();
    const QString antes = form().txtMensajeWhatsapp()->toPlainText();
    // A 2200 x 950 picture fitted into 1100 x 950 scales by min(1100/2200, 950/950) = 0.5, giving
    // the 1100 x 475 checked below.
    Portapapeles(2200, 950);
    QTest::mouseClick(boton("cmdPegar"), Qt::LeftButton);
    // The streamed text lists any unexpected prompts, joined by '|', when the check fails.
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();

    // The thumbnail: fitted into 1100 x 950, a bitmap in IMAGENES/thumbs5, named by the full
    // server date and time.
    const QString ruta = form().Texto(QStringLiteral("RutaImagen"));
    EXPECT_TRUE(ruta.startsWith(programa_.path() + QStringLiteral("/IMAGENES/thumbs5/")))
        << ruta.toStdString();
    const QString id = QFileInfo(ruta).completeBaseName();
    // Fourteen digits, the date and time stamp the file is named by.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{14}$")).match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(QImageReader(ruta).size(), QSize(1100, 475));
    EXPECT_EQ(QImageReader(ruta).format(), QByteArray("bmp"));
    // The taken picture's copy stays; the temporary file is gone once uploaded.
    EXPECT_TRUE(QFile::exists(programa_.file(QStringLiteral("IMAGENES/")) + id + QStringLiteral(".jpg")));
    EXPECT_FALSE(
        QFile::exists(programa_.file(QStringLiteral("IMAGENES/TMP_")) + id + QStringLiteral(".jpg")));

    const auto p = server_->peticiones().mid(antes_);
    // Exactly one upload for one paste. Its multipart body carries the bitmap, whose data starts
    // with the BMP signature "BM".
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].cuerpo.contains("Content-Type: application/octet-stream\r\n\r\nBM"));
    // %2F is an encoded '/', so the destination name begins with DOCUMENTO_IMAGEN_.
    EXPECT_TRUE(p[0].ruta.contains(QStringLiteral("%2FDOCUMENTO_IMAGEN_"))) << p[0].ruta.toStdString();
    const QString link = form().LinkAdjunto();
    EXPECT_TRUE(
        link.startsWith(QStringLiteral("https://") + server_->host() + QStringLiteral("/Clientes/C0042/")));
    // The link is appended on a new line after the text that was already there, leaving that text
    // unchanged.
    EXPECT_EQ(form().txtMensajeWhatsapp()->toPlainText(),
              antes + QStringLiteral("\nLink del documento : ") + link);
    // The waiting frame is hidden again once the upload finishes.
    EXPECT_TRUE(form().frmEspera()->isHidden());

    // A second paste in the same second keeps the first picture: a counter tells them apart.
    QTest::mouseClick(boton("cmdPegar"), Qt::LeftButton);
    const QString segunda = form().Texto(QStringLiteral("RutaImagen"));
    // The second paste has a different path while the first file still exists, and each paste
    // appended its own link line.
    EXPECT_NE(segunda, ruta);
    EXPECT_TRUE(QFile::exists(ruta));
    EXPECT_EQ(form().txtMensajeWhatsapp()->toPlainText().count(QStringLiteral("Link del documento : ")), 2);
}

TEST_F(FrmEnviarImagenesTest, TextInTheClipboardOrAFailedUploadAddsNothing)
{
    aWhatsapp();
    const QString antes = form().txtMensajeWhatsapp()->toPlainText();
    QGuiApplication::clipboard()->setText(QStringLiteral("solo texto"));
    form().cmdPegar_Click();
    // A clipboard holding only text gives the invalid-picture prompt and changes nothing else.
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Imagen no v\u00E1lida")});
    EXPECT_EQ(form().txtMensajeWhatsapp()->toPlainText(), antes);
    EXPECT_TRUE(form().frmEspera()->isHidden());

    // Clearing boxes_ here means the next checks count only the upload failure.
    boxes_->clear();
    // The /falla500 path makes the loopback server answer 500, which the prompt reports. The
    // message is left without a link and without the upload-error prefix.
    platform::SetSettingOverride(QStringLiteral("Upload/Host"),
                                 server_->host() + QStringLiteral("/falla500"));
    Portapapeles(300, 200);
    form().cmdPegar_Click();
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts()[0].startsWith(QStringLiteral("Error en la subida: 500")))
        << prompts()[0].toStdString();
    EXPECT_EQ(form().txtMensajeWhatsapp()->toPlainText(), antes);
    EXPECT_FALSE(form().txtMensajeWhatsapp()->toPlainText().contains(kPrefijoErrorSubida));
}

TEST_F(FrmEnviarImagenesTest, DoubleClickOpensTheViewerOnThePicture)
{
    aWhatsapp();
    Portapapeles(400, 300);
    form().cmdPegar_Click();
    const QString ruta = form().Texto(QStringLiteral("RutaImagen"));
    QString visto;
    QSize tamano;
    // The zero timer is queued before the double-click, so it runs inside the viewer's modal loop.
    // There it reads the picture path and image size, then rejects the viewer so mouseDClick
    // returns. With no viewer open it does nothing, and the empty visto fails the check.
    QTimer::singleShot(0, [&] {
        auto* visor = qobject_cast<FrmImgNew*>(QApplication::activeModalWidget());
        if (!visor) return;
        visto = visor->pImagen;
        tamano = visor->Image1().size();
        visor->reject();
    });
    QLabel* imglogo = form().Ventana()->findChild<QLabel*>(QStringLiteral("imglogo"));
    ASSERT_NE(imglogo, nullptr);
    QTest::mouseDClick(imglogo, Qt::LeftButton);
    EXPECT_EQ(visto, ruta);
    EXPECT_EQ(tamano, QSize(400, 300));
    // Without a picture the viewer does not open.
    form().setTexto(QStringLiteral("RutaImagen"), QString());
    form().cmdAbrirImg_Click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FrmEnviarImagenesTest, LookupsFillParaAndThePhone)
{
    QStringList sqls;
    // The answers are taken in call order. The three address lookups get three, one and zero
    // addresses, giving a ';'-joined list, a single address and an empty box. The three contact
    // lookups get a row whose second value is a phone, a row of blanks, and no choice at all.
    QList<std::optional<QStringList>> respuestas = {
        QStringList{QStringLiteral("uno@x.example"), QStringLiteral("dos@x.example"),
                    QStringLiteral("tres@x.example")},
        QStringList{QStringLiteral("uno@x.example")},
        QStringList{},
        QStringList{QString(), QStringLiteral("0341-4440000")},
        QStringList{QStringLiteral(" "), QStringLiteral("")},
        std::nullopt,
    };
    FrmEnviar::SetConsulta([&](const QString& sql, const QStringList&, bool) {
        sqls << sql;
        return respuestas.takeFirst();
    });
    // The apostrophe in the account shows up doubled in the SQL text checked at the end ('00''7').
    form().Cuenta = QStringLiteral("00'7");
    form().CmdConsultar_Click();
    // The picked addresses themselves, never a caption in their place.
    EXPECT_EQ(form().Texto(1), QStringLiteral("uno@x.example;dos@x.example;tres@x.example"));
    form().CmdConsultar_Click();
    EXPECT_EQ(form().Texto(1), QStringLiteral("uno@x.example"));
    form().CmdConsultar_Click();
    EXPECT_EQ(form().Texto(1), QString());

    form().cmdConsultarContacto_Click();
    EXPECT_EQ(form().txtParaWhatsapp()->text(), QStringLiteral("0341-4440000"));
    form().cmdConsultarContacto_Click();
    EXPECT_EQ(form().txtParaWhatsapp()->text(), QString());
    form().txtParaWhatsapp()->setText(QStringLiteral("123"));
    // With no choice made, the box is emptied, so the "123" typed before it does not remain.
    form().cmdConsultarContacto_Click();  // left without a choice
    EXPECT_EQ(form().txtParaWhatsapp()->text(), QString());
    // Index 3 is the fourth query, the first contact lookup. value() yields an empty string if
    // fewer queries ran, so the check fails instead of crashing.
    EXPECT_EQ(sqls.value(3),
              QStringLiteral("select nombre_y_apellido,celular,telefono From vt_ma_cuentas_contactos "
                             "where cuenta='00''7' order by nombre_y_apellido "));
}

TEST_F(FrmEnviarImagenesTest, BudgetLinkPublishedRecordedAndMadeTheMessage)
{
    // The helper stores 'SI' while this test stores 'si'. For the link expectations below to hold,
    // the setting must be read without regard to case.
    setConfig(QStringLiteral("GeneralinkPrespuesto"), QStringLiteral("si"));
    platform::SetSettingOverride(QStringLiteral("Upload/WebDocumentHost"),
                                 QStringLiteral("docs.ejemplo.test"));
    form().TC = QStringLiteral("PR");
    // The surrounding spaces are trimmed: the upload path and the recorded row use PR0009.
    form().IdComprobante = QStringLiteral(" PR0009 ");
    form().Cuenta = QStringLiteral("00'7");
    form().setTexto(3, QStringLiteral("Texto previo"));
    // The whole body must be exactly one anchor with a 12-character id, so any earlier text such
    // as "Texto previo" is replaced.
    const QRegularExpression forma(
        QStringLiteral("^<a href='https://docs\\.ejemplo\\.test/ac/budget_file\\?id=\\S{12}&ib=106&idc=0'> "
                       "'LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI' </a>\\.$"));
    // Two runs show that the call can be repeated. Each run writes fresh files and uploads once,
    // so two requests are counted.
    for (int vez = 0; vez < 2; ++vez) {
        QString suc = QStringLiteral("0001"), nro = QStringLiteral("00000009"), letra = QStringLiteral("X");
        QString archivo =
            testing_support::WriteFile(programa_.file(QStringLiteral("p.htm")), "<html></html>");
        QString adjunto =
            testing_support::WriteFile(programa_.file(QStringLiteral("p1.pdf")), "%PDF presupuesto");
        form().ObtenerLink(suc, nro, letra, false, archivo, adjunto);
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(forma.match(form().Texto(3)).hasMatch()) << form().Texto(3).toStdString();
        EXPECT_EQ(form().txtAttach()->text(), adjunto);
        EXPECT_TRUE(form().MostrarAntes);
        // The HTML file is deleted after use, while the PDF stays as the form's attachment.
        EXPECT_FALSE(QFile::exists(archivo));
    }
    const auto p = server_->peticiones().mid(antes_);
    ASSERT_EQ(p.size(), 2);
    // Decoded, the destination is /Clientes/C0042/PRESUPUESTOS/PR0009.PDF.
    EXPECT_EQ(p[0].ruta,
              QStringLiteral("/uploadvb6.aspx?ruta_destino=%2FClientes%2FC0042%2FPRESUPUESTOS%2FPR0009.PDF"));
    EXPECT_EQ(
        rows(QStringLiteral("select CUENTA, RUTA_ARCHIVO, OBSERVACIONES, EsPresupuesto, NroPresupuesto from "
                            "MA_CUENTAS_ARCHIVOS_RELACIONADOS")),
        QStringLiteral("00'7|PR0009.PDF|PR0009.PDF|true|PR0009"));

    // The recipient's change replaces the link by a fresh one.
    form().setTexto(3, QStringLiteral("Hola ") + form().Texto(3) + QStringLiteral(" chau"));
    // This overload replaces the existing anchor: the old one is taken out of "Hola ... chau" and
    // one fresh anchor is added on a new line.
    form().ObtenerLink(true);
    const QString m = form().Texto(3);
    // (The body box keeps line feeds only.)
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Hola \r?\n chau\r?\n<a href='https://docs\\.ejemplo\\.test/"))
            .match(m)
            .hasMatch())
        << m.toStdString();
    EXPECT_EQ(m.count(QStringLiteral("<a href='")), 1);
}

TEST_F(FrmEnviarImagenesTest, BudgetPrintedWhenTheCallerHasNoDocument)
{
    // This is a minimal budget: its type, a header and one line. The id 000100000009X is the suc
    // 0001, the nro 00000009 and the letra X joined together.
    exec(
        QStringLiteral("INSERT INTO TA_CPTE (CODIGO, DESCRIPCION, SISTEMA, DEBEHABER) VALUES "
                       "('PR', 'PRESUPUESTO', 'VENTAS', '')"));
    exec(
        QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, NOMBRE, FECHA, IMPORTE) VALUES "
                       "('PR', '000100000009X', 'Cliente Presupuestado', '2025-06-30 00:00:00', 1500)"));
    exec(QStringLiteral(
        "INSERT INTO MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, IdUnidad, CANTIDAD, "
        "IMPORTE, TOTAL) VALUES ('PR', '000100000009X', 'A1', 'Pintura latex 20 l', 'UN', 2, 750, "
        "1500)"));
    PrepararImpresionPresupuestos();
    form().TC = QStringLiteral("PR");
    form().IdComprobante = QStringLiteral("000100000009X");
    form().Cuenta = QStringLiteral("C1");
    QString suc = QStringLiteral("0001"), nro = QStringLiteral("00000009"), letra = QStringLiteral("X");
    // Both paths start empty, so the form must print the budget itself and fill them in.
    QString archivo, adjunto;
    form().ObtenerLink(suc, nro, letra, false, archivo, adjunto);
    // Printing is released right after the call, before the checks, so a failed assertion cannot
    // leave the component installed.
    LiberarImpresion();

    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    // The HTML rendering was made in the send folder and deleted at the end; the attachment is
    // the budget's PDF, published and made the message's link.
    EXPECT_TRUE(archivo.endsWith(QStringLiteral("/C1.htm"))) << archivo.toStdString();
    EXPECT_TRUE(archivo.contains(QStringLiteral("/E-MAILS/ENVIOS/")));
    EXPECT_FALSE(QFile::exists(archivo));
    EXPECT_TRUE(adjunto.endsWith(QStringLiteral("/C11.PDF"))) << adjunto.toStdString();
    QProcess texto;
    // pdftotext writes the PDF's text to standard output ("-"). If it does not run, the output is
    // empty and the content checks fail.
    texto.start(QStringLiteral("pdftotext"), {adjunto, QStringLiteral("-")});
    texto.waitForFinished(30000);
    const QString pdf = QString::fromUtf8(texto.readAllStandardOutput()).simplified();
    EXPECT_TRUE(pdf.contains(QStringLiteral("PRESUPUESTO"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Pintura latex 20 l")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Cliente Presupuestado")));
    EXPECT_EQ(form().txtAttach()->text(), adjunto);
    EXPECT_TRUE(
        form().Texto(3).contains(QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI")));
    const auto p = server_->peticiones().mid(antes_);
    ASSERT_EQ(p.size(), 1);
    // The upload is named by the IdComprobante, 000100000009X, not by the local file name.
    EXPECT_EQ(p[0].ruta,
              QStringLiteral(
                  "/uploadvb6.aspx?ruta_destino=%2FClientes%2FC0042%2FPRESUPUESTOS%2F000100000009X.PDF"));
}

// A budget that is not there prints nothing: the link is not published, the message keeps its
// text, and the box says which budget (it used to publish an empty budget form).
TEST_F(FrmEnviarImagenesTest, ABudgetThatIsNotThereIsNeitherPrintedNorPublished)
{
    // Only an order note (NP) has header 000100000009X, so a PR lookup by that number finds
    // nothing, just like the absent 99999999.
    exec(
        QStringLiteral("INSERT INTO TA_CPTE (CODIGO, DESCRIPCION, SISTEMA, DEBEHABER) VALUES "
                       "('PR', 'PRESUPUESTO', 'VENTAS', ''), ('NP', 'NOTA DE PEDIDO', 'VENTAS', '')"));
    exec(
        QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, NOMBRE, FECHA, IMPORTE) VALUES "
                       "('NP', '000100000009X', 'Cliente del pedido', '2025-06-30 00:00:00', 1500)"));
    PrepararImpresionPresupuestos();
    const struct {
        const char* caso;
        const char *suc, *nro, *letra;
    } casos[] = {
        {"no budget of that number", "0001", "99999999", "X"},
        {"an order note's number", "0001", "00000009", "X"},
    };
    for (const auto& c : casos) {
        // Each failure message names the case it came from.
        SCOPED_TRACE(c.caso);
        QString suc = QLatin1String(c.suc), nro = QLatin1String(c.nro), letra = QLatin1String(c.letra);
        form().TC = QStringLiteral("PR");
        form().IdComprobante = suc + nro + letra;
        form().Cuenta = QStringLiteral("C1");
        form().setTexto(3, QStringLiteral("Texto previo"));
        QString archivo, adjunto;
        form().ObtenerLink(suc, nro, letra, false, archivo, adjunto);
        // The single prompt must name the type PR and the joined number. No file may be left
        // behind, no request sent and the message text kept.
        ASSERT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(
            prompts()[0].contains(QStringLiteral("No se encontró el comprobante PR ") + suc + nro + letra))
            << prompts()[0].toStdString();
        EXPECT_FALSE(QFile::exists(archivo));
        EXPECT_TRUE(adjunto.isEmpty() || !QFile::exists(adjunto)) << adjunto.toStdString();
        EXPECT_EQ(form().Texto(3), QStringLiteral("Texto previo"));
        EXPECT_TRUE(server_->peticiones().mid(antes_).isEmpty());
        // Clearing the prompts after each case lets the next case count its own.
        boxes_->clear();
    }
    LiberarImpresion();
    // No related-file row was recorded for either missing budget.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from MA_CUENTAS_ARCHIVOS_RELACIONADOS")),
              QStringLiteral("0"));
}

TEST_F(FrmEnviarImagenesTest, BudgetThatCannotBeUploadedLeavesTheMessage)
{
    form().TC = QStringLiteral("PR");
    form().IdComprobante = QStringLiteral("PR0010");
    form().Cuenta = QStringLiteral("001");
    form().setTexto(3, QStringLiteral("Texto previo"));
    // Empty suc, nro and letra with ready-made files exercise only the publishing step.
    QString suc, nro, letra;
    QString archivo = testing_support::WriteFile(programa_.file(QStringLiteral("p.htm")), "<html></html>");
    QString adjunto =
        testing_support::WriteFile(programa_.file(QStringLiteral("p1.pdf")), "%PDF presupuesto");
    // No web document service: said, nothing uploaded.
    form().ObtenerLink(suc, nro, letra, false, archivo, adjunto);
    // Without Upload/WebDocumentHost, the form shows kNoConfigurado and sends no request.
    EXPECT_EQ(prompts(), QStringList{kNoConfigurado});
    EXPECT_TRUE(server_->peticiones().mid(antes_).isEmpty());
    boxes_->clear();
    platform::SetSettingOverride(QStringLiteral("Upload/WebDocumentHost"),
                                 QStringLiteral("docs.ejemplo.test"));
    // With the document host set but uploads answering 500, the message text is kept and no row is
    // recorded.
    platform::SetSettingOverride(QStringLiteral("Upload/Host"),
                                 server_->host() + QStringLiteral("/falla500"));
    form().ObtenerLink(suc, nro, letra, false, archivo, adjunto);
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts()[0].startsWith(QStringLiteral("Error en la subida: 500")));
    EXPECT_EQ(form().Texto(3), QStringLiteral("Texto previo"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from MA_CUENTAS_ARCHIVOS_RELACIONADOS")),
              QStringLiteral("0"));
}

TEST_F(FrmEnviarImagenesTest, PickedPictureShownThumbnailedAndLinkedOrNothingWhenCancelled)
{
    aWhatsapp();
    const QString antes = form().txtMensajeWhatsapp()->toPlainText();
    // The picked picture lives outside the program folder and is removed when fuera goes out of
    // scope.
    QTemporaryDir fuera;
    // A 500 x 2000 picture scales by min(1100/500, 950/2000) = 0.475, giving 237.5 x 950, which
    // becomes the 238 x 950 checked below.
    QImage img(500, 2000, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString elegida = fuera.filePath(QStringLiteral("mi foto.png"));
    ASSERT_TRUE(img.save(elegida));
    // CmdBuscar_Click blocks in the file dialog, so this schedules a zero timer first. The timer
    // finds the modal QFileDialog, rejects it for an empty path, or selects the file and calls
    // accept through the meta-object system.
    const auto elegir = [](const QString& ruta) {
        QTimer::singleShot(0, [ruta] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            if (ruta.isEmpty()) {
                d->reject();
                return;
            }
            d->selectFile(ruta);
            QMetaObject::invokeMethod(d, "accept");
        });
    };
    elegir(QString());
    form().CmdBuscar_Click();
    // Cancelling leaves no picture, no new text and no upload.
    EXPECT_EQ(form().Texto(QStringLiteral("RutaImagen")), QString());
    EXPECT_EQ(form().txtMensajeWhatsapp()->toPlainText(), antes);
    EXPECT_TRUE(server_->peticiones().mid(antes_).isEmpty());

    elegir(elegida);
    form().CmdBuscar_Click();
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    const QString ruta = form().Texto(QStringLiteral("RutaImagen"));
    EXPECT_TRUE(ruta.startsWith(programa_.path() + QStringLiteral("/IMAGENES/thumbs5/")))
        << ruta.toStdString();
    EXPECT_EQ(QImageReader(ruta).size(), QSize(238, 950));
    // The form keeps the full 500 x 2000 picture while the thumbnail file is scaled. The tooltip
    // shows the picked path, space included.
    EXPECT_EQ(form().ImagenLogo().size(), QSize(500, 2000));
    QLabel* imglogo = form().Ventana()->findChild<QLabel*>(QStringLiteral("imglogo"));
    EXPECT_EQ(imglogo->toolTip(), elegida);
    EXPECT_EQ(server_->peticiones().mid(antes_).size(), 1);
    EXPECT_EQ(form().txtMensajeWhatsapp()->toPlainText(),
              antes + QStringLiteral("\nLink del documento : ") + form().LinkAdjunto());
}

}  // namespace
