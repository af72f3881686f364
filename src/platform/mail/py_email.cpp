#include "platform/mail/py_email.h"

#include <sys/socket.h>

#include <chrono>
#include <utility>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "platform/curl/curl_api.h"
#include "platform/mail/mail_message.h"
#include "platform/runtime/settings.h"

namespace mail {

namespace {

long SettingNumber(const char* key, long fallback)
{
    bool ok = false;
    const long v = platform::Setting(QLatin1String(key)).trimmed().toLong(&ok);
    return ok && v > 0 ? v : fallback;
}

bool ImplicitTlsPort(qint32 port)
{
    const QStringList ports =
        platform::Setting(QStringLiteral("Mail/ImplicitTlsPorts"), QStringLiteral("465"))
            .split(QRegularExpression(QStringLiteral("[,; ]+")), Qt::SkipEmptyParts);
    for (const QString& p : ports)
        if (p.toInt() == port && port > 0) return true;
    return false;
}

// A host name or an address, nothing that could change what the URL means.
bool PlausibleHost(const QString& host)
{
    static const QRegularExpression re(QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9._-]+)$"));
    return re.match(host).hasMatch();
}

// The sender's address for the envelope: the account's address as ParseAddress reads it; an
// account of another shape (a bare user name) goes as it is, without control characters.
QString SenderAddress(const QString& text)
{
    const MailAddress parsed = ParseAddress(text);
    if (parsed.valid) return parsed.address;
    QString t = HeaderSafeText(text).trimmed();
    const qsizetype open = t.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = t.lastIndexOf(QLatin1Char('>'));
    if (open >= 0 && close > open) t = t.mid(open + 1, close - open - 1).trimmed();
    return t.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
}

// The reply's code when the line starts with one, else 0.
int ReplyCode(const QByteArray& line)
{
    if (line.size() < 3) return 0;
    bool ok = false;
    const int code = line.left(3).toInt(&ok);
    return ok ? code : 0;
}

// After a failed exchange the session is not used again: curl may have kept a link whose server
// stalls (it keeps one that timed out waiting for the answer to a message), and its closing QUIT
// would wait for that server once more. A link shut down here is found dead and dropped quietly.
void DropConnection(CURL* h)
{
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(h, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD)
        ::shutdown(socket, SHUT_RDWR);
}

// Opens the library (on its first use) and sets up its global state, once.
bool GlobalInit()
{
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    return init == CURLE_OK;
}

CargadorBiblioteca& Cargador()
{
    static CargadorBiblioteca cargador;
    return cargador;
}

}  // namespace

// The curl handle kept for the component's life: its connection cache holds the open session.
struct PyEmail::Session {
    CURL* handle = nullptr;

