// The sender's account, the last message, the send log and the last-mail text.

#include "messaging/cuenta_mail.h"
#include "messaging/e_mail_aux.h"
#include "messaging/registro_envio.h"
#include "messaging_test_support.h"
#include "platform/runtime/text_codec.h"
#include "platform/suite/info_equipo.h"

using namespace core;
using namespace db;
using namespace messaging;
using namespace platform;

using messaging_test::DemoDbTest;
using messaging_test::MensajeriaDbTest;

namespace {

// Fixture for account-loading tests that adds a `usuario` helper for TA_USUARIOS rows; each test
// starts from the messaging test database, with no user rows until the helper adds them.
class CuentaMailTest : public MensajeriaDbTest {
protected:
    // Inserts one user row. Name, server type and address are quoted through SQLValue. Password,
    // display name and other-server host are fixed, so every test that uses it can expect that
    // password and that host back. An empty `de` is passed as a null QVariant, so email_de is
    // stored as NULL rather than as an empty string, and the loader then falls back to
    // configuration.
    void usuario(const QString& nombre, const QString& servidor, const QString& mail,
                 const QString& de = QString())
    {
        // Each call adds a row and deletes none, so a caller that loops must clear the table first
        // to keep a single row per user.
        exec(
            QStringLiteral(
                "INSERT INTO TA_USUARIOS (NOMBRE, eMail_Server, email_usuario, email_Password, Email_Nombre, "
                "email_ServerOtro, email_de) VALUES (") +
            DB_Dll::SQLValue(nombre) + QStringLiteral(",") + DB_Dll::SQLValue(servidor) +
            QStringLiteral(",") + DB_Dll::SQLValue(mail) +
            QStringLiteral(", 'secreto', 'Nombre Usuario', 'smtp.usuario.example', ") +
            DB_Dll::SQLValue(de.isEmpty() ? QVariant() : QVariant(de)) + QStringLiteral(")"));
    }
};

}  // namespace

// Loads the account twice from the demo data: once for the logged-in user, whose row holds its own
// address and name, and once for VENTAS, which has no address of its own and gets everything from
// company configuration.
TEST_F(DemoDbTest, AccountOfAUserWithItsOwnRowAndOfOneWithout)
{
    CuentaMail admin;
    // CargarCuentaMail fills the struct passed by reference; it takes the user from
    // gUsuarioLogeado at call time.
    CargarCuentaMail(admin);
    EXPECT_EQ(admin.UsuarioMail, QStringLiteral("administracion@demo.example"));
    EXPECT_EQ(admin.NombreRemitente, QStringLiteral("Administracion Demo"));
    // What the row leaves blank comes from the company's configuration.
    EXPECT_EQ(admin.TipoServidor, QStringLiteral("OTRO"));
    // Host and port are compared as strings; the port is text like "25", not a number.
    EXPECT_EQ(admin.ServidorSmtp, QStringLiteral("localhost"));
    EXPECT_EQ(admin.PuertoSmtp, QStringLiteral("25"));
    EXPECT_EQ(admin.DireccionRemitente, QStringLiteral("cobranzas@demo.example"));
    EXPECT_TRUE(admin.Configurada());

    // Changing the global user before the next load is enough to make CargarCuentaMail read a
    // different row.
    gUsuarioLogeado = QStringLiteral("VENTAS");
    CuentaMail ventas;
    CargarCuentaMail(ventas);
    // With no address on the user's row, the account name and sender name both come from
    // configuration.
    EXPECT_EQ(ventas.UsuarioMail, QStringLiteral("cobranzas@demo.example"));
    EXPECT_EQ(ventas.NombreRemitente, QStringLiteral("Cobranzas Demo"));
    EXPECT_EQ(ventas.ClaveMail, QString());  // the demo ships no password
}

