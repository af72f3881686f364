/*
 * Writes one row per send attempt to the send log, choosing the e-mail or the WhatsApp values for
 * each field. RegistrarEnvio opens a one-row dynamic recordset and adds a row. It fills every
 * field, then saves, running the four steps as a small state machine. EstadoEnvio,
 * NumeroWhatsappLimpio and EsFilaWhatsapp supply the derived field values. ErrorDe picks the error
 * shown when a step fails.
 */
#include "messaging/registro_envio.h"

#include "core/command_line.h"
#include "core/error_reporter.h"
#include "db/db_dll.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace messaging {

// Examples: no error gives "OK". A WhatsApp failure gives the code text, even when empty. An
// e-mail failure with code "X" gives "X"; without a code and with text "t", it gives "ERROR AL
// ENVIAR: t".
QString EstadoEnvio(bool hayError, const QString& textoError, const QString& codigoActivador, bool esWhatsapp)
{
    if (!hayError) return QStringLiteral("OK");
    if (esWhatsapp || !codigoActivador.isEmpty()) return codigoActivador;
    return QStringLiteral("ERROR AL ENVIAR: ") + textoError;
}

// "11 1234-5678" loses its blanks and dash ("1112345678") before the suite's clean-up.
QString NumeroWhatsappLimpio(const QString& numero)
{
    QString limpio = numero;
    limpio.remove(QLatin1Char(' ')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
    return platform::gUtilidades->NormalizarTexto(limpio);
}

bool EsFilaWhatsapp(const QVariant& esWhatsapp)
{
    // Invalid and null values are false; a value that does not convert to a boolean is false too.
    if (!esWhatsapp.isValid() || esWhatsapp.isNull()) return false;
    bool valor = false;
    return vb::TryCBool(esWhatsapp, valor) && valor;
}

namespace {

vb::VbError ErrorDe(const ado::Recordset& rs)
{
    // The recordset's own error comes first, then the connection's, then a generic one so a dialog
    // always has something to show.
    if (rs.LastError.isError()) return rs.LastError;
    const ado::Connection& cnn = *db::gDB->gCnn;
    if (cnn.LastError.isError()) return cnn.LastError;
    vb::VbError e;
    e.Number = ado::kErrUnspecified;
    e.Description = QStringLiteral("No se pudo grabar el registro de envio");
    return e;
}

}  // namespace

bool RegistrarEnvio(const DatosEnvio& d, bool HayError, const QString& TextoError,
                    const QString& CodigoActivador, const QVariant& esWhatsapp, QString* motivo)
{
    const bool whatsapp = EsFilaWhatsapp(esWhatsapp);
    const QString usuario = core::gUsuarioLogeado;
    ado::Recordset rs;
    // The steps of the write; a failed one is repeated (Retry), passed over (Ignore) or ends it.
    enum Paso { kAbrir, kAgregar, kLlenar, kGrabar, kFin };
    int paso = kAbrir;
    bool grabado = false;
    vb::VbError ultimo;
    // A step that succeeds moves on. Retry keeps the same step, and Ignore skips it. Any other
    // answer leaves the loop.
    while (paso != kFin) {
        bool ok = true;
        switch (paso) {
            case kAbrir:
                // Only one row is fetched, since the recordset is used just to add a row.
                db::gDB->AbrirRecordset(QStringLiteral("select top 1 * from v_ma_emailmov"), rs, nullptr,
                                        ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
                ok = rs.State() == ado::adStateOpen;
                break;
            case kAgregar:
                ok = rs.AddNew();
                break;
            case kLlenar: {
                // A field error marks the step failed but the remaining fields are still set. A
                // Retry then refills all of them.
                const auto poner = [&rs, &ok](const char* campo, const QVariant& valor) {
                    // Empty texts are written as empty texts, not Null: readers compare tc = ''.
                    const bool textoNulo = valor.typeId() == QMetaType::QString && valor.toString().isNull();
                    rs.Fields(QLatin1String(campo))
                        .setValue(textoNulo ? QVariant(QStringLiteral("")) : valor);
                    if (rs.LastError.isError()) ok = false;
                };
                poner("De", whatsapp ? usuario : d.De);
                poner("Para", whatsapp ? NumeroWhatsappLimpio(d.ParaWhatsapp) : d.Para);
                poner("Asunto", whatsapp ? QStringLiteral("Enviado Via Whatsapp") : d.Asunto);
                poner("Mensaje", whatsapp ? d.MensajeWhatsapp : d.Mensaje);
                // WhatsApp rows get no attachment; the null text becomes "" through the rule
                // above.
                poner("Adjunto", whatsapp ? QString() : d.Adjunto);
                poner("CodigoActivador", CodigoActivador);
                poner("FechaHora", db::FechaServidor());
                poner("Usuario", usuario);
                poner("TC", d.TC);
                poner("IdComprobante", d.IdComprobante);
                poner("Status", EstadoEnvio(HayError, TextoError, CodigoActivador, whatsapp));
                poner("Cuenta", d.Cuenta);
                poner("CuentaEmail", whatsapp ? QStringLiteral("Whatsapp") : d.UsuarioMail);
                poner("Tipo", QStringLiteral("E"));
                break;
            }
            case kGrabar:
                ok = rs.Update();
                // Only a successful Update sets this, so ignoring a failed save still returns
                // false.
                grabado = ok;
                break;
            default:
                break;
        }
        if (ok) {
            ++paso;
            continue;
        }
        ultimo = ErrorDe(rs);
        const int respuesta = core::MostrarError(ultimo, -1, QStringLiteral("RegistrarEnvio"));
        if (respuesta == 4) continue;
        if (respuesta == 5) {
            ++paso;
            continue;
        }
        break;
    }
    // A row left pending by an early exit is cancelled before the recordset is closed.
    if (rs.EditMode() != 0) rs.CancelUpdate();
    db::gDB->CierraRecordset(rs);
    if (!grabado && motivo)
        *motivo =
            ultimo.isError() ? ultimo.Description : QStringLiteral("No se pudo grabar el registro de envio");
    return grabado;
}

}  // namespace messaging
