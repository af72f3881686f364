#include "messaging/envio_mensaje.h"

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include "core/cargar_configuracion.h"
#include "core/config_store.h"
#include "core/file_helpers.h"
#include "messaging/adjunto_web.h"
#include "messaging/adjuntos.h"
#include "messaging/contactos.h"
#include "messaging/e_mail_aux.h"
#include "messaging/envio_correo.h"
#include "messaging/envio_globals.h"
#include "messaging/outlook_envio.h"
#include "messaging/registro_envio.h"
#include "messaging/whatsapp.h"
#include "platform/mail/mail_message.h"
#include "platform/mail/py_email.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/runtime/error_log.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace messaging {

namespace {

const QString kAvisoOperador = QStringLiteral("Aviso al operador");
const QString kNoAdjuntar = QStringLiteral(
    "No se ha podido Adjuntar al correo con los parametros indicados, verifiquelo y vuelva a intentarlo");
const QString kNoDestinatarios = QStringLiteral(
    "No se ha podido agregar los destinatarios el correo con los parametros indicados, verifiquelo y "
    "vuelva a intentarlo");

// Each address of a list the mail did not take, with why: its control characters, or that it is
// no address.
QStringList DetalleNoValidas(const QStringList& noValidas)
{
    QStringList detalle;
    for (const QString& d : noValidas) {
        const QString controles = mail::DireccionConControles(d, mail::PapelDireccion::Destinatario);
        detalle << (controles.isEmpty() ? d + QStringLiteral(" (direcci\u00F3n no v\u00E1lida)") : controles);
    }
    return detalle;
}

}  // namespace

QString LineasCrLf(QString texto)
{
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return texto;
}

QString TextoFalloEnvio(const QString& explicacion)
{
    return QStringLiteral("El env\u00EDo del Email fall\u00F3 por las posibles razones:: \r\n") + explicacion;
}

QString ConCausa(const QString& texto, const QString& causa)
{
    if (vb::Trim(causa).isEmpty()) return texto;
    return texto + QStringLiteral(" (") + causa + QLatin1Char(')');
}

DatosEnvio DatosDeEnvio(const MensajeEnvio& m)
{
    DatosEnvio d;
    d.De = m.De;
    d.Para = m.Para;
    d.Asunto = m.Asunto;
    d.Mensaje = m.Mensaje;
    d.Adjunto = m.ErrorAdjuntos.isEmpty() ? TextoDeAdjuntos(Adjuntables(m.Adjuntos)) : QString();
    d.ParaWhatsapp = m.ParaWhatsapp;
    d.MensajeWhatsapp = m.MensajeWhatsapp;
    d.TC = m.TC;
    d.IdComprobante = m.IdComprobante;
    d.Cuenta = m.Cuenta;
    d.UsuarioMail = m.cuenta.UsuarioMail;
    return d;
}

QString EscaparValoresHtml(const QString& texto, QStringList valores)
{
    // Only values that escaping changes count; a longer one wins over one it holds.
    valores.erase(std::remove_if(valores.begin(), valores.end(),
                                 [](const QString& v) { return v.isEmpty() || v.toHtmlEscaped() == v; }),
                  valores.end());
    std::sort(valores.begin(), valores.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    if (valores.isEmpty()) return texto;
    QString out;
    out.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        bool hecho = false;
        for (const QString& v : valores) {
            if (QStringView(texto).mid(i, v.size()) == v) {
                out += v.toHtmlEscaped();
                i += v.size();
                hecho = true;
                break;
            }
        }
        if (!hecho) out += texto.at(i++);
    }
    return out;
}

QString TextoDeCuerpo(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar& c : t) {
        if (c == QLatin1Char('\r') || c == QChar(QChar::LineSeparator) ||
            c == QChar(QChar::ParagraphSeparator))
            c = QLatin1Char('\n');
        else if (c == QChar(QChar::Nbsp))
            c = QLatin1Char(' ');
    }
    return t;
}

// One send: the message, its outcome and the routines that report it.
class EnviadorMensajes::Envio {
public:
    Envio(EnviadorMensajes& enviador, const MensajeEnvio& m) : e_(enviador), m_(m) {}

