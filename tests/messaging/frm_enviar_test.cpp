// The message form on the offscreen platform: load, keys per method, command bar, web preview,
// contact panel, attachment chooser, the send entry points and a screenshot.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "commandbar/util_net.h"
#include "forms/control_types.h"
#include "lookup/lib_cls_cons3.h"
#include "messaging/contactos.h"
#include "messaging/whatsapp.h"
#include "messaging/widgets/frm_enviar.h"
#include "messaging_test_support.h"
#include "platform/runtime/error_log.h"
#include "platform/runtime/vb_runtime.h"
#include "support/test_support.h"

using namespace commandbar;
using namespace core;
using namespace lookup;
using namespace messaging;

using messaging_test::MensajeriaDbTest;

namespace {

// Fixture for the message form; each test starts after the database fixture's SetUp, with the form
// released, no lookup override and the sender settings below, and TearDown undoes the same in
// reverse.
class FrmEnviarTest : public MensajeriaDbTest {
protected:
    void SetUp() override
    {
        MensajeriaDbTest::SetUp();
        // Released here and again in TearDown so that the form() calls in a test reach whatever
        // gFrmEnviar.get() builds after this point.
        gFrmEnviar.Release();
        // An empty function removes any lookup override, so only tests that install one through
        // SetConsulta get scripted answers.
        FrmEnviar::SetConsulta({});
        // These values come back in the tests: the address as the "De" text and as CuentaEmail in
        // logged rows, and "Nombre" as the signature at the end of the body.
        setConfig(QStringLiteral("email_usuario"), QStringLiteral("cobranzas@empresa.example"));
        setConfig(QStringLiteral("eMail_De"), QStringLiteral("cobranzas@empresa.example"));
        setConfig(QStringLiteral("Nombre"), QStringLiteral("Empresa Demo SA"));
    }
    void TearDown() override
    {
        gFrmEnviar.Release();
        FrmEnviar::SetConsulta({});
        // Runs the pending deferred deletes now, so widgets queued with deleteLater are gone
        // before the database fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MensajeriaDbTest::TearDown();
    }
    // Every test reaches the form through gFrmEnviar.get().
    FrmEnviar& form() { return gFrmEnviar.get(); }
    // Loads and shows the form modeless, as the automatic send does.
    QDialog* mostrar()
    {
        // Modeless, so Mostrar returns at once and the test keeps control while the window is up.
        form().Mostrar(false);
        QDialog* v = form().Ventana();
        // Waiting for exposure lets the key clicks and focus changes that follow reach a window
        // that is actually on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(v));
        return v;
    }
    // Keys go to the box at index 2; the tests show F2, F5 and Esc sent there act on the whole
    // form, for example F5 fills the box at index 1.
    void tecla(Qt::Key key) { QTest::keyClick(form().txtfields(2), key); }
    // The texts of the message boxes shown so far, taken from the scripted boxes in boxes_.
    QStringList prompts() { return core_test::Prompts(*boxes_); }
    void clickBar(const char* clave)
    {
        UtilNet* bar = form().UtilNet1();
        // A negative slot means the bar has no item with that key; the ASSERT then ends only this
        // helper, not the calling test.
        const int slot = bar->FindItem(QLatin1String(clave));
        ASSERT_GE(slot, 0) << clave;
        bar->ClickItem(slot);
    }
};

}  // namespace