// Configuration sets port 587, then each case replaces the single ADMIN row with a different
// server type. The port follows the type: "Gmail" gives 465; "Otro", "OTRO" and "Hotmail  "
// (trailing spaces) give 25; "Exchange" and an empty type fall back to the configured 587.
TEST_F(CuentaMailTest, PortFollowsTheServerTypeOfTheUsersRow)
{
    setConfig(QStringLiteral("email_puerto"), QStringLiteral("587"));
    const struct {
        const char* servidor;
        const char* puerto;
    } casos[] = {{"Gmail", "465"},    {"Otro", "25"},      {"OTRO", "25"},
                 {"Hotmail  ", "25"}, {"Exchange", "587"}, {"", "587"}};
    // Clearing the table keeps exactly one ADMIN row per case, so no earlier case's row can be the
    // one loaded.
    for (const auto& caso : casos) {
        exec(QStringLiteral("DELETE FROM TA_USUARIOS"));
        usuario(QStringLiteral("ADMIN"), QLatin1String(caso.servidor), QStringLiteral("yo@empresa.example"));
        CuentaMail c;
        CargarCuentaMail(c);
        // Streaming the server type into the failure message names the case that failed.
        EXPECT_EQ(c.PuertoSmtp, QLatin1String(caso.puerto)) << caso.servidor;
        EXPECT_EQ(c.ClaveMail, QStringLiteral("secreto"));
        // The host is the row's other-server host whatever the type, even for "Gmail".
        EXPECT_EQ(c.ServidorSmtp, QStringLiteral("smtp.usuario.example"));
    }
}

// With no user row and no mail configuration, the load leaves the account unconfigured and does
// not fill in any sender of its own.
TEST_F(CuentaMailTest, NoAccountAnywhereIsNotConfiguredAndCarriesNoBuiltInSender)
{
    CuentaMail c;
    c.AutenticacionMail = QStringLiteral("True");  // an earlier load's value stays
    CargarCuentaMail(c);
    // Configurada is false here with user, password and server all empty; the field preset before
    // the load is left as it was, not cleared.
    EXPECT_FALSE(c.Configurada());
    EXPECT_TRUE(c.UsuarioMail.isEmpty());
    EXPECT_TRUE(c.ClaveMail.isEmpty());
    EXPECT_TRUE(c.ServidorSmtp.isEmpty());
    EXPECT_EQ(c.AutenticacionMail, QStringLiteral("True"));
}

// The configured sender is stored padded with spaces to show that the loader trims it.
TEST_F(CuentaMailTest, SenderAddressFromTheRowElseFromConfiguration)
{
    setConfig(QStringLiteral("eMail_De"), QStringLiteral("  ventas@empresa.example "));
    // The row's own email_de, passed as the helper's fourth argument, is stored instead of NULL.
    usuario(QStringLiteral("ADMIN"), QStringLiteral("OTRO"), QStringLiteral("yo@empresa.example"),
            QStringLiteral("de@empresa.example"));
    CuentaMail c;
    CargarCuentaMail(c);
    // A sender address on the user's row takes precedence over the configured one.
    EXPECT_EQ(c.DireccionRemitente, QStringLiteral("de@empresa.example"));
    // A user with no row reloads into the same object; DireccionRemitente is overwritten with the
    // trimmed configured value, not kept from the previous load.
    gUsuarioLogeado = QStringLiteral("OTRO_USUARIO");
    CargarCuentaMail(c);
    EXPECT_EQ(c.DireccionRemitente, QStringLiteral("ventas@empresa.example"));
}

// MensajeInicial returns the text already in the body if there is any. Otherwise it returns the
// last stored message for this user, or the signature built from the trimmed company name after
// two CRLFs.
TEST_F(MensajeriaDbTest, InitialBodyRestoresTheLastMessageOrPutsTheSignature)
{
    setConfig(QStringLiteral("Nombre"), QStringLiteral(" Empresa Demo SA "));
    // Only the prefix is checked: the key begins with "UM_" followed by the logged-in user's name.
    const QString clave = ClaveUltimoMensaje();
    EXPECT_TRUE(clave.startsWith(QStringLiteral("UM_ADMIN")));
    // Nothing stored: the signature.
    EXPECT_EQ(MensajeInicial(QString()), QStringLiteral("\r\n\r\nEmpresa Demo SA"));
    // A body of only spaces counts as empty and also gets the signature.
    EXPECT_EQ(MensajeInicial(QStringLiteral("   ")), QStringLiteral("\r\n\r\nEmpresa Demo SA"));
    // A body already written stays.
    EXPECT_EQ(MensajeInicial(QStringLiteral("Hola")), QStringLiteral("Hola"));
    // The send stores the body as the auxiliary value with an empty value.
    exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', ") +
         DB_Dll::SQLValue(clave) + QStringLiteral(", '', 'Estimado cliente,\r\nsaludos')"));
    // The restored text is read from VALORAUX; VALOR being empty does not stop it.
    EXPECT_EQ(MensajeInicial(QString()), QStringLiteral("Estimado cliente,\r\nsaludos"));
    // A stored message with a web address is not restored.
    exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALORAUX = 'ver HTTP://x.example' WHERE CLAVE = ") +
         DB_Dll::SQLValue(clave));
    // Even written with an uppercase scheme, a web address in the stored message makes
    // MensajeInicial fall back to the signature.
    EXPECT_EQ(MensajeInicial(QString()), QStringLiteral("\r\n\r\nEmpresa Demo SA"));
}