    ResultadoEnvio Correo();
    ResultadoEnvio Whatsapp();

private:
    void Caja(const QString& texto, int estilo, const QString& titulo = QString()) const
    {
        if (!m_.Silencioso) platform::MsgBox(texto, estilo, titulo);
    }
    // The send-log row of the attempt (RegistrarEnvio).
    void Registrar(bool hayError, const QString& textoError = QString(), const QString& codigo = QString(),
                   bool whatsapp = false)
    {
        QString motivo;
        if (messaging::RegistrarEnvio(DatosDeEnvio(m_), hayError, textoError, codigo, whatsapp, &motivo)) {
            ++r_.filas;
        } else if (!r_.registroFallido) {
            r_.registroFallido = true;
            r_.motivoRegistro = motivo;
        }
    }
    ResultadoEnvio Detenido(const QString& motivo,
                            ResultadoEnvio::Campo campo = ResultadoEnvio::Campo::Ninguno)
    {
        r_.fin = ResultadoEnvio::Fin::Detenido;
        r_.motivo = motivo;
        r_.corregir = campo;
        return r_;
    }
    // The success routine's row.
    void Correcto()
    {
        Registrar(false);
        r_.fin = ResultadoEnvio::Fin::Enviado;
        r_.motivo.clear();
    }
    // The failure routine: its box when a user looks at the message, then its row. Nobody
    // looks at an unattended run's message: its error log gets the reason instead.
    void Fallo(const QString& explicacion)
    {
        if (m_.MostrarAntes)
            Caja(TextoFalloEnvio(explicacion), vb::vbOKOnly);
        else if (EnvioDesatendido())
            platform::ReportErrorLine(platform::FormatErrorLogLine(
                QDateTime::currentDateTime(), QStringLiteral("EnviarPyMail"),
                QString(TextoFalloEnvio(explicacion)).replace(QLatin1String("\r\n"), QLatin1String(" ")),
                vb::vbOK));
        Registrar(true, explicacion);
        r_.fin = ResultadoEnvio::Fin::Fallido;
        r_.motivo = explicacion;
    }
    // A mail that went out, but not to every recipient: reported and logged as the failure
    // routine does, naming the addresses it did not reach.
    void Parcial(const QString& detalle, const QStringList& rechazados)
    {
        Fallo(ConCausa(kMotivoEnvioParcial, QStringLiteral("no se entreg\u00F3 a ") + detalle));
        r_.fin = ResultadoEnvio::Fin::Parcial;
        r_.rechazados = rechazados;
    }
    // A failure before the final attempt that still ends the send: its box, its row.
    ResultadoEnvio FalloSinEnvio(const QString& motivo)
    {
        Caja(motivo, vb::vbCritical, kAvisoOperador);
        Registrar(true, motivo);
        r_.fin = ResultadoEnvio::Fin::Fallido;
        r_.motivo = motivo;
        return Cierre();
    }
    // An error the component or the Outlook road raised: the box of its number with the cause
    // after it, one failure row for the customer whose mail did not go; the form stays open.
    ResultadoEnvio ErrorDeEnvio(const vb::VbError& error, const QString& causa = QString())
    {
        const ErrorBoxText caja = CajaDeError(error);
        const QString texto = caja.texto.contains(causa) ? caja.texto : ConCausa(caja.texto, causa);
        Caja(texto, vb::vbCritical, caja.titulo);
        Registrar(true, vb::Trim(texto));
        return Detenido(vb::Trim(texto));
    }
    // The closing steps that need no window: a "De" typed by the user becomes the company's
    // reply address when it has none.
    ResultadoEnvio Cierre()
    {
        if (m_.MostrarAntes) {
            if (!vb::Trim(m_.De).isEmpty() && vb::Trim(core::Cfg(QStringLiteral("email_de"))).isEmpty())
                core::GrabaCfg(QStringLiteral("email_de"), m_.De, QString(), false,
                               QLatin1String(core::kGrupoDatos), true, false);
        }
        return r_;
    }
    // The first address of the message that holds a control character, and why the message
    // cannot go: the account's sender and the reply-to address (as the mail component would put
    // them in the message), then each recipient as the component would take it (its outer
    // blanks and line breaks trimmed). An empty reason when every address is clean.
    struct DireccionRechazada {
        QString motivo;
        bool destinatario = false;
    };
    DireccionRechazada DireccionConControles(bool outlook) const;
    // The recipients of the message as the component is handed them: the parts of a list (the
    // blank ones left out) or the single text; those it takes (`tomadas`) and the others, trimmed.
    struct Destinatarios {
        bool lista = false;
        QStringList tomadas, noValidas;
    };
    Destinatarios LeerDestinatarios() const;
    // The end of a message that has no recipient the component takes: a single address is
    // refused as the component refuses it (the form left open to correct it), a list fails naming
    // each of its addresses.
    ResultadoEnvio SinDestinatarios(const Destinatarios& d);
    ResultadoEnvio Outlook();
    ResultadoEnvio Componente(const Servidor& servidor);
    // The plain and HTML bodies of the message.
    void Cuerpos(mail::PyEmail& mail);