// The first read of a property loads the form, and the variables assigned before it survive both
// that load and a later Unload.
TEST_F(FrmEnviarTest, FirstAccessLoadsWithTheVariablesSetBefore)
{
    FrmEnviar& f = form();
    f.MostrarAntes = true;
    f.Cuenta = QStringLiteral("000123");
    // Setting public variables does not load the form; the Texto call on the next line does.
    EXPECT_FALSE(f.Cargado());
    EXPECT_EQ(f.Texto(QStringLiteral("De")), QStringLiteral("cobranzas@empresa.example"));
    EXPECT_TRUE(f.Cargado());
    // Body after load: two blank lines, then the company name from the "Nombre" setting. The CRLF
    // pairs are turned into LF because that is how the text box stores the line ends.
    EXPECT_EQ(
        f.Texto(3),
        QStringLiteral("\r\n\r\nEmpresa Demo SA").replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(f.Ventana()->windowTitle(), QStringLiteral("Formulario Envio de eMail"));
    // ClsID matches names without regard to case: "asunto" gives 2 and "RutaImagen" gives 4.
    EXPECT_EQ(f.ClsID(QStringLiteral("asunto")), 2);
    EXPECT_EQ(f.ClsID(QStringLiteral("RutaImagen")), 4);
    EXPECT_EQ(forms::MaxLength(qobject_cast<QLineEdit*>(f.txtfields(1))), 150);
    EXPECT_EQ(forms::MaxLength(qobject_cast<QLineEdit*>(f.txtfields(2))), 250);
    EXPECT_TRUE(f.lblinfo2()->isHidden());
    // After a load, gValoresConsulta holds a single empty string; addresses picked in a lookup are
    // added after it.
    EXPECT_EQ(gValoresConsulta, QStringList{QString()});

    // The bar: its items, "Email" ticked, the default style.
    UtilNet* bar = f.UtilNet1();
    // Every key the bar must have: send, lookup, exit and the two method switches.
    for (const char* clave : {"ENVIAR", "CONSULTAR_50", "SALIR_50", "Email", "Whatsapp"})
        EXPECT_GE(bar->FindItem(QLatin1String(clave)), 0) << clave;
    EXPECT_TRUE(bar->ItemChecked(QStringLiteral("Email")));
    EXPECT_FALSE(bar->ItemChecked(QStringLiteral("Whatsapp")));
    EXPECT_TRUE(bar->ItemCheckable(QStringLiteral("Whatsapp")));
    // Style 5 and top offset 90 are the bar's configured defaults, checked as plain values.
    EXPECT_EQ(bar->Estilo(), 5);
    EXPECT_EQ(bar->TopOffset(), 90);

    // Variables outlive the window; controls come back empty at the next load.
    f.setTexto(1, QStringLiteral("alguien@x.example"));
    // Unload clears the controls but not the public variables, so pSalir, MostrarAntes and Cuenta
    // still hold their values afterwards.
    f.Unload();
    EXPECT_FALSE(f.Cargado());
    EXPECT_TRUE(f.pSalir);
    EXPECT_TRUE(f.MostrarAntes);
    EXPECT_EQ(f.Cuenta, QStringLiteral("000123"));
    // Texto reloads the form, which is why Cargado is true again, and the "Para" text set before
    // Unload is gone.
    EXPECT_EQ(f.Texto(1), QString());
    EXPECT_TRUE(f.Cargado());
}

// The boxes' limits stop the user's typing, never a value the program sets: an address list of
// any length reaches the send whole.
TEST_F(FrmEnviarTest, TypingLimitsNeverCutWhatTheProgramSets)
{
    // The limits per box index are 150, 150 and 250, the same values the first test reads with
    // MaxLength for indices 1 and 2.
    const struct {
        int indice;
        int limite;
    } casos[] = {{0, 150}, {1, 150}, {2, 250}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.indice);
        auto* box = qobject_cast<QLineEdit*>(form().txtfields(c.indice));
        ASSERT_NE(box, nullptr);
        // 10000 characters is far above every limit, so a cut made by setTexto would show at once.
        const QString largo = QString(10000, QLatin1Char('a'));
        form().setTexto(c.indice, largo);
        EXPECT_EQ(form().Texto(c.indice), largo);
        // Typing at the end of a text past the limit is refused; shortening it is not.
        box->setFocus();
        box->end(false);
        // Typing at the end of a text already over the limit is refused, so the length stays
        // 10000.
        QTest::keyClicks(box, QStringLiteral("z"));
        EXPECT_EQ(form().Texto(c.indice).size(), 10000);
        // Deleting is allowed even above the limit: 10000 becomes 9999.
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(form().Texto(c.indice).size(), 9999);
        // From empty, typing stops at the limit.
        form().setTexto(c.indice, QString());
        // Typing limit + 5 characters into an empty box, for example 155 into a box limited to
        // 150, stops at the limit.
        QTest::keyClicks(box, QString(c.limite + 5, QLatin1Char('b')));
        EXPECT_EQ(form().Texto(c.indice).size(), c.limite);
    }
}