    Session() : handle(curl_easy_init()) {}
    ~Session()
    {
        if (handle) curl_easy_cleanup(handle);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

struct PyEmail::Transfer {
    curl_slist* recipients = nullptr;
    QByteArray payload;
    qsizetype offset = 0;
    QByteArray lastReply;
    QString pendingRecipient;
    QStringList refused;
    QStringList refusedReplies;
    const QDeadlineTimer* deadline = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    ~Transfer()
    {
        if (recipients) curl_slist_free_all(recipients);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    static size_t Read(char* buffer, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        const qsizetype n =
            qMin<qsizetype>(static_cast<qsizetype>(size * count), t->payload.size() - t->offset);
        memcpy(buffer, t->payload.constData() + t->offset, static_cast<size_t>(n));
        t->offset += n;
        return static_cast<size_t>(n);
    }

    // The server's answer to a command (the NOOP of the log-in check) is not kept.
    static size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

    // Past the message's limit the exchange ends, the closing QUIT on a stalled server included:
    // curl waits for that answer under its own time-out, which would cost the limit twice.
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        const auto* t = static_cast<const Transfer*>(self);
        return t->deadline && t->deadline->hasExpired() ? 1 : 0;
    }

    // Only the server's replies and our RCPT commands are looked at: the log-in exchange that
    // carries the password is never kept.
    static int Debug(CURL*, curl_infotype type, char* data, size_t size, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        const QByteArray text(data, static_cast<qsizetype>(size));
        if (type == CURLINFO_HEADER_OUT && text.startsWith("RCPT TO:")) {
            t->pendingRecipient = QString::fromUtf8(text.mid(8).trimmed());
            t->pendingRecipient.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
        } else if (type == CURLINFO_HEADER_IN) {
            const QByteArray line = text.trimmed();
            t->lastReply = line;
            const bool finalLine = line.size() < 4 || line.at(3) == ' ';
            if (finalLine && !t->pendingRecipient.isNull()) {
                if (ReplyCode(line) >= 400) {
                    t->refused << t->pendingRecipient;
                    t->refusedReplies << QString::fromUtf8(line);
                }
                t->pendingRecipient = QString();
            }
        }
        return 0;
    }
};

PyEmail::PyEmail()
{
    GlobalInit();
}

PyEmail::~PyEmail() = default;

void PyEmail::Raise(qint64 number, const QString& description)
{
    err_.Number = number;
    err_.Description = description;
    err_.Source = QStringLiteral("PyEmail");
}

bool PyEmail::Perform(Transfer& t, bool check)
{
    if (!session_) session_ = std::make_unique<Session>();
    CURL* h = session_->handle;
    if (!h) {
        Raise(kErrorServidor, QStringLiteral("No se pudo iniciar el envío de correo."));
        return false;
    }
    // Every option anew; the connection cache, and the open session in it, stays.
    curl_easy_reset(h);
    const bool implicitTls = ImplicitTlsPort(puerto_);
    QString url =
        (implicitTls ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + servidor_.trimmed();
    if (puerto_ > 0) url += QLatin1Char(':') + QString::number(puerto_);
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray user = usuario_.toUtf8();
    const QByteArray password = clave_.toUtf8();
    const QByteArray caFile = platform::Setting(QStringLiteral("Mail/CaFile")).trimmed().toLocal8Bit();

    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t.errorText);
    // STARTTLS is mandatory on a plain port: a server that does not offer it never sees the log-in.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, SettingNumber("Mail/ConnectTimeoutSeconds", 30));
    // What is left of the message's limit, for this exchange as a whole.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(qMax<qint64>(1, deadline_.remainingTime())));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, SettingNumber("Mail/TimeoutSeconds", 60));
    t.deadline = &deadline_;
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Transfer::Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Transfer::Discard);
    if (!user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &Transfer::Debug);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &t);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);

    QByteArray from;
    if (check) {
        // Connects, secures the link, logs in and asks the server a NOOP: the session stays open
        // for the message that follows.
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "NOOP");
    } else {
        from = '<' + SenderAddress(remitente_).toUtf8() + '>';
        curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
        // The same reading of each address as the To header's (BuildMessage).
        for (const QString& r : destinatarios_) {
            const QByteArray rcpt = '<' + ParseAddress(r).address.toUtf8() + '>';
            t.recipients = curl_slist_append(t.recipients, rcpt.constData());
        }
        curl_easy_setopt(h, CURLOPT_MAIL_RCPT, t.recipients);
        // One refused address among several must not cost the others their mail.
        curl_easy_setopt(h, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L);
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, &Transfer::Read);
        curl_easy_setopt(h, CURLOPT_READDATA, &t);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(t.payload.size()));
    }

    QElapsedTimer clock;
    clock.start();
    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        DropConnection(h);
        sessionKey_.clear();
    }
    rechazados_ = t.refused;
    respuestasRechazo_ = t.refusedReplies;
    if (rc == CURLE_OK) {
        detalle_.clear();
        return true;
    }
    QString reason = QString::fromUtf8(t.errorText).trimmed();
    if (reason.isEmpty()) reason = QString::fromUtf8(curl_easy_strerror(rc));
    const QString host = servidor_.trimmed();
    // The cause in words, for the send log and the error log.
    const int replyCode = ReplyCode(t.lastReply);
    if (rc == CURLE_OPERATION_TIMEDOUT || (rc == CURLE_ABORTED_BY_CALLBACK && deadline_.hasExpired())) {
        // The message's whole limit when it ran out, else the time this exchange waited.
        const qint64 segundos = deadline_.hasExpired() ? SettingNumber("Mail/TimeoutSeconds", 60)
                                                       : qMax<qint64>(1, (clock.elapsed() + 500) / 1000);
        detalle_ = QStringLiteral("el servidor no respondi\u00F3 en %1 s").arg(segundos);
    } else if (!check && !rechazados_.isEmpty() && rechazados_.size() >= destinatarios_.size()) {
        detalle_ = QStringLiteral("el servidor rechaz\u00F3 a ") + DetalleRechazos();
    } else if (replyCode >= 400 && rc != CURLE_COULDNT_CONNECT && rc != CURLE_COULDNT_RESOLVE_HOST) {
        detalle_ = QStringLiteral("el servidor respondi\u00F3 ") + QString::fromUtf8(t.lastReply);
    } else if (rc == CURLE_SEND_ERROR || rc == CURLE_RECV_ERROR || rc == CURLE_GOT_NOTHING ||
               rc == CURLE_PARTIAL_FILE) {
        detalle_ = QStringLiteral("el servidor cerr\u00F3 la conexi\u00F3n");
    } else if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST) {
        detalle_ = QStringLiteral("no se pudo conectar con ") + host +
                   (puerto_ > 0 ? QLatin1Char(':') + QString::number(puerto_) : QString()) +
                   QStringLiteral(" (") + reason + QLatin1Char(')');
    } else {
        detalle_ = t.lastReply.isEmpty()
                       ? reason
                       : reason + QStringLiteral(" (") + QString::fromUtf8(t.lastReply) + ')';
    }
    switch (rc) {
        case CURLE_LOGIN_DENIED:
            if (!check)
                Raise(kClaveIncorrecta,
                      QStringLiteral("La dirección de correo y/o la contraseña no son correctas."));
            return false;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_ABORTED_BY_CALLBACK:
        case CURLE_GOT_NOTHING:
            Raise(kSinConexion,
                  QStringLiteral("No se pudo conectar con el servidor SMTP ") + host + ": " + reason);
            return false;
        case CURLE_USE_SSL_FAILED:
            Raise(kConexionInsegura, QStringLiteral("El servidor SMTP ") + host +
                                         QStringLiteral(" no ofrece una conexión cifrada (STARTTLS); "
                                                        "no se le envía la contraseña."));
            return false;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR:
            Raise(kConexionInsegura,
                  QStringLiteral("No se pudo verificar el certificado del servidor SMTP ") + host + ": " +
                      reason);
            return false;
        case CURLE_URL_MALFORMAT:
            Raise(kFaltanDatos, QStringLiteral("Servidor SMTP no válido: ") + host);
            return false;
        default:
            break;
    }
    if (check) Raise(kErrorServidor, QStringLiteral("El servidor SMTP ") + host + ": " + detalle_);
    return false;
}

