// The automatic mailing of a voucher: the file names and formats of its attachments, the demo
// vouchers printed into them with the program's report files (read back with pdftotext), the
// rule of each type, and the message sent to a real SMTP server on loopback (TLS verified) with
// its send-log row, without a window and through the message form.

#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>

#include "core/config_store.h"
#include "db/db_dll.h"
#include "messaging/carpeta_envios.h"
#include "messaging/envio_comprobante.h"
#include "messaging/envio_globals.h"
#include "messaging/widgets/frm_enviar.h"
#include "platform/report/impresion_qt.h"
#include "platform/report/report_output.h"
#include "platform/runtime/settings.h"
#include "platform/suite/info_equipo.h"
#include "support/demo_db_test.h"
#include "support/loopback_smtp_server.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace core;
using namespace messaging;
using namespace platform;

namespace {

// FormatoAdjuntoDe maps the trimmed saved format and the previous print code to an extension, a
// print code and whether to export to PDF. An empty or any-case "PDF" value prints as RPT with
// code 7 and exports, keeping the spelling as written for the PDF extension. Known formats map to
// fixed codes: HTML/htm 22, RTF 15, xls 25. An unknown one such as "DOC" keeps the previous code.
TEST(ArchivosComprobante, FormatTableAndFileNames)
{
    const struct {
        const char* guardado;  // "eMail_formatoadjunto"
        int anterior;          // the code a previous print left
        const char* extension;
        int tipo;
        bool pdf;
        const char* extensionPdf;
    } formatos[] = {
        {"", 0, "RPT", 7, true, "PDF"},       {"  ", 0, "RPT", 7, true, "PDF"},
        {"pdf", 0, "RPT", 7, true, "pdf"},    {" PDF ", 15, "RPT", 7, true, "PDF"},
        {"RPT", 0, "RPT", 7, false, "RPT"},   {"HTML", 0, "HTML", 22, false, "HTML"},
        {"htm", 0, "htm", 22, false, "htm"},  {"RTF", 0, "RTF", 15, false, "RTF"},
        {"xls", 0, "xls", 25, false, "xls"},  {"DOC", 0, "DOC", 0, false, "DOC"},
        {"DOC", 25, "DOC", 25, false, "DOC"},
    };
    for (const auto& f : formatos) {
        const FormatoAdjunto r = FormatoAdjuntoDe(QLatin1String(f.guardado), f.anterior);
        EXPECT_EQ(r.extension, QLatin1String(f.extension)) << f.guardado;
        EXPECT_EQ(r.tipo, f.tipo) << f.guardado;
        EXPECT_EQ(r.exportarPdf, f.pdf) << f.guardado;
        EXPECT_EQ(r.extensionPdf, QLatin1String(f.extensionPdf)) << f.guardado;
    }

    // A send folder path used only to build names; nothing is written there.
    const QString c = QStringLiteral("/tmp/E/ENVIOS/01-07-2025/10.00.00");
    const struct {
        const char *cuenta, *tc, *html, *adjunto;
    } nombres[] = {
        {"130100001", "FC", "130100001_FC.htm", "130100001_FC1.PDF"},
        {"130100001", " OPG ", "130100001_OPG.htm", "130100001_OPG1.PDF"},
        {"000100000012A", "CB", "000100000012A_CB.htm", "000100000012A_CB1.PDF"},
        // Names from the database never leave the folder nor carry control characters.
        {"../../etc/x", "FC", ".._.._etc_x_FC.htm", ".._.._etc_x_FC1.PDF"},
        {"A\\B", "F/C", "A_B_F_C.htm", "A_B_F_C1.PDF"},
        {"A\nB\tC\x01", "FC\r", "A_B_C__FC_.htm", "A_B_C__FC_1.PDF"},
        // ";" separates the attachment list: a name never holds one.
        {"C;1", "F;C", "C_1_F_C.htm", "C_1_F_C1.PDF"},
    };
    // The rendering is folder/account_type.htm and the attachment is folder/account_type1.EXT. The
    // type is trimmed. Slashes, backslashes, control characters and ";" become "_", so
    // "../../etc/x" stays inside the folder.
    for (const auto& n : nombres) {
        const QString cuenta = QString::fromLatin1(n.cuenta), tc = QString::fromLatin1(n.tc);
        EXPECT_EQ(NombreRenderizado(c, cuenta, tc), c + u'/' + QLatin1String(n.html)) << n.cuenta;
        EXPECT_EQ(NombreAdjuntoComprobante(c, cuenta, tc, QStringLiteral("PDF")),
                  c + u'/' + QLatin1String(n.adjunto))
            << n.cuenta;
    }
    // The extension is cleaned the same way: "x/y" becomes "x_y".
    EXPECT_EQ(NombreAdjuntoComprobante(c, QStringLiteral("1"), QStringLiteral("FC"), QStringLiteral("x/y")),
              c + QStringLiteral("/1_FC1.x_y"));

    // FamiliaDe is case-insensitive. "FCC" and "nccp" are purchases, "@CJA" is a cash closing,
    // "CB" and "cbct" are receipts, and "OPG", "PG" and "GAN" are payment orders. "FC", "PR" and
    // "NC " with a trailing space fall to Otro.
    const struct {
        const char* tc;
        FamiliaComprobante familia;
    } familias[] = {
        {"FCC", FamiliaComprobante::Compras},     {"nccp", FamiliaComprobante::Compras},
        {"@CJA", FamiliaComprobante::CierreCaja}, {"CB", FamiliaComprobante::Recibo},
        {"cbct", FamiliaComprobante::Recibo},     {"OPG", FamiliaComprobante::OrdenPago},
        {"PG", FamiliaComprobante::OrdenPago},    {"GAN", FamiliaComprobante::OrdenPago},
        {"FC", FamiliaComprobante::Otro},         {"PR", FamiliaComprobante::Otro},
        {"NC ", FamiliaComprobante::Otro},
    };
    for (const auto& f : familias) EXPECT_EQ(FamiliaDe(QLatin1String(f.tc)), f.familia) << f.tc;
}

// Extracts the text of a PDF with pdftotext in layout mode to stdout, waiting up to 60 seconds.
// Pages are split on the form feed pdftotext writes between them, and each page's whitespace is
// collapsed. If the tool cannot run, the list is empty and page-count assertions fail.
QStringList PaginasPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList pages;
    for (const QString& page : QString::fromUtf8(p.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts))
        pages << page.simplified();
    return pages;
}