    EnviadorMensajes& e_;
    const MensajeEnvio& m_;
    ResultadoEnvio r_;
};

ResultadoEnvio EnviadorMensajes::Envio::Correo()
{
    if (vb::Trim(m_.Asunto).isEmpty()) {
        platform::MsgBox(QStringLiteral("Debe informar el asunto del mensaje"), vb::vbInformation,
                         QStringLiteral("Aviso al operador!"));
        return Detenido(QStringLiteral("Debe informar el asunto del mensaje"), ResultadoEnvio::Campo::Asunto);
    }
    const bool outlook = core::EsSIRecortado(core::Cfg(QStringLiteral("eMail_Outlook")));
    // An address with a line break in it would be refused by the server only after a log-in per
    // message (which a server may count against the account), or carry commands of its own: it
    // is refused here, before anything is written or reached, and its row names the characters.
    // A sender or reply-to address fails the send as the server's refusal of it did; a recipient
    // is refused as the component refuses one, the form left open to correct it.
    if (const DireccionRechazada d = DireccionConControles(outlook); d.destinatario) {
        Caja(d.motivo, vb::vbCritical, kAvisoOperador);
        Registrar(true, d.motivo);
        return Detenido(d.motivo, ResultadoEnvio::Campo::Para);
    } else if (!d.motivo.isEmpty()) {
        Fallo(d.motivo);
        return r_;
    }
    core::GrabaCfg(ClaveUltimoMensaje(), QString(), m_.Mensaje, false, QLatin1String(core::kGrupoDatos), true,
                   false);
    QString email, cuenta, nombre;
    GrabarContacto(m_.Para, m_.contacto, email, cuenta, nombre);
    if (e_.antesDeEnviar) e_.antesDeEnviar();

    const Servidor servidor =
        ServidorYPuerto(m_.cuenta.TipoServidor, m_.cuenta.ServidorSmtp, m_.cuenta.UsuarioMail,
                        vb::Trim(core::Cfg(QStringLiteral("email_puerto"))));
    // The program was asked to end (SIGTERM: the next run of the task stopping this one, a
    // logout) while the message was being made: it leaves no more, and nothing is logged as sent.
    if (platform::EndRequested()) return Detenido(kEnvioDetenidoPorFin);
    if (outlook) return Outlook();
    return Componente(servidor);
}

EnviadorMensajes::Envio::DireccionRechazada EnviadorMensajes::Envio::DireccionConControles(bool outlook) const
{
    using mail::PapelDireccion;
    if (!outlook) {
        // The Outlook program sends from its own account, with no reply-to address of ours.
        if (const QString d = mail::DireccionConControles(m_.cuenta.UsuarioMail, PapelDireccion::Remitente);
            !d.isEmpty())
            return {ConCausa(kMotivoFalloCuenta, d)};
        const QString responderA =
            m_.De.contains(QLatin1Char('@')) ? m_.De : vb::Trim(core::Cfg(QStringLiteral("email_de")));
        if (const QString d = mail::DireccionConControles(responderA, PapelDireccion::ResponderA);
            !d.isEmpty())
            return {ConCausa(kMotivoFalloCuenta, d)};
    }
    // A list still goes to its other addresses: the refused one is named in the row (see
    // Componente). A single address is the whole message.
    if (vb::Trim(m_.Para).contains(QLatin1Char(';'))) return {};
    if (const QString d = mail::DireccionConControles(m_.Para.trimmed(), PapelDireccion::Destinatario);
        !d.isEmpty())
        return {ConCausa(kNoDestinatarios, d), true};
    return {};
}

