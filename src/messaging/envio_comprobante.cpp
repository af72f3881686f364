/*
 * Mails a voucher as the v_ma_email rule of its type says, or from defaults when sending is
 * forced. VerificaeMail finds the rule, has the voucher prepared (attachments and HTML), writes
 * the footer page and composes the boxes through Componer. It then logs a failed print, sends at
 * once, or hands the message to the window to confirm. MensajeParaEnviar turns the composed
 * message into what the sender and the send log take, so the error rows written here describe the
 * same message a send would have logged.
 */
#include "messaging/envio_comprobante.h"

#include <QFile>

#include "core/config_store.h"
#include "db/db_dll.h"
#include "messaging/adjunto_web.h"
#include "messaging/contactos.h"
#include "messaging/cuenta_mail.h"
#include "messaging/e_mail_aux.h"
#include "messaging/envio_globals.h"
#include "messaging/registro_envio.h"
#include "platform/ado/ado.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace messaging {

namespace {

QString NombreCuenta(const QString& cuenta)
{
    // Looks the account up in ma_cuentas by codigo and gives its descripcion as text.
    return platform::TextoCampo(db::gDB->DatosTabla(QStringLiteral("ma_cuentas"), cuenta,
                                                    QStringLiteral("descripcion"), QStringLiteral("codigo")));
}

QString Destinatarios(const PedidoComprobante& p)
{
    // A fixed address list from the caller replaces the account's contacts entirely; the two are
    // never merged.
    return p.eMailFijo.isEmpty() ? ModGlobal::DireccionesMailCpte(p.TC, p.Cuenta) : p.eMailFijo;
}

}  // namespace

std::optional<ReglaMail> ReglaDeComprobante(const QString& TC)
{
    ado::Recordset rs;
    // The type is matched anywhere in codigoactivador, so an empty TC gives "%%" and matches every
    // rule whose activator is not Null; only the first row read is used.
    db::gDB->AbrirRecordset(QStringLiteral("select * from v_ma_email where codigoactivador like ") +
                                db::DB_Dll::SQLValue(QString(QLatin1Char('%') + TC + QLatin1Char('%'))) +
                                QStringLiteral(" and baja = 0"),
                            rs);
    std::optional<ReglaMail> regla;
    if (rs.State() == ado::adStateOpen && !rs.Eof()) {
        ReglaMail r;
        const QVariant sin = rs.Value(QStringLiteral("SinConfirmacion"));
        bool valor = false;
        // A Null or non-boolean SinConfirmacion leaves false, so such a rule asks for
        // confirmation.
        if (!sin.isNull() && sin.isValid() && vb::TryCBool(sin, valor)) r.sinConfirmacion = valor;
        r.De = platform::TextoCampo(rs.Value(QStringLiteral("De")));
        r.Para = platform::TextoCampo(rs.Value(QStringLiteral("Para")));
        r.Asunto = platform::TextoCampo(rs.Value(QStringLiteral("Asunto")));
        r.Mensaje = platform::TextoCampo(rs.Value(QStringLiteral("Mensaje")));
        regla = r;
    }
    // Closed on both paths, including when no rule was found.
    db::gDB->CierraRecordset(rs);
    return regla;
}

CamposMensaje CamposIniciales()
{
    CuentaMail cuenta;
    CargarCuentaMail(cuenta);
    CamposMensaje c;
    // Only the sender comes from the mail account; the other boxes start empty.
    c.De = cuenta.DireccionRemitente;
    return c;
}