// The demo company with the program's report files and print component, the temporary folder
// of the test, and a mail account on a loopback SMTP server.
class EnvioComprobanteTest : public testing_support::SharedDemoDbTest {
protected:
    // Builds the demo once for the whole suite (40 customers, 400 vouchers) and starts one SMTP
    // server that every test shares; per-test state is isolated by counts taken in SetUp.
    static void SetUpTestSuite()
    {
        demo::DemoOptions o;
        o.customers = 40;
        o.vouchers = 400;
        o.baseDate = QDate(2025, 6, 30);
        BuildSuiteDemo(o);
        server_ = new LoopbackSmtpServer();
    }
    // The server is deleted before the base teardown so it stops while the rest of the suite's
    // state still exists.
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
        SharedDemoDbTest::TearDownTestSuite();
    }
    // Runs before the database opens: the shipped report files are copied into the program folder
    // that printing reads from.
    void BeforeOpen() override
    {
        testing_support::CopyShippedReports(programa_.path());
        gPuesto = QStringLiteral("PC1|JUAN");
        gCantidadDecimales = QStringLiteral("2");
    }
    // TEMP, TMP and TMPDIR are saved and all three pointed at the test's own temporary folder, so
    // send folders are created there; TearDown restores them. Printing is installed on the shared
    // connection, the CA file is overridden so TLS verification accepts the loopback server, and
    // the account is aimed at the server's STARTTLS port. The message count and the highest log id
    // are recorded so nuevos() and log() see only this test's results.
    void SetUp() override
    {
        ResetEnvioGlobalsForTests();
        temp_ = qgetenv("TEMP");
        tmp_ = qgetenv("TMP");
        tmpdir_ = qgetenv("TMPDIR");
        for (const char* v : {"TEMP", "TMP", "TMPDIR"}) qputenv(v, temporal_.path().toLocal8Bit());
        SharedDemoDbTest::SetUp();
        // If the base setup failed fatally, the server and configuration steps are skipped.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(server_->started()) << server_->errorText().toStdString();
        gUsuarioLogeado = QStringLiteral("ADMIN");
        report::InstalarImpresion([] { return &db::gDB->Cnn(); });
        platform::gImpresion->pPathSistema = programa_.path() + u'/';
        gFrmEnviar.Release();
        platform::ClearSettingOverrides();
        platform::SetSettingOverride(QStringLiteral("Mail/CaFile"), server_->caFile());
        config(QStringLiteral("email_server"), QStringLiteral("Otro"));
        config(QStringLiteral("eMail_OtroServer"), server_->host());
        config(QStringLiteral("email_usuario"), QString::fromLatin1(LoopbackSmtpServer::kUser));
        config(QStringLiteral("email_password"), QString::fromLatin1(LoopbackSmtpServer::kPassword));
        config(QStringLiteral("email_puerto"), QString::number(server_->startTlsPort()));
        // The demo's administrator mails from the configured account, not an address of its own.
        exec(QStringLiteral("UPDATE ta_usuarios SET email_usuario = NULL"));
        antes_ = server_->messages().size();
        // ifnull turns an empty log into "0" so the "id >" filter in log() still works.
        filaPrevia_ = rows(QStringLiteral("SELECT ifnull(MAX(id), 0) FROM MA_EMAILMOV"));
    }
    void TearDown() override
    {
        gFrmEnviar.Release();
        // Deletes the objects the form scheduled with deleteLater now, since no event loop runs
        // between tests to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gImpresion.Release();
        gImpresion.setFactory({});
        report::SetConnectionProvider({});
        report::SetPreviewHook({});
        platform::ClearSettingOverrides();
        ResetEnvioGlobalsForTests();
        core_test::ResetCoreGlobals();
        qputenv("TEMP", temp_);
        qputenv("TMP", tmp_);
        qputenv("TMPDIR", tmpdir_);
    }
    // A configuration value, replacing any earlier one.
    void config(const QString& clave, const QString& valor)
    {
        exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + db::DB_Dll::SQLValue(clave));
        exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', ") +
             db::DB_Dll::SQLValue(clave) + QStringLiteral(", ") + db::DB_Dll::SQLValue(valor) +
             QStringLiteral(")"));
    }
    // The first voucher of `tc` the condition picks: "TC|IDCOMPROBANTE|CUENTA".
    QStringList voucher(const QString& tc, const QString& condicion = QString())
    {
        // The condition is spliced into the SQL as raw text. When no voucher matches, rows() is
        // empty and split gives a one-element list, which is why callers assert a size of 3.
        return rows(QStringLiteral("SELECT TC, IDCOMPROBANTE, CUENTA FROM MV_CPTE WHERE TC = '") + tc +
                    QStringLiteral("' ") + condicion + QStringLiteral(" ORDER BY ID LIMIT 1"))
            .split(u'|');
    }
    // Only messages the server received after SetUp.
    QList<QJsonObject> nuevos() const { return server_->messages().mid(antes_); }
    QString log(const QString& columnas)
    {
        // Only log rows written after filaPrevia_, which a test may move forward between cases.
        return rows(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM MA_EMAILMOV WHERE id > ") +
                    filaPrevia_ + QStringLiteral(" ORDER BY id"));
    }
    QStringList prompts() const
    {
        // The prompt text of every message box raised so far, in order.
        QStringList l;
        for (const auto& r : boxes_->asked()) l << r.prompt;
        return l;
    }

    static LoopbackSmtpServer* server_;
    testing_support::ProgramFolderScope programa_;
    QTemporaryDir temporal_;
    QByteArray temp_, tmp_, tmpdir_;
    qsizetype antes_ = 0;
    QString filaPrevia_;
};

