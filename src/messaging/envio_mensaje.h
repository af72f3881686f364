#pragma once
// The sends of the message form without its window: a message value goes in, its outcome comes
// out. The e-mail (the mail component, or the Outlook sending program when "eMail_Outlook" is
// "SI") and the WhatsApp hand-over do what the form's send commands do: the subject check, the
// user's last message, the recipient as a contact, the account's server and port, the boxes of
// each failure, and one send-log row per attempt. The form copies its boxes into the value and
// shows the outcome; the letter run and the unattended run call the same code with no window.

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "messaging/contactos.h"
#include "messaging/cuenta_mail.h"
#include "messaging/outlook_envio.h"
#include "messaging/registro_envio.h"

namespace mail {
class PyEmail;
}

namespace messaging {

// One message as the form holds it.
struct MensajeEnvio {
    CuentaMail cuenta;                  // the sender's account (CargarCuentaMail)
    QString De, Para, Asunto, Mensaje;  // the form's fields, as set: nothing is cut or trimmed
    // The files attached, each a whole path (the form's ";" text is split once, at the form:
    // ListaDeAdjuntos). A file that cannot be attached ends the attempt: nothing is sent.
    QStringList Adjuntos;
    // Why the attachments could not be made, when their maker said so (the print's, the
    // export's or the send folder's reason): the send refuses them with this cause.
    QString ErrorAdjuntos;
    QString ParaWhatsapp, MensajeWhatsapp;
    QString Cuenta, TC, IdComprobante;  // the customer and the voucher the attempt is logged for
    DatosPanelContacto contacto;        // the contact panel's values, for a recipient not yet known
    bool MostrarAntes = false;          // a user looks at the message: a failed send shows why
    // A caller that hides the form's body box: the body goes as typed, or, from a server of type
    // "Otro", as the link of the uploaded attachments.
    bool MensajeVisible = true;
    bool Silencioso = false;  // no boxes at all (pSilencioso)
    // The text the HTML body is built from when the caller composed it apart, its values
    // HTML-escaped (a template's placeholders filled); unset: the body itself.
    std::optional<QString> MensajeHtml;
};

struct ResultadoEnvio {
    enum class Fin {
        Detenido,  // stopped before the final attempt, with its box: the form stays open
        Fallido,   // the final attempt failed; its row says why
        Parcial,   // the message went out, but not to every recipient; its row names the others
        Enviado,   // the message went out (or was handed to WhatsApp Web)
    };
    // The box the user has to correct when the send stopped for it.
    enum class Campo { Ninguno, Asunto, De, Para, NumeroWhatsapp };

    Fin fin = Fin::Detenido;
    Campo corregir = Campo::Ninguno;
    QString motivo;                // why it did not go out (whole)
    QStringList rechazados;        // the recipients it did not go to (before or by the server)
    int filas = 0;                 // send-log rows written
    bool registroFallido = false;  // a send-log row could not be written
    QString motivoRegistro;        // the database's reason for it
    QString CuerpoHtml;            // the HTML body this send built from the message's text

    bool enviado() const { return fin == Fin::Enviado; }
};

// What the send-log row of the message holds: its attachments are those that can be attached
// (none when their maker failed), so a row never names a file the mail could not carry.
DatosEnvio DatosDeEnvio(const MensajeEnvio& m);

// The message as the form's body box gives it back: its line breaks as line feeds, a
// non-breaking space as a plain one.
QString TextoDeCuerpo(const QString& texto);
// The text with its lines ended by CR LF, as the mail and WhatsApp bodies are built.
QString LineasCrLf(QString texto);
// The text with every occurrence of the values (texts a caller put into a body: a name, an amount,
// a detail) HTML-escaped, in one pass, the longest value first; the rest as written. The text of
// the HTML body of a composed body that the user changed.
QString EscaparValoresHtml(const QString& texto, QStringList valores);

// The body of a message whose box the caller hid, sent from a server of type "Otro": the
// attachments published on the upload server and their link in place of the body.
inline const QString kCuerpoLinkAdjunto = QStringLiteral("Adjunto link con la informacion: ");

// The reason of a completed send that failed, and the failure box's text for a reason.
inline const QString kMotivoFalloCuenta =
    QStringLiteral("No se pudo enviar el correo, verifique la configuracion de la cuenta");
QString TextoFalloEnvio(const QString& explicacion);
// A reason of the system followed by its cause: "<texto> (<causa>)", the text alone without one.
QString ConCausa(const QString& texto, const QString& causa);
// The box of a mail component that cannot be created (its library is missing).
inline const QString kSinBibliotecaMail = QStringLiteral(
    "No se encuentra la biblioteca PyEmail.DLL o la misma no esta registrada correctamente, verifiquelo y "
    "vuelva a intentarlo");
// Why a message was not sent: the program was asked to end while it was being made, or while
// its server was reached and logged in to.
inline const QString kEnvioDetenidoPorFin =
    QStringLiteral("El programa se est\u00E1 cerrando: el mensaje no se envi\u00F3");
// The reason of a mail that reached only some of its recipients.
inline const QString kMotivoEnvioParcial = QStringLiteral("El correo no llego a todos los destinatarios");

class EnviadorMensajes {
public:
    EnviadorMensajes();
    ~EnviadorMensajes();
    EnviadorMensajes(const EnviadorMensajes&) = delete;
    EnviadorMensajes& operator=(const EnviadorMensajes&) = delete;

    // What only a window does, set by the form: the timed notice of a missing Outlook program
    // (text, icon style, title, seconds), and the busy state once the message is being built.
    std::function<void(const QString& texto, int estilo, const QString& titulo, int segundos)> avisoTemporal;
    std::function<void()> ocupado;
    // Once the e-mail's own writes are done (the last message, the contact) and before it leaves
    // for the server or the Outlook program: a caller that groups its writes commits them here,
    // so that no transaction waits on the mail server.
    std::function<void()> antesDeEnviar;
    // Creates the mail component, or gives none when it cannot (FrmEnviar::getPyMail); unset:
    // mail::CrearPyEmail. Called once, at the first e-mail that needs it.
    std::function<std::unique_ptr<mail::PyEmail>()> crearComponente;
    // Runs the send through the Outlook sending program (FrmEnviar::EnviarDesdeOutLook); unset:
    // messaging::EnviarDesdeOutLook.
    std::function<vb::VbError(const Mensaje& mensaje, const Acciones& acciones)> enviarDesdeOutlook;

    // The e-mail send. The sender keeps its mail component: the messages of a run share its
    // connection to the server.
    ResultadoEnvio Enviar(const MensajeEnvio& mensaje);
    // The WhatsApp send: the number and text checked, WhatsApp Web opened, the row written.
    ResultadoEnvio EnviarWhatsapp(const MensajeEnvio& mensaje);

private:
    class Envio;
    std::unique_ptr<mail::PyEmail> mail_;
};

}  // namespace messaging