void Componer(const PedidoComprobante& p, const std::optional<ReglaMail>& regla,
              const QString& linkPresupuestoCfg, CamposMensaje& c)
{
    const QString cuenta = vb::Trim(p.Cuenta);
    if (!regla) {
        // Without a rule each box keeps what the form holds and only a blank one gets a default;
        // the recipients are filled only for a non-blank account.
        if (vb::Trim(c.De).isEmpty()) c.De = vb::Trim(core::Cfg(QStringLiteral("email_de")));
        if (!cuenta.isEmpty() && vb::Trim(c.Para).isEmpty()) c.Para = Destinatarios(p);
        // For TC "FA" and id "000100001234A" the subject is "FA 000100001234A " followed by the
        // account's description.
        if (vb::Trim(c.Asunto).isEmpty())
            c.Asunto = p.TC + QLatin1Char(' ') + p.IdComprobante + QLatin1Char(' ') + NombreCuenta(p.Cuenta);
    } else {
        // With a rule every box is replaced; the rule's Para is used only when the account or
        // eMailFijo yields no address.
        c.De = regla->De;
        c.Para = Destinatarios(p);
        if (vb::Trim(c.Para).isEmpty()) c.Para = regla->Para;
        // No blank goes before the parenthesis: a rule subject "Su factura" gives "Su factura(FA
        // 000100001234A) " and then the account's description.
        c.Asunto = regla->Asunto + QLatin1Char('(') + p.TC + QLatin1Char(' ') + p.IdComprobante +
                   QLatin1Char(')') + QLatin1Char(' ') + NombreCuenta(p.Cuenta);
        c.Mensaje = regla->Mensaje;
    }
    // The contact is looked up from the composed Para, so the recipients must be final before this
    // step; the setting is compared ignoring case.
    if (p.TC.compare(QLatin1String("PR"), Qt::CaseInsensitive) == 0 &&
        linkPresupuestoCfg.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0)
        c.Mensaje =
            CambiarLinkPresupuesto(c.Mensaje, p.TC, linkPresupuestoCfg, p.Cuenta, ObtenerIdContacto(c.Para));
    // Runs last on both branches, after the link, so it sees the final body.
    c.Mensaje = MensajeInicial(c.Mensaje);
}

MensajeEnvio MensajeParaEnviar(const MensajeComprobante& m, const PedidoComprobante& p)
{
    MensajeEnvio e;
    CargarCuentaMail(e.cuenta);
    e.De = m.campos.De;
    e.Para = m.campos.Para;
    e.Asunto = m.campos.Asunto;
    // Only the body is reshaped, by TextoDeCuerpo; the other boxes pass as composed.
    e.Mensaje = TextoDeCuerpo(m.campos.Mensaje);
    e.Adjuntos = m.Adjuntos;
    e.ErrorAdjuntos = m.ErrorAdjuntos;
    e.ParaWhatsapp = m.ParaWhatsapp;
    e.Cuenta = p.Cuenta;
    e.TC = p.TC;
    e.IdComprobante = p.IdComprobante;
    // The contact panel of a known recipient, as the form's lookup fills it.
    const ContactoMostrado contacto = BuscarContacto(e.Para);
    // Any other lookup state leaves the contact panel empty.
    if (contacto.estado == ContactoMostrado::Estado::Encontrado)
        e.contacto = DatosPanelContacto{contacto.Nombre, contacto.Cargo, contacto.Telefono};
    return e;
}