LoopbackSmtpServer* EnvioComprobanteTest::server_ = nullptr;

// What the user does once the message form is shown modally.
void AlMostrarse(const std::function<void()>& accion)
{
    // The form is shown modally, so VerificaeMail does not return until it closes. This timer runs
    // inside that modal loop, checking every 10 ms until the active modal widget is FrmEnviar. It
    // then stops, schedules its own deletion and runs the action once.
    auto* espera = new QTimer;
    QObject::connect(espera, &QTimer::timeout, [espera, accion] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("FrmEnviar")) return;
        espera->stop();
        espera->deleteLater();
        accion();
    });
    espera->start(10);
}

TEST_F(EnvioComprobanteTest, InvoicePrintedToItsRenderingAndPdfInAPrivateSendFolder)
{
    // An invoice whose id starts with "0002" and ends with "A"; the test needs exactly TC, id and
    // account back.
    const QStringList v = voucher(QStringLiteral("FC"), QStringLiteral("AND IDCOMPROBANTE LIKE '0002%A'"));
    ASSERT_EQ(v.size(), 3);
    QString cuenta = v[2];
    const PreparacionComprobante p = PrepararComprobante(cuenta, v[0], v[1], false);
    ASSERT_FALSE(p.carpeta.isEmpty());
    // In the default PDF format the report file is printed and then exported, so the RPT stays
    // next to the single PDF attachment.
    EXPECT_EQ(p.adjuntos, QStringList{p.carpeta + u'/' + cuenta + QStringLiteral("_FC1.PDF")});
    EXPECT_EQ(p.html, p.carpeta + u'/' + cuenta + QStringLiteral("_FC.htm"));
    EXPECT_TRUE(QFile::exists(p.carpeta + u'/' + cuenta + QStringLiteral("_FC1.RPT")));
    // The voucher number is printed as the first 4 characters of the id, a dash, then the next 8.
    const QString numero = QStringLiteral("N° ") + v[1].left(4) + u'-' + v[1].mid(4, 8);
    EXPECT_TRUE(QString::fromUtf8(testing_support::ReadFile(p.html)).contains(numero));
    const QStringList pages = PaginasPdf(p.adjuntos.value(0));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(numero)) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("FACTURA")));
    // Every level of the send folder under the temporary folder is the user's only.
    QString nivel = p.carpeta;
    // Walks up four levels from the send folder, checking that each is mode 0700. The fifth level,
    // reached after the loop, must be the test's temporary folder, so all four were created by the
    // send.
    for (int i = 0; i < 4; ++i, nivel = QFileInfo(nivel).path()) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(nivel).constData(), &st), 0) << nivel.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0700u) << nivel.toStdString();
    }
    EXPECT_EQ(QDir::cleanPath(nivel), QDir::cleanPath(temporal_.path()));
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
}