// EstiloBarraMensaje returns 5 when the ini file has no matching section. Once a section named
// from the machine identity in uppercase plus "_EMPRESAStyles" holds Styles=1, it returns 2, even
// though the argument is passed in lowercase.
TEST_F(MensajeriaDbTest, BarStyleFromTheIniFile)
{
    EXPECT_EQ(EstiloBarraMensaje(QStringLiteral("EMPRESA")), 5);
    const QString seccion = gInfoEquipo->Identidad().toUpper() + QStringLiteral("_EMPRESAStyles");
    // The section is written with CRLF line ends and Latin-1 into the program folder, where the
    // lookup reads it.
    testing_support::WriteFile(programa_.file(QStringLiteral("qv215tz.ini")),
                               ("[" + seccion + "]\r\nStyles=1\r\n").toLatin1());
    EXPECT_EQ(EstiloBarraMensaje(QStringLiteral("empresa")), 2);
}

// ---- send log ----

namespace {

// Builds one send with every field filled. It has a quote in the body, two attachments separated
// by ";", and a WhatsApp number with spaces, dashes, a slash and a plus. These are the inputs
// whose handling the log rows below pin down.
DatosEnvio Mensaje()
{
    DatosEnvio d;
    d.De = QStringLiteral("yo@empresa.example");
    d.Para = QStringLiteral("cliente@x.example;");
    d.Asunto = QStringLiteral("Saldo");
    d.Mensaje = QStringLiteral("Texto con 'comillas'");
    d.Adjunto = QStringLiteral("/tmp/a.pdf;/tmp/b.pdf");
    // The log keeps only the plus and the digits of this number, as the fourth expected row shows.
    d.ParaWhatsapp = QStringLiteral(" +54 9-341/555 1234 ");
    d.MensajeWhatsapp = QStringLiteral("Hola por whatsapp");
    d.Cuenta = QStringLiteral("000123");
    d.UsuarioMail = QStringLiteral("cuenta@empresa.example");
    return d;
}

}  // namespace

