// The e-mail send's rules without a window: server and port, subject, HTML vowels, error boxes.

#include <gtest/gtest.h>

#include "messaging/envio_correo.h"
#include "platform/mail/py_email.h"
#include "platform/runtime/settings.h"
#include "support/qstring_printer.h"

using namespace mail;
using namespace messaging;
using namespace vb;

namespace {

// Each row sends an account type, a server field, a user and port text, and expects a server and a
// port. The rows show several rules. The type matches regardless of case ("gmail", "Gmail",
// "OTRO"). A blank port expects 465 on gmail, 25 on Hotmail and 0 otherwise. Only a leading number
// counts, so "587x" gives 587 and "no" gives 0.
TEST(EnvioCorreo, ServerAndPortByAccountType)
{
    // Clearing first keeps an override left by another test from changing the results. The
    // override then lists a sender address. The sixth row gives that address in capitals with port
    // "25" and still expects 465, so the list wins over the given port.
    platform::ClearSettingOverrides();
    platform::SetSettingOverride(QStringLiteral("Mail/RemitentesPuerto465"),
                                 QStringLiteral("envios@suite.test"));
    const struct {
        const char *tipo, *servidor, *usuario, *puerto;
        const char* esperadoServidor;
        int esperadoPuerto;
    } casos[] = {
        {"gmail", "", "yo@gmail.com", " ", "smtp.gmail.com", 465},
        {"Gmail", "", "yo@gmail.com", "587", "smtp.gmail.com", 587},
        {"HOTMAIL", "", "yo@hotmail.com", "", "smtp-mail.outlook.com", 25},
        {"Otro", "mail.empresa.test", "yo@empresa.test", "", "mail.empresa.test", 0},
        {"Otro", "mail.empresa.test", "yo@empresa.test", "587x", "mail.empresa.test", 587},
        {"Otro", "mail.empresa.test", "ENVIOS@suite.test", "25", "mail.empresa.test", 465},
        {"OTRO", "mail.empresa.test", "yo@empresa.test", "no", "mail.empresa.test", 0},
    };
    for (const auto& c : casos) {
        const Servidor s = ServidorYPuerto(QString::fromLatin1(c.tipo), QString::fromLatin1(c.servidor),
                                           QString::fromLatin1(c.usuario), QString::fromLatin1(c.puerto));
        // The type and port text streamed after each check name the failing row.
        EXPECT_EQ(s.nombre, QString::fromLatin1(c.esperadoServidor)) << c.tipo << " " << c.puerto;
        EXPECT_EQ(s.puerto, c.esperadoPuerto) << c.tipo << " " << c.puerto;
    }
    // Cleared again so the override cannot reach later tests.
    platform::ClearSettingOverrides();
}

// The subject is expected to keep only its first letter upper case, which lowers "Ñ" as well. An
// empty subject stays empty. In the HTML text, each accented vowel becomes a plain lower-case
// vowel ("Árbol" gives "arbol"), while ñ and ü pass unchanged.
TEST(EnvioCorreo, SubjectAndHtmlVowels)
{
    EXPECT_EQ(MotivoCapitalizado(QStringLiteral("SALDO PENDIENTE DE \u00D1ANDU")),
              QStringLiteral("Saldo pendiente de \u00F1andu"));
    EXPECT_EQ(MotivoCapitalizado(QString()), QString());
    EXPECT_EQ(SinVocalesAcentuadas(QStringLiteral("\u00C1rbol \u00E9xito \u00CDndice \u00D3leo \u00DAtil "
                                                  "\u00F1 \u00FC")),
              QStringLiteral("arbol exito indice oleo util \u00F1 \u00FC"));
}

// The error number alone picks the box's title and text, and the leading and trailing spaces in
// the titles are expected exactly. Rows with a null text expect the error's own description to
// pass through unchanged.
TEST(EnvioCorreo, ErrorBoxesByNumber)
{
    const struct {
        qint64 numero;
        const char* titulo;
        const char* texto;  // nullptr: the error's own description
    } casos[] = {
        {PyEmail::kSinConexion, "Error al enviar correo", " No hay conexión a internet. Proceso cancelado."},
        {PyEmail::kFaltanDatos, "Error al enviar correo", "Faltan Datos. Verifique su Configuracion"},
        {PyEmail::kClaveIncorrecta, " No se envió el correo ",
         "La dirección de correo y/o la contraseña\r\nno son correctas."},
        {3749, "Aviso al Operador",
         "Los datos de cuenta no son correctos. Por favor verifique la configuración de su Cuenta"},
        {PyEmail::kConexionInsegura, " No se envió el correo. ", nullptr},
        {-2147221405, " No se envió el correo. ", nullptr},
    };
    for (const auto& c : casos) {
        VbError e;
        e.Number = c.numero;
        e.Description = QStringLiteral("descripcion propia");
        const ErrorBoxText caja = CajaDeError(e);
        EXPECT_EQ(caja.titulo, QString::fromUtf8(c.titulo)) << c.numero;
        EXPECT_EQ(caja.texto, c.texto ? QString::fromUtf8(c.texto) : e.Description) << c.numero;
    }
}

}  // namespace