ResultadoComprobante VerificaeMail(PedidoComprobante& p, const CamposMensaje& actuales,
                                   const VentanaComprobante& ventana, const QString& linkPresupuestoCfg)
{
    ResultadoComprobante r;
    std::optional<ReglaMail> regla;
    MensajeComprobante m;
    // Forced sending takes no rule: confirmation follows the run's send mode (1 sends without the
    // user), and screen mode is turned off, so the Pantalla exit cannot be reached.
    if (p.ForzarEnvio) {
        m.sinConfirmacion = gModoEnvio == 1;
        p.PorPantalla = false;
    } else {
        regla = ReglaDeComprobante(p.TC);
        // With no rule the result keeps Fin::SinRegla; nothing is prepared, composed or logged.
        if (!regla) return r;
        m.sinConfirmacion = regla->sinConfirmacion;
    }

    // Preparation is skipped only for a forced send without a voucher type; preparacion then keeps
    // its defaults, with no attachments and no HTML file.
    if (!p.ForzarEnvio || !p.TC.isEmpty()) {
        r.preparacion = PrepararComprobante(p.Cuenta, p.TC, p.IdComprobante, p.PorPantalla);
        // Both early exits return before composing and before the HTML file is removed.
        if (r.preparacion.abandonada) {
            r.fin = ResultadoComprobante::Fin::Abandonado;
            return r;
        }
        if (p.PorPantalla) {
            r.fin = ResultadoComprobante::Fin::Pantalla;
            return r;
        }
        QString pie;
        // The preview gets its own footer file; the message's footer is written again below.
        ModGlobal::GeneraArchivoPie(pie);
        if (ventana.vistaPrevia) ventana.vistaPrevia(pie);
    }

    ModGlobal::GeneraArchivoPie(m.ArchivoWeb);
    m.Adjuntos = r.preparacion.adjuntos;
    m.ErrorAdjuntos = r.preparacion.error;
    if (!vb::Trim(p.Cuenta).isEmpty())
        m.ParaWhatsapp = platform::TextoCampo(db::gDB->DatosTabla(
            QStringLiteral("vt_clientes"), p.Cuenta, QStringLiteral("fax"), QStringLiteral("Codigo")));
    m.campos = actuales;
    Componer(p, regla, linkPresupuestoCfg, m.campos);
    r.mensaje = m;

    // The attempt's error row, for a send that did not write its own.
    auto registrarError = [&](const QString& motivo) {
        // m is captured by reference, so the row is built from m as it is at call time; an
        // existing outcome only gets its row count or registration failure updated.
        if (!r.envio) r.envio.emplace();
        QString error;
        if (RegistrarEnvio(DatosDeEnvio(MensajeParaEnviar(m, p)), true, motivo, QString(), 0, &error)) {
            ++r.envio->filas;
        } else {
            r.envio->registroFallido = true;
            r.envio->motivoRegistro = error;
        }
    };

    // Checked before the confirmation mode, so a voucher that did not print is neither sent nor
    // shown, whatever the rule says.
    if (r.preparacion.noImpresa) {
        // Files that are not the voucher are never mailed, with or without confirmation.
        r.fin = ResultadoComprobante::Fin::NoImpreso;
        r.envio.emplace();
        r.envio->fin = ResultadoEnvio::Fin::Fallido;
        // For example "No se pudo imprimir el comprobante FA 000100001234A (certificado X)", the
        // parenthesis only when preparation named what failed.
        r.envio->motivo =
            QStringLiteral("No se pudo imprimir el comprobante ") + p.TC + QLatin1Char(' ') + p.IdComprobante;
        if (!r.preparacion.queNoSeImprimio.isEmpty())
            r.envio->motivo +=
                QStringLiteral(" (certificado ") + r.preparacion.queNoSeImprimio + QLatin1Char(')');
        // Cleared before logging because registrarError reads m.
        m.Adjuntos.clear();  // the row names what went: nothing
        registrarError(r.envio->motivo);
    } else if (m.sinConfirmacion) {
        r.fin = ResultadoComprobante::Fin::Enviado;
        // The window's own send is preferred; without it a local sender sends the message as
        // MensajeParaEnviar builds it.
        if (ventana.enviar) {
            r.envio = ventana.enviar(m);
        } else {
            EnviadorMensajes enviador;
            r.envio = enviador.Enviar(MensajeParaEnviar(m, p));
        }
        // A send stopped before the server (no subject, no sender) is an attempt too: nobody
        // sees the form of a send without confirmation, so the row is what tells.
        if (!r.envio || (r.envio->filas == 0 && !r.envio->registroFallido)) {
            registrarError(r.envio && !r.envio->motivo.isEmpty() ? r.envio->motivo
                                                                 : QStringLiteral("El mensaje no se envio"));
        }
    } else if (ventana.mostrar) {
        r.fin = ResultadoComprobante::Fin::Mostrado;
        // Fin::Mostrado is set whatever the user then does in the window.
        ventana.mostrar(m);
    } else {
        // Confirmation is needed but there is no window: nothing is sent or logged.
        r.fin = ResultadoComprobante::Fin::SinConfirmar;
    }

    // Removed on every path past preparation, including after a failed print.
    if (!r.preparacion.html.isEmpty() && QFile::exists(r.preparacion.html)) QFile::remove(r.preparacion.html);
    return r;
}

}  // namespace messaging