// Writes five log rows through RegistrarEnvio: a success, a failure with a reason, a failure with
// a code, a WhatsApp success and an e-mail success with a voucher. It then compares them column by
// column in insertion order.
TEST_F(DemoDbTest, SendLogRowsOfTheSuccessAndFailureRoutines)
{
    // Emptying the table leaves only this test's five rows for the ordered comparison.
    gDB->EjecutaConsultaSQL(QStringLiteral("DELETE FROM MA_EMAILMOV"));
    DatosEnvio d = Mensaje();
    ASSERT_TRUE(RegistrarEnvio(d, false));
    // A failure without a code stores "ERROR AL ENVIAR: " followed by the reason.
    ASSERT_TRUE(RegistrarEnvio(
        d, true, QStringLiteral("No se pudo enviar el correo, verifique la configuracion de la cuenta")));
    // When a code is given, it becomes the whole Status and the reason is dropped. The code is
    // also stored in CodigoActivador.
    ASSERT_TRUE(RegistrarEnvio(d, true, QStringLiteral("ignorado"),
                               QStringLiteral("EXE devolvi\u00F3 c\u00F3digo 3")));
    d.TC = QStringLiteral("FC");
    d.IdComprobante = QStringLiteral("A000100000001");
    // A true fifth argument writes a WhatsApp row. De becomes the user, Para the cleaned number,
    // Asunto "Enviado Via Whatsapp", the body the WhatsApp text, and CuentaEmail "Whatsapp"; no
    // attachment is stored. From here on TC and IdComprobante are set on the send and appear in
    // the rows.
    ASSERT_TRUE(RegistrarEnvio(d, false, QString(), QString(), true));
    ASSERT_TRUE(RegistrarEnvio(d, false, QString(), QString(), QVariant()));  // Null: an e-mail row

    // The fixture's rows() joins columns with "|" and rows with ";". Every row carries the logged
    // user ADMIN and Tipo "E".
    EXPECT_EQ(
        rows(QStringLiteral(
            "select De,Para,Asunto,Mensaje,Adjunto,CodigoActivador,Usuario,TC,IdComprobante,Status,"
            "Cuenta,CuentaEmail,Tipo from MA_EMAILMOV order by id")),
        QStringLiteral(
            "yo@empresa.example|cliente@x.example;|Saldo|Texto con "
            "'comillas'|/tmp/a.pdf;/tmp/b.pdf||ADMIN|||OK|"
            "000123|cuenta@empresa.example|E;"
            "yo@empresa.example|cliente@x.example;|Saldo|Texto con 'comillas'|/tmp/a.pdf;/tmp/b.pdf||ADMIN|||"
            "ERROR AL ENVIAR: No se pudo enviar el correo, verifique la configuracion de la cuenta|"
            "000123|cuenta@empresa.example|E;"
            "yo@empresa.example|cliente@x.example;|Saldo|Texto con 'comillas'|/tmp/a.pdf;/tmp/b.pdf|"
            "EXE devolvi\u00F3 c\u00F3digo 3|ADMIN|||EXE devolvi\u00F3 c\u00F3digo "
            "3|000123|cuenta@empresa.example|E;"
            "ADMIN|+5493415551234|Enviado Via Whatsapp|Hola por whatsapp|||ADMIN|FC|A000100000001|OK|000123|"
            "Whatsapp|E;"
            "yo@empresa.example|cliente@x.example;|Saldo|Texto con "
            "'comillas'|/tmp/a.pdf;/tmp/b.pdf||ADMIN|FC|"
            "A000100000001|OK|000123|cuenta@empresa.example|E"));
    // The insert fills FechaHora itself on every row.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from MA_EMAILMOV where FechaHora is not null")),
              QStringLiteral("5"));
}

// Arguments are (failed, reason, code, WhatsApp). A success is "OK" whatever else is passed. A
// failure without a code is the prefix plus the reason; a failure with a code is the code alone,
// for WhatsApp too. EsFilaWhatsapp is false for null and 0 and true for true and -1.
TEST(EstadoEnvio, StatusRules)
{
    EXPECT_EQ(EstadoEnvio(false, QStringLiteral("x"), QStringLiteral("y"), false), QStringLiteral("OK"));
    EXPECT_EQ(EstadoEnvio(true, QStringLiteral("motivo"), QString(), false),
              QStringLiteral("ERROR AL ENVIAR: motivo"));
    EXPECT_EQ(EstadoEnvio(true, QStringLiteral("motivo"), QStringLiteral("COD"), false),
              QStringLiteral("COD"));
    EXPECT_EQ(EstadoEnvio(true, QStringLiteral("motivo"), QStringLiteral("COD"), true),
              QStringLiteral("COD"));
    EXPECT_EQ(EstadoEnvio(false, QString(), QStringLiteral("COD"), true), QStringLiteral("OK"));
    EXPECT_FALSE(EsFilaWhatsapp(QVariant()));
    EXPECT_FALSE(EsFilaWhatsapp(0));
    EXPECT_TRUE(EsFilaWhatsapp(true));
    EXPECT_TRUE(EsFilaWhatsapp(-1));
}

// Replaces the view's insert trigger with one that always aborts, so writing a log row fails
// inside the database.
TEST_F(MensajeriaDbTest, SendLogFailureToWriteGoesToTheErrorDialog)
{
    exec(QStringLiteral("DROP TRIGGER TI_v_ma_emailmov"));
    exec(
        QStringLiteral("CREATE TRIGGER TI_v_ma_emailmov INSTEAD OF INSERT ON v_ma_emailmov BEGIN "
                       "SELECT RAISE(ABORT, 'sin lugar'); END"));
    // Queues the answer for the error box that the failed write raises.
    boxes_->push(vb::vbCancel);
    EXPECT_FALSE(RegistrarEnvio(Mensaje(), false));
    ASSERT_FALSE(boxes_->asked().empty());
    // The box's title names RegistrarEnvio, the routine that failed.
    EXPECT_TRUE(boxes_->asked().back().title.contains(QStringLiteral("RegistrarEnvio")));
    EXPECT_EQ(log(QStringLiteral("count(*)")), QStringLiteral("0"));
}