TEST_F(EnvioComprobanteTest, PaymentOrderCarriesTheRetentionCertificatesOfItsEntry)
{
    const QStringList v = voucher(QStringLiteral("OPG"), QStringLiteral("AND RETIBR_Importe > 0"));
    ASSERT_EQ(v.size(), 3);
    const QString id = v[1];
    QString cuenta = v[2];
    const QString tc = QStringLiteral("OPG");
    // As a report file: the payment order and its two certificates (gross income, income tax).
    config(QStringLiteral("eMail_formatoadjunto"), QStringLiteral("RPT"));
    PreparacionComprobante p = PrepararComprobante(cuenta, tc, id, false);
    const QString base = p.carpeta + u'/' + cuenta;
    // The certificates follow the payment order in a fixed order: gross income, then income tax.
    EXPECT_EQ(p.adjuntos, (QStringList{base + QStringLiteral("_OPG1.RPT"), base + QStringLiteral("_IBR1.RPT"),
                                       base + QStringLiteral("_GAN1.RPT")}));
    for (const QString& a : p.adjuntos) EXPECT_TRUE(QFile::exists(a)) << a.toStdString();

    // Only the VAT retention: one certificate behind the payment order.
    exec(QStringLiteral(
        "UPDATE MV_ASIENTOS SET LIVA_Ret_IBtos = 0, LIVA_Ret_Ganancias = 0, LIVA_Ret_Perc = 10 "
        "WHERE TC = 'OPG' AND LIVA_Ret_IBtos > 0"));
    // PrepararComprobante reads the entry again on each call, so the updated retentions change the
    // list.
    p = PrepararComprobante(cuenta, tc, id, false);
    EXPECT_EQ(p.adjuntos.value(1), p.carpeta + u'/' + cuenta + QStringLiteral("_IVA1.RPT"));
    EXPECT_EQ(p.adjuntos.size(), 2);
    // Without retentions: the payment order alone.
    exec(QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_Ret_Perc = 0 WHERE TC = 'OPG'"));
    p = PrepararComprobante(cuenta, tc, id, false);
    EXPECT_EQ(p.adjuntos, QStringList{p.carpeta + u'/' + cuenta + QStringLiteral("_OPG1.RPT")});
}

TEST_F(EnvioComprobanteTest, BlankAccountCashClosingAndScreenMode)
{
    const QStringList v = voucher(QStringLiteral("FC"), QStringLiteral("AND IDCOMPROBANTE LIKE '0002%A'"));
    ASSERT_EQ(v.size(), 3);
    // A blank account names the files by the voucher id; "xls" prints to Excel, not exported.
    config(QStringLiteral("eMail_formatoadjunto"), QStringLiteral("xls"));
    QString cuenta = QStringLiteral("   ");
    // The account is passed by reference; a blank one is replaced by the voucher id.
    PreparacionComprobante p = PrepararComprobante(cuenta, v[0], v[1], false);
    EXPECT_EQ(cuenta, v[1]);
    EXPECT_EQ(p.adjuntos, QStringList{p.carpeta + u'/' + v[1] + QStringLiteral("_FC1.xls")});
    EXPECT_TRUE(testing_support::ReadFile(p.adjuntos.value(0)).startsWith("PK"));
    EXPECT_EQ(p.html, p.carpeta + u'/' + v[1] + QStringLiteral("_FC.htm"));

    // A cash closing prints nothing.
    cuenta = QStringLiteral("CAJA1");
    // A cash closing produces no attachment and no HTML rendering.
    p = PrepararComprobante(cuenta, QStringLiteral("@CJA"), QStringLiteral("000100000001X"), false);
    EXPECT_TRUE(p.adjuntos.isEmpty());
    EXPECT_FALSE(QFile::exists(p.html));

    // Screen mode shows both prints and writes no file; the mailing ends there.
    config(QStringLiteral("eMail_formatoadjunto"), QStringLiteral("PDF"));
    int mostrados = 0;
    // The preview hook replaces on-screen display and counts each document shown.
    report::SetPreviewHook([&](std::shared_ptr<const report::Document>) { ++mostrados; });
    // The fourth field asks for screen mode; the fifth, not forcing, leaves the voucher's rule in
    // charge.
    PedidoComprobante pedido{v[2], v[0], v[1], true, false, QString()};
    const ResultadoComprobante r = VerificaeMail(pedido, CamposMensaje{}, VentanaComprobante{}, QString());
    EXPECT_EQ(r.fin, ResultadoComprobante::Fin::Pantalla);
    EXPECT_EQ(mostrados, 2);
    EXPECT_FALSE(QFile::exists(r.preparacion.adjuntos.value(0)));
    EXPECT_TRUE(nuevos().isEmpty());
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
}

// Rules are found when the type is contained in the rule's type list. A rule not in use is not
// found. A null confirmation flag means confirm.
TEST_F(EnvioComprobanteTest, RulesMatchByContainmentAndOnlyInUse)
{
    const auto fc = ReglaDeComprobante(QStringLiteral("FC"));
    ASSERT_TRUE(fc);
    EXPECT_EQ(fc->Asunto, QStringLiteral("Su factura"));
    EXPECT_FALSE(fc->sinConfirmacion);
    const auto nd = ReglaDeComprobante(QStringLiteral("ND"));  // the rule "NC,ND"
    ASSERT_TRUE(nd);
    EXPECT_EQ(nd->Asunto, QStringLiteral("Nota de su cuenta"));
    EXPECT_TRUE(ReglaDeComprobante(QStringLiteral("OPG"))->sinConfirmacion);
    EXPECT_FALSE(ReglaDeComprobante(QStringLiteral("CB"))->sinConfirmacion);  // Null: confirm
    EXPECT_FALSE(ReglaDeComprobante(QStringLiteral("RM")));                   // out of use

    // A type without a rule in use: nothing printed, nothing sent.
    const QStringList v = voucher(QStringLiteral("RM"));
    // Without a rule VerificaeMail stops before preparing anything: no send folder and no E-MAILS
    // folder under the temporary folder.
    PedidoComprobante p{v[2], v[0], v[1], false, false, QString()};
    const ResultadoComprobante r = VerificaeMail(p, CamposMensaje{}, VentanaComprobante{}, QString());
    EXPECT_EQ(r.fin, ResultadoComprobante::Fin::SinRegla);
    EXPECT_TRUE(r.preparacion.carpeta.isEmpty());
    EXPECT_FALSE(QDir(temporal_.filePath(QStringLiteral("E-MAILS"))).exists());
}

TEST_F(EnvioComprobanteTest, ComposedByRuleOrForced)
{
    // The account's description, which the composed subjects append.
    const QString nombre =
        rows(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '130100001'"));
    PedidoComprobante p{QStringLiteral("130100001"),
                        QStringLiteral("FC"),
                        QStringLiteral("000100001234A"),
                        false,
                        false,
                        QString()};
    // Fields are De, Para, Asunto, Mensaje; the previous values show what the rule overwrites.
    CamposMensaje c{QStringLiteral("yo@empresa.test"), QStringLiteral("x@y"), QStringLiteral("previo"),
                    QStringLiteral("cuerpo previo")};
    // With a rule, De and the body come from the rule. Para comes from the account's mail, not the
    // rule's other address. The subject is the rule's subject, then "(TC id) " and the account
    // name.
    Componer(p,
             ReglaMail{false, QStringLiteral("cobranzas@demo.example"), QStringLiteral("regla@x"),
                       QStringLiteral("Factura"), QStringLiteral("Adjuntamos su factura.")},
             QString(), c);
    EXPECT_EQ(c.De, QStringLiteral("cobranzas@demo.example"));
    EXPECT_EQ(c.Para, QStringLiteral("cliente00001@clientes.example"));
    EXPECT_EQ(c.Asunto, QStringLiteral("Factura(FC 000100001234A) ") + nombre);
    EXPECT_EQ(c.Mensaje, QStringLiteral("Adjuntamos su factura."));

    // Forced: what the boxes hold stays; the empty ones get the defaults.
    c = CamposMensaje{QStringLiteral("yo@empresa.test"), QString(), QString(), QStringLiteral("hola")};
    p.eMailFijo = QStringLiteral("fijo@clientes.example");
    // Forced with no rule: the fixed address becomes Para, filled boxes stay, and the empty
    // subject becomes "TC id " plus the name.
    Componer(p, std::nullopt, QString(), c);
    EXPECT_EQ(c.De, QStringLiteral("yo@empresa.test"));
    EXPECT_EQ(c.Para, QStringLiteral("fijo@clientes.example"));
    EXPECT_EQ(c.Asunto, QStringLiteral("FC 000100001234A ") + nombre);
    EXPECT_EQ(c.Mensaje, QStringLiteral("hola"));
    // Forced with an empty type and a blank account: " id " with no name, no recipients.
    PedidoComprobante vacio{
        QStringLiteral(" "), QString(), QStringLiteral("000100001234A"), false, true, QString()};
    c = CamposMensaje{};
    // A blank account has no name or mail, so the subject is only the id with surrounding spaces
    // and Para stays empty.
    Componer(vacio, std::nullopt, QString(), c);
    EXPECT_EQ(c.Asunto, QStringLiteral(" 000100001234A "));
    EXPECT_TRUE(c.Para.isEmpty());
}

TEST_F(EnvioComprobanteTest, PaymentOrderMailedByItsRuleWithItsCertificates)
{
    const QStringList v = voucher(QStringLiteral("OPG"), QStringLiteral("AND RETIBR_Importe > 0"));
    ASSERT_EQ(v.size(), 3);
    PedidoComprobante p{v[2], v[0], v[1], false, false, QString()};
    // The OPG rule needs no confirmation, so the whole path runs without a window: print, send to
    // the loopback server and write the log row.
    const ResultadoComprobante r = VerificaeMail(p, CamposIniciales(), VentanaComprobante{}, QString());
    ASSERT_EQ(r.fin, ResultadoComprobante::Fin::Enviado);
    ASSERT_TRUE(r.envio && r.envio->enviado()) << prompts().join(u'|').toStdString();
    ASSERT_EQ(nuevos().size(), 1);
    const QJsonObject m = nuevos()[0];
    const QString proveedor =
        rows(QStringLiteral("SELECT mail FROM MA_CUENTASADIC WHERE CODIGO = '") + v[2] + QStringLiteral("'"));
    // The recipient is the supplier's mail from MA_CUENTASADIC; the reply-to comes from the rule.
    EXPECT_EQ(m[QStringLiteral("to")].toString(), proveedor);
    EXPECT_EQ(m[QStringLiteral("reply_to")].toString(), QStringLiteral("pagos@demo.example"));
    const QJsonArray adjuntos = m[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(adjuntos.size(), 3);
    const QStringList archivos = r.preparacion.adjuntos;
    const char* titulos[] = {"ORDEN DE PAGO", "Ingresos Brutos", "Ganancias"};
    const QLocale es(QLocale::Spanish, QLocale::Argentina);
    // Reads a retention amount from the voucher and formats it the way the certificate prints it,
    // in Argentine Spanish with two decimals; 1234.5 becomes "1.234,50".
    auto importe = [&](const char* columna) {
        return es.toString(rows(QStringLiteral("SELECT ") + QLatin1String(columna) +
                                QStringLiteral(" FROM MV_CPTE WHERE TC = 'OPG' AND IDCOMPROBANTE = '") +
                                v[1] + QStringLiteral("'"))
                               .toDouble(),
                           'f', 2);
    };
    // The payment order itself has no retention, so its entry stays empty and is not read.
    const QString importes[] = {QString(), importe("RETIBR_Importe"), importe("RetGan_Importe")};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject a = adjuntos[i].toObject();
        EXPECT_EQ(a[QStringLiteral("filename")].toString(), QFileInfo(archivos[i]).fileName());
        // The hash the server computed for each received attachment must equal the hash of the
        // file on disk, so each file left unchanged.
        EXPECT_EQ(a[QStringLiteral("sha256")].toString(),
                  QString::fromLatin1(QCryptographicHash::hash(testing_support::ReadFile(archivos[i]),
                                                               QCryptographicHash::Sha256)
                                          .toHex()));
        const QString texto = PaginasPdf(archivos[i]).join(u' ');
        EXPECT_TRUE(texto.contains(QLatin1String(titulos[i]))) << texto.toStdString();
        if (i > 0) {
            EXPECT_TRUE(texto.contains(QStringLiteral("CERTIFICADO DE RETENCIÓN")));
            // The amount retained, as the certificate prints it.
            EXPECT_TRUE(texto.contains(QStringLiteral("Importe retenido $ ") + importes[i]))
                << texto.toStdString();
        }
    }
    EXPECT_EQ(log(QStringLiteral("TC, IdComprobante, Cuenta, Para, Status, Adjunto")),
              QStringLiteral("OPG|") + v[1] + u'|' + v[2] + u'|' + proveedor + QStringLiteral("|OK|") +
                  r.preparacion.adjuntos.join(u';'));
    // The HTML rendering of the last print is gone; the attachments stay.
    EXPECT_FALSE(QFile::exists(r.preparacion.html));
    for (const QString& a : archivos) EXPECT_TRUE(QFile::exists(a));
}

// In send mode 1 and forced, with no sender in the user row or in either configuration key, the
// send stops before the server. Fin::Enviado only says the send step was reached; enviado() is
// false, and exactly one error row is written.
TEST_F(EnvioComprobanteTest, SendStoppedBeforeTheServerStillLeavesItsRow)
{
    // Forced sending in send mode 1 with no sender address anywhere: the send stops at "De".
    exec(QStringLiteral("UPDATE ta_usuarios SET email_de = NULL"));
    exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('email_de', 'eMail_De')"));
    gModoEnvio = 1;
    PedidoComprobante p{
        QStringLiteral("130100001"), QString(), QStringLiteral("000100000001A"), false, true, QString()};
    const ResultadoComprobante r = VerificaeMail(p, CamposIniciales(), VentanaComprobante{}, QString());
    ASSERT_EQ(r.fin, ResultadoComprobante::Fin::Enviado);
    ASSERT_TRUE(r.envio);
    EXPECT_FALSE(r.envio->enviado());
    EXPECT_EQ(r.envio->filas, 1);
    EXPECT_TRUE(nuevos().isEmpty());
    EXPECT_EQ(
        log(QStringLiteral("Cuenta, IdComprobante, Status")),
        QStringLiteral("130100001|000100000001A|ERROR AL ENVIAR: Por favor escriba el Email De, y vuelva a "
                       "intentar"));
}

// A voucher that is not there prints nothing: its mailing sends nothing, shows no form to
// confirm, and logs the attempt as an error (it used to mail an empty form logged "OK").
TEST_F(EnvioComprobanteTest, AVoucherThatDidNotPrintIsNotMailed)
{
    // Real accounts with ids that match no voucher, so each printing finds nothing.
    const QString cliente = voucher(QStringLiteral("FC"))[2];
    const QString proveedor = voucher(QStringLiteral("OPG"))[2];
    const struct {
        const char* caso;
        QString cuenta, tc, id;
        bool forzar;
        bool conVentana;
    } casos[] = {
        {"forced, in send mode 1", cliente, QStringLiteral("FC"), QStringLiteral("000299999999B"), true,
         false},
        {"by a rule without confirmation", proveedor, QStringLiteral("OPG"), QStringLiteral("000199999999X"),
         false, false},
        {"by a rule to confirm in the form", cliente, QStringLiteral("FC"), QStringLiteral("000299999999B"),
         false, true},
    };
    gModoEnvio = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Moved forward for each case so log() returns only that case's row.
        filaPrevia_ = rows(QStringLiteral("SELECT ifnull(MAX(id), 0) FROM MA_EMAILMOV"));
        int mostrados = 0;
        VentanaComprobante ventana;
        // Only the confirming case gets a form hook. It must never run, because the print failed
        // before the form would be shown.
        if (c.conVentana) ventana.mostrar = [&](const MensajeComprobante&) { ++mostrados; };
        PedidoComprobante p{c.cuenta, c.tc, c.id, false, c.forzar, QString()};
        const ResultadoComprobante r = VerificaeMail(p, CamposIniciales(), ventana, QString());
        EXPECT_EQ(r.fin, ResultadoComprobante::Fin::NoImpreso);
        EXPECT_TRUE(r.preparacion.noImpresa);
        EXPECT_EQ(mostrados, 0);
        EXPECT_TRUE(nuevos().isEmpty());
        ASSERT_TRUE(r.envio);
        EXPECT_FALSE(r.envio->enviado());
        EXPECT_EQ(log(QStringLiteral("TC, IdComprobante, Cuenta, Status")),
                  c.tc + u'|' + c.id + u'|' + c.cuenta +
                      QStringLiteral("|ERROR AL ENVIAR: No se pudo imprimir el comprobante ") + c.tc + u' ' +
                      c.id);
        // The voucher printing told which voucher it did not find.
        EXPECT_TRUE(prompts().join(u'|').contains(QStringLiteral("No se encontró el comprobante ") + c.tc +
                                                  u' ' + c.id))
            << prompts().join(u'|').toStdString();
        // Cleared so the next case's prompt check cannot match this case's box.
        boxes_->clear();
    }
}

// A send folder that cannot be made (a file stands where "E-MAILS" should be), answered Ignore as
// every unattended run answers: the attachment names stay in the list, nothing is printed into a
// folder that is not there, and the send refuses them: no mail, an error row with the reason.
TEST_F(EnvioComprobanteTest, ASendFolderThatCannotBeMadeSendsNothing)
{
    // A file named E-MAILS in the temporary folder makes creating the send folder fail.
    testing_support::WriteFile(temporal_.filePath(QStringLiteral("E-MAILS")), "no es una carpeta");
    const QStringList v = voucher(QStringLiteral("FC"), QStringLiteral("AND IDCOMPROBANTE LIKE '0002%A'"));
    ASSERT_EQ(v.size(), 3);
    gModoEnvio = 1;
    PedidoComprobante p{v[2], v[0], v[1], false, true, QStringLiteral("fijo@clientes.example")};
    const ResultadoComprobante r = VerificaeMail(p, CamposIniciales(), VentanaComprobante{}, QString());
    ASSERT_EQ(r.fin, ResultadoComprobante::Fin::Enviado);
    ASSERT_EQ(r.preparacion.adjuntos.size(), 1);
    // The attachment path is still computed under E-MAILS/ENVIOS/, though no file was written
    // there.
    EXPECT_TRUE(r.preparacion.adjuntos[0].startsWith(temporal_.filePath(QStringLiteral("E-MAILS/ENVIOS/"))));
    EXPECT_TRUE(r.preparacion.adjuntos[0].endsWith(u'/' + v[2] + QStringLiteral("_FC1.PDF")));
    ASSERT_TRUE(r.envio);
    EXPECT_FALSE(r.envio->enviado());
    EXPECT_TRUE(nuevos().isEmpty());
    const QString estado = log(QStringLiteral("Status, Adjunto"));
    EXPECT_TRUE(estado.startsWith(QStringLiteral(
        "ERROR AL ENVIAR: No se ha podido Adjuntar al correo con los parametros indicados, verifiquelo y "
        "vuelva a intentarlo (")))
        << estado.toStdString();
    EXPECT_TRUE(estado.contains(temporal_.filePath(QStringLiteral("E-MAILS")))) << estado.toStdString();
    // The path that could not be attached is given in parentheses in Status, and the Adjunto
    // column after the "|" is empty.
    EXPECT_TRUE(estado.endsWith(QStringLiteral(")|"))) << estado.toStdString();  // nothing attached
    // The folder's box came first, answered Ignore; the print wrote nowhere.
    EXPECT_TRUE(prompts().first().contains(temporal_.filePath(QStringLiteral("E-MAILS"))))
        << prompts().join(u'|').toStdString();
    // The file standing in the folder's place is left as it was.
    EXPECT_TRUE(QFileInfo(temporal_.filePath(QStringLiteral("E-MAILS"))).isFile());
}

// One certificate of a payment order whose report is missing: that print prints nothing, so the
// mail does not leave without it; the row says which certificate and names no attachment.
TEST_F(EnvioComprobanteTest, AMissingCertificateStopsTheMailAndTheRowNamesWhatCouldGo)
{
    // Removing the income-tax certificate's report file makes that one print fail while the
    // payment order and gross-income certificate still print.
    QFile::remove(programa_.file(QStringLiteral("RETIGAN.RPT")));
    const QStringList v = voucher(QStringLiteral("OPG"), QStringLiteral("AND RETIBR_Importe > 0"));
    ASSERT_EQ(v.size(), 3);
    PedidoComprobante p{v[2], v[0], v[1], false, false, QString()};
    const ResultadoComprobante r = VerificaeMail(p, CamposIniciales(), VentanaComprobante{}, QString());
    ASSERT_EQ(r.fin, ResultadoComprobante::Fin::NoImpreso);
    EXPECT_TRUE(r.preparacion.noImpresa);
    // queNoSeImprimio names the certificate that failed, and the status appends it as
    // "(certificado GAN)".
    EXPECT_EQ(r.preparacion.queNoSeImprimio, QStringLiteral("GAN"));
    ASSERT_TRUE(r.envio);
    EXPECT_FALSE(r.envio->enviado());
    EXPECT_TRUE(nuevos().isEmpty());
    EXPECT_EQ(log(QStringLiteral("Status, Adjunto")),
              QStringLiteral("ERROR AL ENVIAR: No se pudo imprimir el comprobante ") + v[0] + u' ' + v[1] +
                  QStringLiteral(" (certificado GAN)|"));
}

// An account code holding ";" names one attachment file, which the mail carries.
TEST_F(EnvioComprobanteTest, AnAccountWithASemicolonKeepsItsAttachment)
{
    const QStringList v = voucher(QStringLiteral("FC"), QStringLiteral("AND IDCOMPROBANTE LIKE '0002%A'"));
    ASSERT_EQ(v.size(), 3);
    gModoEnvio = 1;
    // The file name swaps ";" for "_", but the log's Cuenta column keeps the account code as
    // given.
    PedidoComprobante p{
        QStringLiteral("C;1"), v[0], v[1], false, true, QStringLiteral("fijo@clientes.example")};
    const ResultadoComprobante r = VerificaeMail(p, CamposIniciales(), VentanaComprobante{}, QString());
    ASSERT_TRUE(r.envio && r.envio->enviado()) << prompts().join(u'|').toStdString();
    ASSERT_EQ(nuevos().size(), 1);
    const QJsonArray adjuntos = nuevos()[0][QStringLiteral("attachments")].toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos[0].toObject()[QStringLiteral("filename")].toString(), QStringLiteral("C_1_FC1.PDF"));
    EXPECT_EQ(log(QStringLiteral("Cuenta, Status, Adjunto")),
              QStringLiteral("C;1|OK|") + r.preparacion.adjuntos.join(u';'));
}