ResultadoEnvio EnviadorMensajes::Envio::Outlook()
{
    // The program is handed only files it can attach: never a mail without its attachment.
    if (!m_.Adjuntos.isEmpty() && !m_.ErrorAdjuntos.isEmpty())
        return FalloSinEnvio(ConCausa(kNoAdjuntar, m_.ErrorAdjuntos));
    for (const QString& ruta : m_.Adjuntos)
        if (Adjuntables({ruta}).isEmpty())
            return FalloSinEnvio(ConCausa(kNoAdjuntar, core::CausaArchivoIlegible(ruta)));
    // The program takes the body as HTML.
    Mensaje om{m_.Para, m_.Asunto, LineasCrLf(m_.MensajeHtml.value_or(m_.Mensaje)),
               TextoDeAdjuntos(m_.Adjuntos)};
    Acciones a;
    a.EnvioCorrecto = [this] { Correcto(); };
    a.EnvioFallido = [this] { Fallo(kMotivoFalloCuenta); };
    a.RegistrarEnvio = [this](bool hayError, const QString& textoError, const QString& codigo) {
        Registrar(hayError, textoError, codigo);
        if (hayError) {
            r_.fin = ResultadoEnvio::Fin::Fallido;
            r_.motivo = codigo.isEmpty() ? textoError : codigo;
        }
    };
    a.AvisoProgramaFaltante = [this](const QString& aviso) {
        if (!m_.Silencioso && !EnvioDesatendido() && e_.avisoTemporal)
            e_.avisoTemporal(aviso, vb::vbCritical, QStringLiteral("AVISO AL OPERADOR"), 5);
    };
    a.DialogoError = [](const vb::VbError& err) {
        return platform::gUtilidades->DialogoError(err, -1, QStringLiteral("EnviarDesdeOutLook"));
    };
    // The routine's own error dialog ends the send without a row: no answer ever came.
    r_.fin = ResultadoEnvio::Fin::Fallido;
    r_.motivo = QStringLiteral("El programa de envio por Outlook no informo el resultado");
    const vb::VbError error =
        e_.enviarDesdeOutlook ? e_.enviarDesdeOutlook(om, a) : EnviarDesdeOutLook(om, a);
    if (error.isError()) return ErrorDeEnvio(error);
    return Cierre();
}

