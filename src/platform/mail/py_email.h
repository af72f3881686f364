#pragma once
// PyEmail: the mail component the message form sends through, over SMTP with libcurl.
//
// Port 465 (or a port listed in the setting "Mail/ImplicitTlsPorts") speaks TLS from the first
// byte; any other port must offer STARTTLS, which is done before the log-in, so a password never
// travels in the clear. Certificates are checked against the system's authorities, or the file
// named by the setting "Mail/CaFile". Time-outs: "Mail/ConnectTimeoutSeconds" (30) for reaching
// the server, and "Mail/TimeoutSeconds" (60) for the whole message, from its Conectar to the
// server's answer to its Enviar: a server that stalls costs that limit once.
//
// The component keeps its connection: Conectar opens it (TLS, log-in) and Enviar sends on it, so
// a message costs one session; a component used for several messages (a letter run) sends each
// as a transaction of its own on the same connection while the server keeps it open, and opens a
// new one when it does not.
//
// Members answer as the component did: False for a refusal the caller reports with its own
// box; an error the component "raises" (no connection, missing data, an unsafe or unverified
// server) is left in Err() for the caller's error table, and the member answers False.

#include <functional>
#include <memory>

#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/runtime/vb_error.h"

namespace mail {

class PyEmail {
public:
    // Error numbers the component raises (the send's error table keys on them).
    static constexpr qint64 kSinConexion = -2147220973;       // 0x80040213: server not reached
    static constexpr qint64 kFaltanDatos = -2147220979;       // 0x8004020D: no server, no message
    static constexpr qint64 kClaveIncorrecta = -2147220975;   // 0x80040211: log-in refused while sending
    static constexpr qint64 kConexionInsegura = -2147220974;  // 0x80040212: TLS refused or unverified
    static constexpr qint64 kErrorServidor = -2147220977;     // 0x8004020F: any other transport failure

    PyEmail();
    ~PyEmail();
    PyEmail(const PyEmail&) = delete;
    PyEmail& operator=(const PyEmail&) = delete;

    // Reaches the server, secures the link and logs in. True when all of it succeeded; False
    // with no error raised when the server refused the user or the password. On a link this
    // component already logged in on with the same values, and whose last exchange went well,
    // nothing travels: the message is sent on it (or on a new one, should the server have closed
    // it meanwhile).
    bool Conectar(const QString& servidor, const QString& usuario, const QString& clave, qint32 puerto);
    // Starts a new message (forgets recipients, bodies and files of the previous one).
    bool Crear();
    void Remitente(const QString& direccion) { remitente_ = direccion; }
    QString Remitente() const { return remitente_; }
    void ResponderA(const QString& direccion) { responderA_ = direccion; }
    QString ResponderA() const { return responderA_; }
    // False for a text that is not one address as ParseAddress reads it (blank, no "@", blanks,
    // line breaks or list separators inside, a name that reads as an address).
    bool AgregarDestinatario(const QString& direccion);
    void Motivo(const QString& asunto) { motivo_ = asunto; }
    QString Motivo() const { return motivo_; }
    void MensajeTexto(const QString& texto) { texto_ = texto; }
    void MensajeHTML(const QString& html) { html_ = html; }
    // False when the file cannot be read.
    bool Adjuntar(const QString& ruta);
    // Sends the message on the connection Conectar opened (a new one when the server closed it).
    // True when the server took it for at least one recipient; recipients it refused are listed
    // in Rechazados(). A sender or reply-to address holding a control character (a line break)
    // sends nothing: UltimoDetalle() names the address and its characters. A failure here raises nothing
    // (only a send before any Conectar does): UltimoDetalle() says what happened, and the connection is
    // dropped.
    bool Enviar();

    const vb::VbError& Err() const { return err_; }
    void ClearErr() { err_ = vb::VbError(); }
    // What went wrong last, in words: the server did not answer within so many seconds, closed
    // the connection, refused the recipients (each with its answer) or the message, or the
    // transport's own reason. Never holds the password.
    QString UltimoDetalle() const { return detalle_; }
    // The recipients the server refused in the last Enviar, and the same with the server's answer
    // to each ("a@b.test (550 5.1.1 ...)", separated by ", ").
    QStringList Rechazados() const { return rechazados_; }
    QString DetalleRechazos() const;

private:
    struct Session;
    struct Transfer;
    void Raise(qint64 number, const QString& description);
    // One exchange on the kept connection: the log-in check (a NOOP) or the message.
    bool Perform(Transfer& t, bool check);

    std::unique_ptr<Session> session_;
    QDeadlineTimer deadline_;  // the limit of the message being sent
    QString sessionKey_;       // the log-in values of the link whose last exchange went well

    QString servidor_, usuario_, clave_;
    qint32 puerto_ = 0;
    bool conectado_ = false;
    bool creado_ = false;
    QString remitente_, responderA_, motivo_, texto_, html_;
    QStringList destinatarios_;
    QStringList adjuntos_;
    QStringList rechazados_;
    QStringList respuestasRechazo_;  // the server's answer to each refused recipient
    vb::VbError err_;
    QString detalle_;
};

// The mail library's loader: true when the library could be opened and set up. The program's own
// opens libcurl on first use; tests put one that fails. An empty one restores the program's own.
using CargadorBiblioteca = std::function<bool()>;
void SetCargadorBiblioteca(CargadorBiblioteca cargador);
// The mail component, or none when its library cannot be loaded (a machine without libcurl).
std::unique_ptr<PyEmail> CrearPyEmail();

}  // namespace mail