// The boxes the program fills show the start of their texts (a subject fitted to its width ends
// in blanks; a path's file name is at its end), and the caret stays where the user types.
TEST_F(FrmEnviarTest, FilledBoxesShowTheirStartAndTypingKeepsTheCaret)
{
    // leftJustified pads the subject with spaces up to 150 characters, which gives the trailing
    // blanks named in the test's comment.
    const QString asunto = QStringLiteral("Aviso de saldo  Cliente Demo").leftJustified(150);
    // The path is 5 + 200 + 10 = 215 characters long, so the file name is far past the visible
    // width.
    const QString adjunto =
        QStringLiteral("/tmp/") + QString(200, QLatin1Char('c')) + QStringLiteral("/carta.pdf");
    // The "De" text is 160 characters, more than that box's typing limit, and is still set in
    // full.
    form().setTexto(QStringLiteral("De"), QString(160, QLatin1Char('d')));
    form().setTexto(QStringLiteral("Para"), QStringLiteral("cliente@demo.example").leftJustified(150));
    form().setTexto(QStringLiteral("Asunto"), asunto);
    form().PonerAdjuntos({adjunto});
    mostrar();
    // Lets the queued layout and scrolling work finish before the caret positions are read.
    QApplication::processEvents();
    const struct {
        const char* caja;
        QLineEdit* box;
    } casos[] = {{"De", qobject_cast<QLineEdit*>(form().txtfields(0))},
                 {"Para", qobject_cast<QLineEdit*>(form().txtfields(1))},
                 {"Asunto", qobject_cast<QLineEdit*>(form().txtfields(2))},
                 {"Adjunto", form().txtAttach()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        ASSERT_NE(c.box, nullptr);
        EXPECT_EQ(c.box->cursorPosition(), 0);
        // Drawn from its first place: the caret at the box's left edge.
        EXPECT_LT(c.box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), c.box->width() / 4);
    }
    // The user clicks after "Aviso " and types: the caret follows the typing.
    QLineEdit* box = casos[2].box;
    box->setFocus();
    // Position 6 is just after "Aviso " (five letters and a space).
    box->setCursorPosition(6);
    QTest::keyClicks(box, QStringLiteral("urgente "));
    // Inserting "urgente " (8 characters) at 6 leaves the caret at 14, which shows it followed the
    // typing.
    EXPECT_EQ(box->cursorPosition(), 14);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Aviso urgente de saldo")));
}