ResultadoEnvio EnviadorMensajes::Envio::Componente(const Servidor& servidor)
{
    // The component, created once per sender (getPyMail); none when its library is missing.
    if (!e_.mail_) e_.mail_ = e_.crearComponente ? e_.crearComponente() : mail::CrearPyEmail();
    if (!e_.mail_) {
        Caja(kSinBibliotecaMail, vb::vbCritical, kAvisoOperador);
        Registrar(true, kSinBibliotecaMail);
        return Detenido(kSinBibliotecaMail);
    }
    // The program carries no sender account of its own: without one there is nothing to log in with.
    if (!m_.cuenta.Configurada()) {
        Caja(kCuentaNoConfigurada, vb::vbExclamation, kAvisoOperador);
        Registrar(true, kCuentaNoConfigurada);
        return Detenido(kCuentaNoConfigurada);
    }
    // Every address is read before the server is reached: a message none of whose recipients
    // the component takes costs no connection and no log-in.
    Destinatarios destinatarios = LeerDestinatarios();
    if (destinatarios.tomadas.isEmpty()) return SinDestinatarios(destinatarios);
    // Making the component loads the mail and TLS libraries, which takes a while: a request to end
    // that came meanwhile still keeps this message from leaving.
    if (platform::EndRequested()) return Detenido(kEnvioDetenidoPorFin);
    mail::PyEmail& mail = *e_.mail_;
    if (!mail.Conectar(servidor.nombre, m_.cuenta.UsuarioMail, m_.cuenta.ClaveMail, servidor.puerto)) {
        if (mail.Err().isError()) return ErrorDeEnvio(mail.Err(), mail.UltimoDetalle());
        const QString motivo =
            QStringLiteral("No se ha podido autenticar en el server SMTP con los parametros indicados");
        const QString causa = mail.UltimoDetalle();
        Caja(motivo +
                 QStringLiteral("\r\nVerifique los puertos habituales son: 587 465 25 verifique "
                                "tambien usuario y contrase\u00F1a\r\ny vuelva a intentarlo") +
                 (causa.isEmpty() ? QString() : QStringLiteral("\r\n(") + causa + QLatin1Char(')')),
             vb::vbCritical, kAvisoOperador);
        // The attempt is logged: a letter run shows which customers did not get their mail.
        Registrar(true, ConCausa(motivo, causa));
        return Detenido(motivo);
    }
    if (e_.ocupado) e_.ocupado();
    if (!mail.Crear())
        return FalloSinEnvio(
            QStringLiteral("No se ha podido crear el correo con los parametros indicados, verifiquelo y "
                           "vuelva a intentarlo"));

    const QString emailDe = vb::Trim(core::Cfg(QStringLiteral("email_de")));
    if (m_.De.contains(QLatin1Char('@'))) {
        mail.Remitente(m_.cuenta.UsuarioMail);
        mail.ResponderA(m_.De);
    } else if (!emailDe.isEmpty()) {
        mail.Remitente(m_.cuenta.UsuarioMail);
        mail.ResponderA(emailDe);
    } else {
        const QString motivo = QStringLiteral("Por favor escriba el Email De, y vuelva a intentar");
        Caja(motivo, vb::vbInformation, kAvisoOperador);
        return Detenido(motivo, ResultadoEnvio::Campo::De);
    }

    // A list goes to every address the component takes; those it refuses (and those the server
    // refuses) are named in the row. A blank part (a closing ";") names nobody (LeerDestinatarios).
    QStringList& noValidas = destinatarios.noValidas;
    int aceptadas = 0;
    for (const QString& d : destinatarios.tomadas) {
        if (mail.AgregarDestinatario(d))
            ++aceptadas;
        else
            noValidas << vb::Trim(d);
    }
    if (aceptadas == 0) return SinDestinatarios(destinatarios);

    mail.Motivo(MotivoCapitalizado(m_.Asunto));
    Cuerpos(mail);

    // Every file, or no mail: a letter never leaves without its letter.
    if (!m_.Adjuntos.isEmpty() && !m_.ErrorAdjuntos.isEmpty())
        return FalloSinEnvio(ConCausa(kNoAdjuntar, m_.ErrorAdjuntos));
    for (const QString& ruta : m_.Adjuntos)
        if (!mail.Adjuntar(ruta))
            return FalloSinEnvio(ConCausa(kNoAdjuntar, core::CausaArchivoIlegible(ruta)));

    // Connecting, securing the link and logging in take a while as well: a request to end that came
    // meanwhile keeps the message from leaving too. This is the last look: a request that comes
    // once the message is under way lets it end, and stops the run at its next customer.
    if (platform::EndRequested()) return Detenido(kEnvioDetenidoPorFin);
    const QStringList detalleNoValidas = DetalleNoValidas(noValidas);
    const bool enviado = mail.Enviar();
    if (!enviado && mail.Err().isError()) return ErrorDeEnvio(mail.Err(), mail.UltimoDetalle());
    const QStringList rechazados = noValidas + mail.Rechazados();
    if (!enviado) {
        Fallo(ConCausa(kMotivoFalloCuenta, mail.UltimoDetalle()));
        r_.rechazados = rechazados;
    } else if (!rechazados.isEmpty()) {
        QStringList detalle = detalleNoValidas;
        if (!mail.Rechazados().isEmpty()) detalle << mail.DetalleRechazos();
        Parcial(detalle.join(QStringLiteral(", ")), rechazados);
    } else {
        Correcto();
    }
    return Cierre();
}

EnviadorMensajes::Envio::Destinatarios EnviadorMensajes::Envio::LeerDestinatarios() const
{
    Destinatarios d;
    d.lista = vb::Trim(m_.Para).contains(QLatin1Char(';'));
    const QStringList partes = d.lista ? vb::Trim(m_.Para).split(QLatin1Char(';')) : QStringList{m_.Para};
    for (const QString& parte : partes) {
        // A part of blanks, tabs or line breaks only (a closing ";" and a line break) names nobody,
        // as an empty one does; a control character inside an address is the component's to refuse.
        if (d.lista && ParteEnBlanco(parte)) continue;
        // The component's own reading of an address (AgregarDestinatario).
        if (mail::ParseAddress(parte).valid)
            d.tomadas << parte;
        else
            d.noValidas << vb::Trim(parte);
    }
    return d;
}

ResultadoEnvio EnviadorMensajes::Envio::SinDestinatarios(const Destinatarios& d)
{
    if (!d.lista) {
        const QString motivo = kNoDestinatarios;
        Caja(motivo, vb::vbCritical, kAvisoOperador);
        // Every attempt has its row: a refused address is a customer whose mail did not go.
        Registrar(true, motivo);
        return Detenido(motivo, ResultadoEnvio::Campo::Para);
    }
    Fallo(ConCausa(kMotivoFalloCuenta, QStringLiteral("ninguna direcci\u00F3n v\u00E1lida: ") +
                                           DetalleNoValidas(d.noValidas).join(QStringLiteral(", "))));
    r_.rechazados = d.noValidas;
    return Cierre();
}