// The same fixture under another suite name, for tests that go through the message form.
class FormularioComprobanteTest : public EnvioComprobanteTest {};

TEST_F(FormularioComprobanteTest, InvoiceByItsRuleConfirmedInTheForm)
{
    const QStringList v = voucher(QStringLiteral("FC"), QStringLiteral("AND IDCOMPROBANTE LIKE '0002%A'"));
    ASSERT_EQ(v.size(), 3);
    QString cuenta = v[2], tc = v[0], fijo;
    QVariant id = v[1];
    bool pantalla = false, forzar = false;
    bool mostrado = false;
    QString adjunto;
    // The user looks at the shown form and sends it.
    AlMostrarse([&] {
        FrmEnviar& f = gFrmEnviar.get();
        mostrado = f.Ventana()->isVisible();
        adjunto = f.txtAttach()->text();
        f.cmdSend_Click();
    });
    // The form's VerificaeMail takes every argument by reference and may change them.
    gFrmEnviar->VerificaeMail(cuenta, tc, id, pantalla, forzar, fijo);
    EXPECT_TRUE(mostrado);
    // After a send the form is unloaded.
    EXPECT_FALSE(gFrmEnviar->Cargado());
    ASSERT_EQ(nuevos().size(), 1) << prompts().join(u'|').toStdString();
    const QJsonObject m = nuevos()[0];
    const QString nombre = rows(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '") + v[2] +
                                QStringLiteral("'"));
    // The subject of the rule with the voucher and the account's name, as the send puts a subject.
    EXPECT_EQ(m[QStringLiteral("subject")].toString(),
              (QStringLiteral("Su factura(FC ") + v[1] + QStringLiteral(") ") + nombre)
                  .toLower()
                  .replace(0, 1, u'S'));
    const QJsonArray adjuntos = m[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos[0].toObject()[QStringLiteral("filename")].toString(),
              v[2] + QStringLiteral("_FC1.PDF"));
    const QStringList pages = PaginasPdf(adjunto);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("N° ") + v[1].left(4) + u'-' + v[1].mid(4, 8)));
    // The attachment box held exactly the path that the log row stores.
    EXPECT_EQ(log(QStringLiteral("TC, IdComprobante, Cuenta, Status, Adjunto")),
              QStringLiteral("FC|") + v[1] + u'|' + v[2] + QStringLiteral("|OK|") + adjunto);
}

