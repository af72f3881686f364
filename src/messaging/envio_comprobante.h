#pragma once
// The automatic mailing of a voucher without its window: the mailing rule of the voucher type
// (v_ma_email), the voucher's attachments (comprobante_adjuntos.h), the footer page, the message
// composed by the rule or, when sending is forced, from defaults, and the send without
// confirmation through the sender with its send-log row. The message form's VerificaeMail runs
// the same call, filling its boxes from the composed message and showing them when the user is
// to confirm; a run without a window sends through the sender itself.

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "messaging/comprobante_adjuntos.h"
#include "messaging/envio_mensaje.h"

namespace messaging {

// A mailing rule of v_ma_email.
struct ReglaMail {
    bool sinConfirmacion = false;  // SinConfirmacion (Null: confirm)
    QString De, Para, Asunto, Mensaje;
};
// The first rule in use (baja = 0) whose codigoactivador holds the type anywhere ("NCC" is
// found in "LNCC"); none when there is none.
std::optional<ReglaMail> ReglaDeComprobante(const QString& TC);

// What the caller asks (VerificaeMail's arguments).
struct PedidoComprobante {
    QString Cuenta;  // a blank account becomes the voucher id once the voucher is prepared
    QString TC;
    QString IdComprobante;  // branch (4), number (8), letter (1)
    bool PorPantalla = false;
    bool ForzarEnvio = false;
    QString eMailFijo;  // recipients in place of the account's addresses
};

// The message's boxes: as the form holds them before composing, then as composed.
struct CamposMensaje {
    QString De, Para, Asunto, Mensaje;
};
// The boxes of a freshly loaded form: the sender's address; the body is filled when composed.
CamposMensaje CamposIniciales();

// The composed message.
struct MensajeComprobante {
    CamposMensaje campos;
    QStringList Adjuntos;   // the attachment files
    QString ErrorAdjuntos;  // why they could not be made: the send refuses them
    QString ArchivoWeb;     // the footer page
    QString ParaWhatsapp;   // the customer's WhatsApp number (vt_clientes.fax)
    bool sinConfirmacion = false;
};

// The boxes composed from the rule (every box replaced) or, with no rule (forced sending), from
// defaults that keep what the boxes hold; then the budget link of a "PR" message when
// `linkPresupuestoCfg` is "SI", and the body the form starts with when it is empty.
void Componer(const PedidoComprobante& p, const std::optional<ReglaMail>& regla,
              const QString& linkPresupuestoCfg, CamposMensaje& campos);

// The message as the sender takes it, with the sender's account and the voucher it is logged for.
MensajeEnvio MensajeParaEnviar(const MensajeComprobante& m, const PedidoComprobante& p);

// What only the message form does; a run without a window leaves them empty.
struct VentanaComprobante {
    std::function<void(const QString& piePagina)> vistaPrevia;  // the footer page in the preview
    std::function<void(const MensajeComprobante&)> mostrar;     // the form shown modally to confirm
    // The form's send of the message, without showing it; its outcome.
    std::function<std::optional<ResultadoEnvio>(const MensajeComprobante&)> enviar;
};

struct ResultadoComprobante {
    enum class Fin {
        SinRegla,      // no rule in use for the type (sending by rule): nothing done
        Pantalla,      // screen mode: the voucher was shown, nothing sent
        Abandonado,    // ended from the error box
        Enviado,       // sent without confirmation (see `envio` for the outcome)
        Mostrado,      // shown to the user to confirm
        SinConfirmar,  // to be confirmed, but there is no window: nothing sent
        NoImpreso,     // the voucher did not print: nothing sent, the attempt logged as an error
    };
    Fin fin = Fin::SinRegla;
    PreparacionComprobante preparacion;
    std::optional<MensajeComprobante> mensaje;
    std::optional<ResultadoEnvio> envio;
};

// Mails voucher `p` as the rule of its type (or forced sending) says. `p.Cuenta` becomes the
// voucher id when it was blank and the voucher was prepared; `p.PorPantalla` becomes false in
// forced sending. Every send without confirmation leaves its send-log row: one the send did not
// write (a send stopped before the server) is written here with the reason. A voucher that did
// not print is neither sent nor shown to confirm: its attempt is logged as an error.
ResultadoComprobante VerificaeMail(PedidoComprobante& p, const CamposMensaje& actuales,
                                   const VentanaComprobante& ventana, const QString& linkPresupuestoCfg);

}  // namespace messaging