bool PyEmail::Conectar(const QString& servidor, const QString& usuario, const QString& clave, qint32 puerto)
{
    ClearErr();
    conectado_ = false;
    servidor_ = servidor.trimmed();
    usuario_ = usuario;
    clave_ = clave;
    puerto_ = puerto;
    if (servidor_.isEmpty() || !PlausibleHost(servidor_) || puerto < 0 || puerto > 65535) {
        Raise(kFaltanDatos, QStringLiteral("Falta el servidor SMTP o no es válido."));
        return false;
    }
    // The message's limit runs from here to the server's answer to its Enviar.
    deadline_ = QDeadlineTimer(std::chrono::seconds(SettingNumber("Mail/TimeoutSeconds", 60)));
    const QString key = servidor_ + QLatin1Char('\n') + usuario_ + QLatin1Char('\n') + clave_ +
                        QLatin1Char('\n') + QString::number(puerto_);
    if (!sessionKey_.isEmpty() && sessionKey_ == key) {
        conectado_ = true;
        return true;
    }
    Transfer t;
    conectado_ = Perform(t, true);
    if (conectado_) sessionKey_ = key;
    return conectado_;
}

bool PyEmail::Crear()
{
    remitente_.clear();
    responderA_.clear();
    motivo_.clear();
    texto_.clear();
    html_.clear();
    destinatarios_.clear();
    adjuntos_.clear();
    rechazados_.clear();
    respuestasRechazo_.clear();
    creado_ = true;
    return true;
}