TEST_F(FrmEnviarTest, OutlookNoticeAndTestMode)
{
    // With the Outlook setting at "SI", lblinfo2 is shown, while the first test shows it hidden by
    // default.
    setConfig(QStringLiteral("eMail_Outlook"), QStringLiteral("SI"));
    // The "Email_Prueba" parameter makes the load fill the subject and the body with the test
    // texts.
    gParametroAdicional = QStringLiteral("Email_Prueba");
    EXPECT_FALSE(form().lblinfo2()->isHidden());
    EXPECT_EQ(form().Texto(2), kAsuntoPrueba);
    EXPECT_EQ(form().Texto(3), MensajePrueba().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Email mode: F2 sends, F5 opens the address lookup and Esc closes the form.
TEST_F(FrmEnviarTest, EmailKeysF2F5AndEsc)
{
    mostrar();
    // F2 without a subject asks for it.
    tecla(Qt::Key_F2);
    ASSERT_EQ(prompts(), QStringList{QStringLiteral("Debe informar el asunto del mensaje")});
    EXPECT_EQ(boxes_->asked().back().title, QStringLiteral("Aviso al operador!"));
    // A refused send writes no log row.
    EXPECT_EQ(log(QStringLiteral("count(*)")), QStringLiteral("0"));

    // F2 with a subject: an account without a server is reported and logged as failed.
    form().TC = QStringLiteral("FC");
    // The trailing semicolon is kept as typed; it reaches the logged "Para" column unchanged.
    form().setTexto(1, QStringLiteral("cliente@x.example;"));
    form().setTexto(2, QStringLiteral("Saldo"));
    // With the automatic box ticked, the failed F2 send leaves gModoEnvio at 1.
    form().ChkAutomatico()->setChecked(true);
    tecla(Qt::Key_F2);
    EXPECT_EQ(gModoEnvio, 1);
    EXPECT_EQ(prompts().last(), QStringLiteral("Faltan Datos. Verifique su Configuracion"));
    EXPECT_EQ(log(QStringLiteral("Para, Asunto, TC, Status, CuentaEmail")),
              QStringLiteral("cliente@x.example;|Saldo|FC|ERROR AL ENVIAR: Faltan Datos. Verifique su "
                             "Configuracion|cobranzas@empresa.example"));
    // A failed send leaves the form loaded so the user can correct it.
    EXPECT_TRUE(form().Cargado());

    // F5: the address lookup; one address, then several.
    QStringList sqls;
    QStringList respuesta{QStringLiteral("uno@x.example")};
    // The override records the SQL, the returned fields and whether the list shows check boxes,
    // then gives back the current respuesta.
    FrmEnviar::SetConsulta([&](const QString& sql, const QStringList& campos, bool checks) {
        sqls << sql + QStringLiteral("|") + campos.join(QLatin1Char(',')) +
                    (checks ? QStringLiteral("|checks") : QString());
        return std::optional<QStringList>(respuesta);
    });
    tecla(Qt::Key_F5);
    // The email lookup asks for a checkbox list over vt_e_mail and gets back the email field.
    EXPECT_EQ(sqls, QStringList{QStringLiteral("Select * from vt_e_mail order by razonsocial|email|checks")});
    EXPECT_EQ(form().Texto(1), QStringLiteral("uno@x.example"));
    respuesta << QStringLiteral("dos@x.example");
    tecla(Qt::Key_F5);
    // Several picked addresses are joined with ';' into "Para", replacing the earlier text.
    EXPECT_EQ(form().Texto(1), QStringLiteral("uno@x.example;dos@x.example"));
    EXPECT_EQ(gValoresConsulta,
              (QStringList{QString(), QStringLiteral("uno@x.example"), QStringLiteral("dos@x.example")}));
    // An empty answer clears the "Para" box.
    respuesta.clear();
    tecla(Qt::Key_F5);
    EXPECT_EQ(form().Texto(1), QString());

    // Esc closes and stops the letter run.
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(form().Cargado());
    EXPECT_EQ(gModoEnvio, 2);
    EXPECT_TRUE(form().pSalir);
}

// WhatsApp mode: the bar's switch, F2 and F5 in the number box, the web link that is opened, and
// the bar's exit.
TEST_F(FrmEnviarTest, WhatsappKeysAndTheBarsCerrar)
{
    mostrar();
    form().Cuenta = QStringLiteral("000123");
    // Switching shows the WhatsApp frame, checks option 1, clears the Email tick and changes the
    // title.
    clickBar("Whatsapp");
    EXPECT_FALSE(form().frameWhatsapp()->isHidden());
    EXPECT_TRUE(form().optMetodoEnvio(1)->isChecked());
    EXPECT_FALSE(form().UtilNet1()->ItemChecked(QStringLiteral("Email")));
    EXPECT_EQ(form().Ventana()->windowTitle(), QStringLiteral("Formulario Envio de Whatsapp"));

    QTest::keyClick(form().txtParaWhatsapp(), Qt::Key_Escape);
    EXPECT_TRUE(form().Cargado());  // Esc does nothing here

    // The number is checked first, then the message.
    QTest::keyClick(form().txtParaWhatsapp(), Qt::Key_F2);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Debe informar el n\u00FAmero de contacto")});
    form().txtParaWhatsapp()->setText(QStringLiteral("341 555-1234"));
    // Cleared so that the second F2 reaches the empty-message check.
    form().txtMensajeWhatsapp()->clear();  // the switch wrote the signature into it
    QTest::keyClick(form().txtParaWhatsapp(), Qt::Key_F2);
    EXPECT_EQ(prompts().last(), QStringLiteral("Debe informar el mensaje a enviar"));

    QString sql;
    FrmEnviar::SetConsulta([&](const QString& s, const QStringList& campos, bool checks) {
        sql = s + QStringLiteral("|") + campos.join(QLatin1Char(',')) +
              (checks ? QStringLiteral("|checks") : QString());
        // The answer's first value is empty and its second is the phone, and the number box takes
        // the phone.
        return std::optional<QStringList>(QStringList{QString(), QStringLiteral("0341-4440000")});
    });
    QTest::keyClick(form().txtParaWhatsapp(), Qt::Key_F5);
    EXPECT_EQ(sql,
              QStringLiteral("select nombre_y_apellido,celular,telefono From vt_ma_cuentas_contactos where "
                             "cuenta='000123' order by nombre_y_apellido |celular,telefono"));
    EXPECT_EQ(form().txtParaWhatsapp()->text(), QStringLiteral("0341-4440000"));

    form().txtMensajeWhatsapp()->setPlainText(QStringLiteral("Hola"));
    QStringList abiertas;
    // URLs are captured here instead of being opened; returning true counts as a successful open.
    SetAbridorParaPruebas([&](const QString& url) {
        abiertas << url;
        return true;
    });
    const qsizetype avisos = prompts().size();
    QTest::keyClick(form().txtParaWhatsapp(), Qt::Key_F2);
    SetAbridorParaPruebas({});
    // A successful WhatsApp send adds no message box.
    EXPECT_EQ(prompts().size(), avisos);
    // The number 0341-4440000 loses its dash and becomes 03414440000; the link carries it after
    // "+549", URL-encoded as "%2B54903414440000".
    EXPECT_EQ(abiertas,
              QStringList{QStringLiteral("https://web.whatsapp.com/send?phone=%2B54903414440000&text=Hola")});
    // The row records De as ADMIN, a fixed subject, CuentaEmail "Whatsapp" and Tipo E.
    EXPECT_EQ(log(QStringLiteral("De, Para, Asunto, Mensaje, Status, CodigoActivador, CuentaEmail, Tipo")),
              QStringLiteral("ADMIN|03414440000|Enviado Via Whatsapp|Hola|OK||Whatsapp|E"));

    // The bar's "Cerrar" leaves by the WhatsApp exit: the run goes on.
    clickBar("SALIR_50");
    EXPECT_FALSE(form().Cargado());
    EXPECT_EQ(gModoEnvio, 0);
    EXPECT_TRUE(form().pSalir);
    EXPECT_TRUE(form().SalidaWhatsapp());
}

TEST_F(FrmEnviarTest, BarsCerrarInEmailModeStopsTheRunAndUnknownWordsDoNothing)
{
    mostrar();
    // A key the bar does not know leaves the form as it was, still loaded.
    form().UtilNet1_ItemClick(QStringLiteral("Planilla"));
    EXPECT_TRUE(form().Cargado());
    clickBar("Whatsapp");
    // Switching back to Email hides the WhatsApp frame and clears its tick.
    clickBar("Email");
    EXPECT_TRUE(form().frameWhatsapp()->isHidden());
    EXPECT_FALSE(form().UtilNet1()->ItemChecked(QStringLiteral("Whatsapp")));
    clickBar("SALIR_50");
    EXPECT_FALSE(form().Cargado());
    // In email mode the exit sets gModoEnvio to 2 and does not take the WhatsApp exit.
    EXPECT_EQ(gModoEnvio, 2);
    EXPECT_FALSE(form().SalidaWhatsapp());
}

// The HTML preview depends on the variables set before the load.
TEST_F(FrmEnviarTest, WebPreviewOfTheHtmlLetter)
{
    QTemporaryDir carpeta;
    const QString html = testing_support::WriteFile(carpeta.filePath(QStringLiteral("carta.htm")),
                                                    "<HTML><BODY><B>Estado de cuenta</B></BODY></HTML>");
    form().MostrarAntes = true;
    form().ArchivoWeb = html;
    EXPECT_FALSE(form().WebBrowser1()->isHidden());
    EXPECT_TRUE(form().WebBrowser1()->toPlainText().contains(QStringLiteral("Estado de cuenta")));
    // With the preview showing, the body box is 1260 twips high.
    EXPECT_EQ(form().txtfields(3)->height(), vb::TwipsToPixels(1260));
    form().Unload();
    // After the reload with EnvioManual set, the browser is hidden and the body box is 5460 twips
    // high.
    form().EnvioManual = true;
    EXPECT_TRUE(form().WebBrowser1()->isHidden());
    EXPECT_EQ(form().txtfields(3)->height(), vb::TwipsToPixels(5460));
}

TEST_F(FrmEnviarTest, ContactPanelFollowsTheRecipient)
{
    exec(
        QStringLiteral("INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, Cargo, Telefono, email) VALUES "
                       "(NULL, 'Compras', '341-555', 'ana@x.example')"));
    QDialog* v = mostrar();
    Q_UNUSED(v);
    auto* para = qobject_cast<QLineEdit*>(form().txtfields(1));
    para->setFocus();
    para->setText(QStringLiteral("ana@x.example;"));
    // Moving focus out of "Para" runs the contact lookup for the typed address.
    form().TxtCargo()->setFocus();  // leaving "Para" looks the contact up
    EXPECT_EQ(form().TxtNombre()->text(), kCueNombre);
    // The cue text is also marked by its ForeColor property value.
    EXPECT_EQ(form().TxtNombre()->property("ForeColor").toLongLong(), -2147483631LL);
    EXPECT_EQ(form().TxtTelefono()->text(), QStringLiteral("341-555"));
    // Entering a box on its cue empties it; leaving it empty puts the cue back.
    form().TxtNombre()->setFocus();
    EXPECT_EQ(form().TxtNombre()->text(), QString());
    // Up in the phone box moves focus back to the Cargo box; leaving the name box empty puts its
    // cue back.
    QTest::keyClick(form().TxtTelefono(), Qt::Key_Up);
    EXPECT_TRUE(form().TxtCargo()->hasFocus());
    EXPECT_EQ(form().TxtNombre()->text(), kCueNombre);

    para->setFocus();
    para->setText(QStringLiteral("nuevo@x.example"));
    // An address with no contact row fills every panel box with its cue.
    form().TxtCargo()->setFocus();
    EXPECT_EQ(form().TxtCargo()->text(), kCueCargo);
    EXPECT_EQ(form().TxtTelefono()->text(), kCueTelefono);

    // The recipient is recorded with what the panel holds, the cue texts as empty values.
    form().TxtNombre()->setText(QStringLiteral("Nuevo Contacto"));
    // The row saved on the next line stores an empty Cargo for this text, as the expected result
    // shows.
    form().TxtCargo()->setText(QStringLiteral("INGRESE EL CARGO"));
    form().GrabarContacto();
    EXPECT_EQ(
        rows(QStringLiteral(
            "select Nombre_y_Apellido, Cargo, CELULAR from MA_CONTACTOS where email = 'nuevo@x.example'")),
        QStringLiteral("Nuevo Contacto||"));
    // After the save the contact has a positive id.
    EXPECT_GT(form().ObtenerIdContacto(), 0);
}

// The file chooser runs its own event loop, so answers are scripted with a timer that fires inside
// that loop.
TEST_F(FrmEnviarTest, AttachmentChooserAppendsOrReportsTheCancel)
{
    QTemporaryDir carpeta;
    for (const char* n : {"1.pdf", "2.pdf"})
        testing_support::WriteFile(carpeta.filePath(QLatin1String(n)), "x");
    mostrar();
    // The text already in the box must stay at the front after a pick.
    form().txtAttach()->setText(QStringLiteral("/previo.pdf"));
    const auto responder = [&](std::function<void(QFileDialog*)> accion) {
        // Runs on the event loop once cmdBrowse_Click has opened its dialog, and finds the dialog
        // among the top-level widgets.
        QTimer::singleShot(0, [accion] {
            // At most 2000 tries 10 ms apart, about 20 seconds, before the test fails.
            for (int i = 0; i < 2000; ++i) {  // the dialog shows at once unless the machine is loaded
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                        EXPECT_EQ(d->windowTitle(), QStringLiteral("Select File Attachment(s)"));
                        accion(d);
                        return;
                    }
                QTest::qWait(10);
            }
            ADD_FAILURE() << "no file dialog";
        });
    };
    responder([&](QFileDialog* d) {
        d->setDirectory(carpeta.path());
        // Two quoted names select both files at once.
        d->selectFile(QStringLiteral("\"1.pdf\" \"2.pdf\""));
        QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    });
    form().cmdBrowse_Click();
    // The picks are added after the earlier text, each joined with ';', in the order they were
    // chosen.
    EXPECT_EQ(form().txtAttach()->text(),
              QStringLiteral("/previo.pdf;") + carpeta.filePath(QStringLiteral("1.pdf")) +
                  QStringLiteral(";") + carpeta.filePath(QStringLiteral("2.pdf")));
    // Cancelling leaves the text as it was and shows a box titled "Error".
    responder([](QFileDialog* d) { d->reject(); });
    const QString antes = form().txtAttach()->text();
    form().cmdBrowse_Click();
    EXPECT_EQ(form().txtAttach()->text(), antes);
    ASSERT_FALSE(boxes_->asked().empty());
    EXPECT_EQ(boxes_->asked().back().title, QStringLiteral("Error"));
}

// With no sending account configured, an unattended send must finish without waiting for the user
// and still record the failure.
TEST_F(FrmEnviarTest, UnattendedSendNeverBlocksAndLeavesItsTrace)
{
    // Removing email_usuario is what leaves the account unconfigured.
    exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'email_usuario'"));
    auto desatendido = std::make_shared<platform::UnattendedAnswerer>();
    // The unattended answerer replaces the scripted boxes for this send, so no box waits for an
    // answer.
    platform::SetMessageBoxAnswerer(desatendido);
    form().MostrarAntes = false;
    form().setTexto(1, QStringLiteral("a@x.example"));
    form().setTexto(2, QStringLiteral("Saldo"));
    form().Mostrar(false);
    form().cmdSend_Click();
    boxes_ = testing_support::ScriptBoxes();
    // The failure reason must appear in the program's error log file as well as in the logged row.
    const QByteArray kqerr = testing_support::ReadFile(platform::ProgramErrorLogPath());
    EXPECT_TRUE(kqerr.contains(kCuentaNoConfigurada.toLatin1())) << kqerr.toStdString();
    EXPECT_EQ(log(QStringLiteral("Status")), QStringLiteral("ERROR AL ENVIAR: ") + kCuentaNoConfigurada);
}

// The pictures are taken in email mode, then again after Image1_Click with the WhatsApp boxes
// filled in.
TEST_F(FrmEnviarTest, Screenshots)
{
    exec(
        QStringLiteral("INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, Cargo, Telefono, email) VALUES "
                       "('Ana Perez', 'Compras', '341-555', 'ana@x.example')"));
    form().setTexto(1, QStringLiteral("ana@x.example"));
    // Fills the contact panel from the inserted row before the first picture.
    form().VerificarContacto();
    form().setTexto(2, QStringLiteral("Estado de cuenta - Cliente SA"));
    form().txtAttach()->setText(QStringLiteral("/tmp/resumen.pdf"));
    mostrar();
    EXPECT_FALSE(
        testing_support::SaveScreenshot(*form().Ventana(), QStringLiteral("frm_enviar_email")).isEmpty());
    form().Image1_Click();
    form().txtParaWhatsapp()->setText(QStringLiteral("3415551234"));
    form().txtMensajeWhatsapp()->setPlainText(QStringLiteral("Estado de cuenta - Cliente SA"));
    EXPECT_FALSE(
        testing_support::SaveScreenshot(*form().Ventana(), QStringLiteral("frm_enviar_whatsapp")).isEmpty());
}

// The routines that report how a send ended: each writes a row, and the notice shown depends on
// the mode and the flags.
TEST_F(FrmEnviarTest, OutcomeRoutinesWriteTheirRows)
{
    form().MostrarAntes = true;
    form().Cuenta = QStringLiteral("000123");
    form().setTexto(1, QStringLiteral("a@x.example"));
    form().setTexto(2, QStringLiteral("Saldo"));
    // A file that is there: a row names only files a mail could carry.
    QTemporaryDir carpeta;
    const QString adjunto = testing_support::WriteFile(carpeta.filePath(QStringLiteral("a.pdf")), "%PDF");
    form().txtAttach()->setText(adjunto);
    // Disabled here to show that EnvioFallido enables the send button again.
    form().cmdSend()->setEnabled(false);
    form().EnvioFallido();
    EXPECT_EQ(prompts(), QStringList{QStringLiteral(
                             "El env\u00EDo del Email fall\u00F3 por las posibles razones:: \r\n"
                             "No se pudo enviar el correo, verifique la configuracion de la cuenta")});
    EXPECT_TRUE(form().cmdSend()->isEnabled());
    // An automatic send shows nothing and still logs.
    form().MostrarAntes = false;
    form().MostrarFalloEnvio(QStringLiteral("otra razon"));
    EXPECT_EQ(prompts().size(), 1);
    // Two or more addresses picked in the lookup: no notice after a success.
    gValoresConsulta = QStringList{QString(), QStringLiteral("a"), QStringLiteral("b")};
    form().lblProgress()->setText(QStringLiteral("50%"));
    form().EnvioCorrecto();
    // A success clears the progress label.
    EXPECT_EQ(form().lblProgress()->text(), QString());
    // A silent form shows no notice either.
    gValoresConsulta = QStringList{QString()};
    form().pSilencioso = true;
    form().EnvioCorrecto();
    EXPECT_EQ(prompts().size(), 1);
    // The four calls give four rows: two errors with their reasons, then two OK rows, all naming
    // the attached file.
    EXPECT_EQ(
        log(QStringLiteral("Para, Asunto, Adjunto, CodigoActivador, Status, Cuenta, CuentaEmail, Tipo")),
        QStringLiteral("a@x.example|Saldo|%1||ERROR AL ENVIAR: No se pudo enviar el correo, verifique la "
                       "configuracion de la cuenta|000123|cobranzas@empresa.example|E;"
                       "a@x.example|Saldo|%1||ERROR AL ENVIAR: otra razon|000123|cobranzas@empresa.example|E;"
                       "a@x.example|Saldo|%1||OK|000123|cobranzas@empresa.example|E;"
                       "a@x.example|Saldo|%1||OK|000123|cobranzas@empresa.example|E")
            .arg(adjunto));
    // With IdEvento the form hides itself after a success.
    form().pSilencioso = false;
    // With IdEvento set, a success hides the window.
    form().IdEvento = QStringLiteral("7");
    mostrar();
    form().EnvioCorrecto();
    EXPECT_FALSE(form().Ventana()->isVisible());
    // MostrarProgreso writes the percent with a "%" sign, so 40 becomes "40%".
    form().MostrarProgreso(40);
    EXPECT_EQ(form().lblProgress()->text(), QStringLiteral("40%"));
    form().AgregarEstado(QStringLiteral("Conectando"));
    EXPECT_EQ(form().lstStatus()->count(), 1);
}

// archAdjunto is turned into a PDF name only when it is set before the load.
TEST_F(FrmEnviarTest, ReportAttachmentTurnedIntoAPdfOnlyWhenSetBeforeTheLoad)
{
    form().archAdjunto = QStringLiteral("/no/existe/CARTA.rpt");
    // Reading the box loads the form, which replaces the .rpt name with a .PDF path and writes
    // that path back to archAdjunto.
    const QString adjunto = form().txtAttach()->text();
    EXPECT_TRUE(adjunto.endsWith(QStringLiteral(".PDF"))) << adjunto.toStdString();
    EXPECT_EQ(form().archAdjunto, adjunto);
    form().Unload();
    form().Ventana();  // loads
    // Set after the load, the name stays as given and the attachment box stays empty.
    form().archAdjunto = QStringLiteral("/no/existe/OTRA.RPT");
    EXPECT_EQ(form().txtAttach()->text(), QString());
    EXPECT_EQ(form().archAdjunto, QStringLiteral("/no/existe/OTRA.RPT"));
}

TEST_F(FrmEnviarTest, ModalFormClosedByItsEscKey)
{
    form().setTexto(2, QStringLiteral("Saldo"));
    // Fires inside Mostrar(true)'s modal loop; Esc closes the form, so Mostrar returns.
    QTimer::singleShot(0, [this] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form().Ventana()));
        QTest::keyClick(form().txtfields(1), Qt::Key_Escape);
    });
    form().Mostrar(true);
    EXPECT_FALSE(form().Cargado());
    EXPECT_EQ(gModoEnvio, 2);
}