TEST_F(FormularioComprobanteTest, ForcedSendWithAFixedAddressInSendModeOne)
{
    const QStringList v = voucher(QStringLiteral("FC"), QStringLiteral("AND IDCOMPROBANTE LIKE '0002%A'"));
    ASSERT_EQ(v.size(), 3);
    // The server's implicit-TLS port is configured and also listed in the override, so the
    // connection uses TLS from the start rather than STARTTLS.
    config(QStringLiteral("email_puerto"), QString::number(server_->implicitTlsPort()));
    platform::SetSettingOverride(QStringLiteral("Mail/ImplicitTlsPorts"),
                                 QString::number(server_->implicitTlsPort()));
    gModoEnvio = 1;
    QString cuenta = v[2], tc = v[0], fijo = QStringLiteral("fijo@clientes.example");
    QVariant id = v[1];
    bool pantalla = true, forzar = true;
    gFrmEnviar->VerificaeMail(cuenta, tc, id, pantalla, forzar, fijo);
    // The flag passed by reference is cleared.
    EXPECT_FALSE(pantalla);  // screen mode does not apply to forced sending
    EXPECT_FALSE(gFrmEnviar->Cargado());
    ASSERT_EQ(nuevos().size(), 1) << prompts().join(u'|').toStdString();
    const QJsonObject m = nuevos()[0];
    EXPECT_EQ(m[QStringLiteral("to")].toString(), fijo);
    EXPECT_EQ(m[QStringLiteral("attachments")].toArray().size(), 1);
    EXPECT_EQ(log(QStringLiteral("Para, TC, Status")), fijo + QStringLiteral("|FC|OK"));
    // The server's last authentication record confirms the login ran over TLS.
    EXPECT_TRUE(server_->authLog().last().contains(QStringLiteral("tls=1")));
}