void EnviadorMensajes::Envio::Cuerpos(mail::PyEmail& mail)
{
    const QString textoPlano = LineasCrLf(m_.Mensaje);
    // A body composed apart brings the text of its HTML body (its values escaped); a typed one
    // is its own.
    QString textoHtml = LineasCrLf(m_.MensajeHtml.value_or(m_.Mensaje));
    const QString html = SinVocalesAcentuadas(eMailAux::TextoAHtml(textoHtml));
    r_.CuerpoHtml = html;
    if (m_.MensajeVisible) {
        mail.MensajeTexto(platform::gUtilidades->NormalizarTexto(textoPlano));
        mail.MensajeHTML(platform::gUtilidades->NormalizarTexto(html));
        return;
    }
    if (m_.cuenta.TipoServidor.compare(QLatin1String("Otro"), Qt::CaseInsensitive) != 0) {
        mail.MensajeTexto(m_.Mensaje);
        mail.MensajeHTML(m_.Mensaje);
        return;
    }
    // The second attachment keeps its own name on the server; the first goes under the date.
    QString link;
    const QStringList& partes = m_.Adjuntos;
    if (partes.size() >= 2) {
        const QFileInfo segunda(partes.at(1));
        const QString nombre = segunda.fileName().section(QLatin1Char('.'), 0, 0);
        uploadAdjuntoWeb(partes.at(1), link, m_.Silencioso, nombre, segunda.suffix(), true, false, false);
        uploadAdjuntoWeb(partes.at(0), link, m_.Silencioso,
                         QDate::currentDate().toString(QStringLiteral("yyyyMMdd")),
                         QFileInfo(partes.at(0)).suffix(), false, false, false);
    }
    // A failed upload leaves its error text, never a link to send.
    if (!LinkPublicable(link).isEmpty()) {
        mail.MensajeTexto(kCuerpoLinkAdjunto + link);
        mail.MensajeHTML(kCuerpoLinkAdjunto + link);
    } else {
        mail.MensajeTexto(platform::gUtilidades->NormalizarTexto(textoPlano));
        mail.MensajeHTML(platform::gUtilidades->NormalizarTexto(html));
    }
}

ResultadoEnvio EnviadorMensajes::Envio::Whatsapp()
{
    if (vb::Trim(m_.ParaWhatsapp).isEmpty()) {
        platform::MsgBox(QStringLiteral("Debe informar el n\u00FAmero de contacto"), vb::vbInformation,
                         QStringLiteral("Aviso"));
        return Detenido(QStringLiteral("Debe informar el n\u00FAmero de contacto"),
                        ResultadoEnvio::Campo::NumeroWhatsapp);
    }
    if (vb::Trim(m_.MensajeWhatsapp).isEmpty()) {
        platform::MsgBox(QStringLiteral("Debe informar el mensaje a enviar"), vb::vbInformation,
                         QStringLiteral("Aviso"));
        return Detenido(QStringLiteral("Debe informar el mensaje a enviar"));
    }
    const std::optional<QString> destino = NumeroParaEnvio(m_.ParaWhatsapp);
    if (!destino) {
        platform::MsgBox(kNumeroNoValido, vb::vbInformation, QStringLiteral("Aviso"));
        return Detenido(kNumeroNoValido, ResultadoEnvio::Campo::NumeroWhatsapp);
    }
    const QString direccion = DireccionEnvio(*destino, m_.MensajeWhatsapp);
    if (AbrirDireccion(direccion)) {
        Registrar(false, QString(), QString(), true);
        r_.fin = ResultadoEnvio::Fin::Enviado;
        return r_;
    }
    // Logged "OK" only when the browser took the message.
    const QString motivo = QStringLiteral("No se pudo abrir WhatsApp Web");
    Caja(motivo, vb::vbExclamation, QStringLiteral("Aviso"));
    Registrar(true, QString(), motivo, true);
    r_.fin = ResultadoEnvio::Fin::Fallido;
    r_.motivo = motivo;
    return r_;
}

EnviadorMensajes::EnviadorMensajes() = default;
EnviadorMensajes::~EnviadorMensajes() = default;

ResultadoEnvio EnviadorMensajes::Enviar(const MensajeEnvio& mensaje)
{
    return Envio(*this, mensaje).Correo();
}

ResultadoEnvio EnviadorMensajes::EnviarWhatsapp(const MensajeEnvio& mensaje)
{
    return Envio(*this, mensaje).Whatsapp();
}

}  // namespace messaging