bool PyEmail::AgregarDestinatario(const QString& direccion)
{
    // One reading for the envelope and the To header; a line break, which would let the text
    // carry SMTP commands of its own, makes it no address at all.
    if (!ParseAddress(direccion).valid) return false;
    destinatarios_ << direccion.trimmed();
    return true;
}

bool PyEmail::Adjuntar(const QString& ruta)
{
    QFileInfo info(ruta);
    if (ruta.trimmed().isEmpty() || !info.isFile() || !info.isReadable()) return false;
    adjuntos_ << ruta;
    return true;
}

QString PyEmail::DetalleRechazos() const
{
    QStringList partes;
    for (qsizetype i = 0; i < rechazados_.size(); ++i)
        partes << rechazados_.at(i) + QStringLiteral(" (") + respuestasRechazo_.value(i) + QLatin1Char(')');
    return partes.join(QStringLiteral(", "));
}

bool PyEmail::Enviar()
{
    ClearErr();
    detalle_.clear();
    rechazados_.clear();
    respuestasRechazo_.clear();
    if (!conectado_) {
        Raise(kFaltanDatos, QStringLiteral("No hay conexión con el servidor SMTP."));
        return false;
    }
    if (!creado_ || destinatarios_.isEmpty()) {
        detalle_ = QStringLiteral("El correo no tiene destinatarios.");
        return false;
    }
    // A line break in a sender or reply-to address would give the header a second meaning (a
    // reader takes "a@x Bcc: b@y" as two addresses): such an address is refused, not cleaned.
    for (const auto& [direccion, papel] : {std::pair{&remitente_, PapelDireccion::Remitente},
                                           std::pair{&responderA_, PapelDireccion::ResponderA}}) {
        detalle_ = DireccionConControles(*direccion, papel);
        if (!detalle_.isEmpty()) return false;
    }
    mail::MailMessage m;
    m.from = remitente_;
    m.replyTo = responderA_;
    m.to = destinatarios_;
    m.subject = motivo_;
    m.textBody = texto_;
    m.htmlBody = html_;
    m.date = QDateTime::currentDateTime();
    QString domain = SenderAddress(remitente_).section(QLatin1Char('@'), 1);
    if (domain.isEmpty()) domain = servidor_;
    m.messageId = QByteArray::number(QRandomGenerator::global()->generate64(), 36) + '.' +
                  QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 36) + '@' + domain.toUtf8();
    for (const QString& ruta : adjuntos_) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) {
            detalle_ =
                QStringLiteral("no se pudo leer el adjunto ") + ruta + QStringLiteral(": ") + f.errorString();
            return false;
        }
        m.attachments.append({QFileInfo(ruta).fileName(), mail::ContentTypeFor(ruta), f.readAll()});
    }
    Transfer t;
    t.payload = mail::BuildMessage(m);
    if (Perform(t, false)) return true;
    // Whatever breaks once the log-in was accepted (a dropped link, a refusal, a time-out) is a
    // mail that did not go: the caller's failure routine reports it, and curl has dropped the
    // connection, so the next message starts on a new one.
    ClearErr();
    return false;
}

void SetCargadorBiblioteca(CargadorBiblioteca cargador)
{
    Cargador() = std::move(cargador);
}

std::unique_ptr<PyEmail> CrearPyEmail()
{
    const bool cargada = Cargador() ? Cargador()() : GlobalInit();
    if (!cargada) return nullptr;
    return std::make_unique<PyEmail>();
}

}  // namespace mail