// The same through the message form, in a folder whose name holds ";": the form's send refuses
// the names it was handed, and nothing leaves.
TEST_F(FormularioComprobanteTest, ASendFolderThatCannotBeMadeSendsNothingThroughTheForm)
{
    // The temporary folder's own name holds ";", and it too gets a file named E-MAILS. TearDown
    // restores the variables saved in SetUp, not these.
    const QString temporal = temporal_.filePath(QStringLiteral("tmp;b"));
    ASSERT_TRUE(QDir().mkpath(temporal));
    for (const char* v : {"TEMP", "TMP", "TMPDIR"}) qputenv(v, temporal.toLocal8Bit());
    testing_support::WriteFile(temporal + QStringLiteral("/E-MAILS"), "no es una carpeta");
    const QStringList v = voucher(QStringLiteral("FC"), QStringLiteral("AND IDCOMPROBANTE LIKE '0002%A'"));
    ASSERT_EQ(v.size(), 3);
    gModoEnvio = 1;
    QString cuenta = v[2], tc = v[0], fijo = QStringLiteral("fijo@clientes.example");
    QVariant id = v[1];
    bool pantalla = false, forzar = true;
    gFrmEnviar->VerificaeMail(cuenta, tc, id, pantalla, forzar, fijo);
    EXPECT_TRUE(nuevos().isEmpty());
    const QString estado = log(QStringLiteral("Status"));
    EXPECT_TRUE(estado.startsWith(QStringLiteral("ERROR AL ENVIAR: No se ha podido Adjuntar al correo")))
        << estado.toStdString();
    // The refused name is the PDF path under this folder, ending in the account and "_FC1.PDF".
    EXPECT_TRUE(estado.contains(u'/' + v[2] + QStringLiteral("_FC1.PDF)"))) << estado.toStdString();
}