// ---- last mail ----

TEST_F(DemoDbTest, LastMailOfAnAccountAndOfAVoucher)
{
    // Starts from an empty log so only the three rows below compete for "last".
    gDB->EjecutaConsultaSQL(QStringLiteral("DELETE FROM MA_EMAILMOV"));
    // Inserts a row for account 000777 with sender 'b' and subject 's'. Values are spliced in with
    // arg(), so they must not contain quotes.
    const auto fila = [](const char* tc, const char* id, const char* fecha, const char* para,
                         const char* status) {
        gDB->EjecutaConsultaSQL(
            QStringLiteral("INSERT INTO MA_EMAILMOV (De, Para, Asunto, FechaHora, TC, IdComprobante, "
                           "Status, Cuenta) VALUES ('b', '%1', 's', '%2', '%3', '%4', '%5', '000777')")
                .arg(QLatin1String(para), QLatin1String(fecha), QLatin1String(tc), QLatin1String(id),
                     QLatin1String(status)));
    };
    // The oldest row, with no type or id; it must lose to the next one by FechaHora.
    fila("", "", "2024-02-01 09:00:00", "viejo", "OK");
    fila("", "", "2024-03-01 10:05:00", "a", "OK");
    // The newest row belongs to a voucher. It is not returned for the account-only lookup, which
    // picks the earlier untyped row.
    fila("FC", "A0001", "2024-03-02 11:00:00", "c", "ERROR AL ENVIAR: x");
    const QString s = messaging::eMailAux::kSeparadorUltimoMail;
    // The account form is date as dd/MM/yyyy hh:mm:ss, recipient, sender with a leading space,
    // subject and status, joined by kSeparadorUltimoMail.
    EXPECT_EQ(messaging::eMailAux::UltimoMailEnviado(QString(), QString(), QStringLiteral("000777")),
              QStringLiteral("01/03/2024 10:05:00") + s + QStringLiteral("a") + s + QStringLiteral(" b") + s +
                  QStringLiteral("s") + s + QStringLiteral("OK"));
    // The voucher form puts Status first, followed by date, recipient, sender and subject.
    EXPECT_EQ(messaging::eMailAux::UltimoMailEnviado(QStringLiteral("FC"), QStringLiteral("A0001"),
                                                     QStringLiteral("000777")),
              QStringLiteral("ERROR AL ENVIAR: x") + s + QStringLiteral("02/03/2024 11:00:00") + s +
                  QStringLiteral("c") + s + QStringLiteral(" b") + s + QStringLiteral("s"));
    // A voucher id with no row gives an empty string, not an error box.
    EXPECT_EQ(messaging::eMailAux::UltimoMailEnviado(QStringLiteral("FC"), QStringLiteral("A0002"),
                                                     QStringLiteral("000777")),
              QString());
    // A quote in a value is part of the value, not of the statement.
    EXPECT_EQ(messaging::eMailAux::UltimoMailEnviado(QString(), QString(), QStringLiteral("x' or '1'='1")),
              QString());
    // None of the lookups above, including the quoted one, raised a message box.
    EXPECT_TRUE(boxes_->asked().empty());
}

// A row written by RegistrarEnvio is found by UltimoMailEnviado for its account; the text ends
// with the subject and "OK".
TEST_F(DemoDbTest, LastMailAfterTheFormsOwnRow)
{
    DatosEnvio d = Mensaje();
    d.Cuenta = QStringLiteral("000888");
    ASSERT_TRUE(RegistrarEnvio(d, false));
    const QString texto =
        messaging::eMailAux::UltimoMailEnviado(QString(), QString(), QStringLiteral("000888"));
    EXPECT_TRUE(texto.endsWith(messaging::eMailAux::kSeparadorUltimoMail + QStringLiteral("Saldo") +
                               messaging::eMailAux::kSeparadorUltimoMail + QStringLiteral("OK")))
        << texto.toStdString();
}