namespace {

// The lookup window as the driver sees it: answers from a queue and keeps what it was asked.
class VentanasGuionadas : public VentanasConsulta {
public:
    // Answers are used from the front, one per lookup, so each test queues as many as the lookups
    // it runs.
    std::vector<RespuestaConsulta> respuestas;
    std::vector<PedidoConsulta> pedidos;
    // Records the request first, so a test can still inspect it, then hands back the oldest queued
    // answer.
    RespuestaConsulta MostrarLista(const PedidoConsulta& pedido) override
    {
        pedidos.push_back(pedido);
        RespuestaConsulta r = respuestas.front();
        respuestas.erase(respuestas.begin());
        return r;
    }
};

}  // namespace

TEST_F(FrmEnviarTest, LookupsGoThroughTheProgramsLookupDriver)
{
    auto ventanas = std::make_shared<VentanasGuionadas>();
    // Every lookup in this test goes through the scripted windows until the driver is reset to
    // nullptr.
    SetVentanasConsulta(ventanas);
    RespuestaConsulta dos;
    dos.Valores = QStringList{QStringLiteral("a@x.example"), QStringLiteral("b@x.example")};
    RespuestaConsulta cancelada;
    // A default answer with no values stands for a cancelled list.
    RespuestaConsulta contacto;
    contacto.Valores = QStringList{QString(), QStringLiteral("0341-4440000")};
    ventanas->respuestas = {dos, cancelada, contacto};

    // The apostrophe in Cuenta comes out doubled in the contact SQL as '00''1'.
    form().Cuenta = QStringLiteral("00'1");
    form().CmdConsultar_Click();
    EXPECT_EQ(form().Texto(1), QStringLiteral("a@x.example;b@x.example"));
    // Size 3 is the leading empty entry plus the two picked addresses.
    EXPECT_EQ(gValoresConsulta.size(), 3);
    form().setTexto(1, QStringLiteral("previo@x.example"));
    // The cancelled answer clears the "Para" box even though it held an earlier address.
    form().CmdConsultar_Click();
    EXPECT_EQ(form().Texto(1), QString());
    form().cmdConsultarContacto_Click();
    EXPECT_EQ(form().txtParaWhatsapp()->text(), QStringLiteral("0341-4440000"));
    SetVentanasConsulta(nullptr);

    ASSERT_EQ(ventanas->pedidos.size(), 3u);
    EXPECT_EQ(ventanas->pedidos[0].sql, QStringLiteral("Select * from vt_e_mail order by razonsocial"));
    EXPECT_TRUE(ventanas->pedidos[0].CheckBoxes);
    EXPECT_EQ(ventanas->pedidos[0].CampoDevuelto, QStringLiteral("email"));
    // The contact lookup shows no check boxes and returns two fields, celular and telefono.
    EXPECT_FALSE(ventanas->pedidos[2].CheckBoxes);
    EXPECT_EQ(ventanas->pedidos[2].sql,
              QStringLiteral("select nombre_y_apellido,celular,telefono From vt_ma_cuentas_contactos where "
                             "cuenta='00''1' order by nombre_y_apellido "));
    EXPECT_EQ(ventanas->pedidos[2].CmpsDevueltos.value_or(QStringList()),
              (QStringList{QStringLiteral("celular"), QStringLiteral("telefono")}));
}