TEST_F(FormularioComprobanteTest, TickedAutomaticSendTurnsARuleCallIntoForcedSending)
{
    // No rule for "RM" is in use, yet the ticked box forces the mail; send mode 0 shows the form.
    const QStringList v = voucher(QStringLiteral("RM"));
    // Ticking the form's automatic box before the call is what turns this rule lookup into forced
    // sending.
    gFrmEnviar->ChkAutomatico()->setChecked(true);
    QString cuenta = v[2], tc = v[0], fijo;
    QVariant id = v[1];
    bool pantalla = false, forzar = false;
    bool mostrado = false;
    // Closing the form with Exit sends nothing.
    AlMostrarse([&] {
        mostrado = gFrmEnviar->Ventana()->isVisible();
        gFrmEnviar->cmdExit_Click();
    });
    gFrmEnviar->VerificaeMail(cuenta, tc, id, pantalla, forzar, fijo);
    // The forzar flag passed by reference comes back set.
    EXPECT_TRUE(forzar);
    EXPECT_TRUE(mostrado);
    EXPECT_TRUE(nuevos().isEmpty());
}

TEST_F(FormularioComprobanteTest, SpecialMailOfAnHtmlFile)
{
    // ADMIN gets its own address, which then appears as the form's sender.
    exec(
        QStringLiteral("UPDATE ta_usuarios SET email_usuario = 'admin@demo.example' WHERE nombre = 'ADMIN'"));
    const QString html =
        testing_support::WriteFile(temporal_.filePath(QStringLiteral("control.htm")),
                                   "<HTML>\r\n<BODY class=\"TableRow\">Diferencias\r\n</BODY></HTML>\r\n");
    QString cuenta = QStringLiteral("130100001"), arch = html;
    // The form is left loaded and visible when the call returns, so the test can inspect its
    // fields.
    gFrmEnviar->EnviarMail_Especial(cuenta, arch);
    FrmEnviar& f = gFrmEnviar.get();
    ASSERT_TRUE(f.Cargado());
    EXPECT_TRUE(f.Ventana()->isVisible());
    EXPECT_TRUE(f.MostrarAntes);
    EXPECT_EQ(f.ArchivoWeb, html);
    EXPECT_EQ(f.Texto(QStringLiteral("Para")), QStringLiteral("cliente00001@clientes.example"));
    EXPECT_EQ(f.Texto(QStringLiteral("De")), QStringLiteral("admin@demo.example"));
    // The body is the file's HTML with its CRLF line breaks removed.
    EXPECT_EQ(f.Texto(QStringLiteral("Mensaje")),
              QStringLiteral("<HTML><BODY class=\"TableRow\">Diferencias</BODY></HTML>"));
    // The file is attached, with a ";" after its path.
    EXPECT_EQ(f.txtAttach()->text(), html + u';');
    EXPECT_TRUE(
        QFile::exists(platform::gInfoEquipo->CarpetaTemporal() + QStringLiteral("/Style_DaduRADU.css")));
    // Unloaded before the second call so that call starts with the form closed.
    f.Unload();

    // Without a file only the sender and recipient are looked up: nothing is shown.
    QString vacio;
    // With an empty file name the form is not shown.
    gFrmEnviar->EnviarMail_Especial(cuenta, vacio);
    EXPECT_FALSE(gFrmEnviar->Ventana()->isVisible());
}

}  // namespace
