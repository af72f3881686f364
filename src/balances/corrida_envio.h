#pragma once
// The main form's runs without the window: the balance-letter run (a ledger and a letter per
// checked customer, to the window, the printer, or the customer's attachment file and message)
// and the free notification. Each takes a plain options value and the list's rows and returns its
// outcome; the window fills the value from its boxes and gives the events only a window has (the
// progress bar, the message form a user previews, the rows' last mail), and the unattended run
// calls the same code with none of them.

#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "balances/lista_clientes.h"
#include "balances/plantillas_mensaje.h"
#include "messaging/envio_mensaje.h"

namespace balances {

class ModeloClientes;

// What the letters are printed to: the print component's window, its printer, or the
// customers' attachment files with their messages.
enum class DestinoCarta { Pantalla, Impresora, Mensaje };

// The letter run's options, as the main form's boxes hold them.
struct OpcionesCorrida {
    DestinoCarta destino = DestinoCarta::Mensaje;
    bool desatendido = false;
    OpcionesMensaje mensajes;   // the templates and options on screen, saved before the run
    QString fechaDesde;         // "Fecha_Desde" as typed
    QString fechaHasta;         // "Fecha_Hasta" as typed
    QString fechaDesdeInicial;  // the start date the form got at load (empty)
    QString saldoMayorA;        // the minimum balance as typed
    int noMostrarAnuladas = 0;  // the box's value: 1 checked, 2 greyed
    bool remitosPendientes = false;
    bool detalle = false;
    bool imputacion = false;
};

// The free notification's options: its subject, message and document as on screen.
struct OpcionesNotificacion {
    bool desatendido = false;
    OpcionesMensaje mensajes;  // asuntoVarios, mensajeVarios and documento are the notification's
};

// One customer's message as a run hands it on.
struct MensajeCarta {
    FilaCliente fila;
    QString codigo;                     // the row's key without its prefix, trimmed
    QString cuerpo;                     // the composed body
    std::optional<QString> cuerpoHtml;  // the text of its HTML body (the values HTML-escaped)
    QStringList valores;                // the values put into the body
    QString asunto;                     // the composed subject
    QString adjunto;                    // the attachment's path, or empty
    QString errorAdjunto;               // why the attachment could not be made (print, export)
    std::optional<QString> archivoWeb;  // the letter's HTML copy (the free notification sets none)
};

// The list's rows in the list's order; a row is read, and its check mark looked at, only when
// the walk reaches it.
struct FilasCorrida {
    const ModeloClientes* modelo = nullptr;
    std::vector<int> orden;  // the model's rows in the order shown
};

// What only a window does during a run; the unattended run sets none.
struct EventosCorrida {
    // Once per row of the walk: yields to the window's events.
    std::function<void()> ceder;
    // Before each checked customer, with the run's percentage: draws it and yields. True stops
    // the run (the user's Cancel).
    std::function<bool(double porcentaje)> avance;
    // A message the user previews (send mode 0): shows the message form and gives the outcome
    // of its send, or none when the user left it unsent. Unset: the message is sent.
    std::function<std::optional<messaging::ResultadoEnvio>(const MensajeCarta&)> mostrar;
    // After each customer's message: the row whose last mail changed.
    std::function<void(const FilaCliente&)> enviado;
    // The form's "ENVIAR SOLO MENSAJE DE TEXTO" box, rewritten by each message's composition.
    std::function<void(bool)> soloMensaje;
    // A notice nobody needs to answer ("No hay Clientes seleccionados"): the window's timed box.
    // Unset: the message box, which the unattended run writes to the error log.
    std::function<void(const QString& texto)> aviso;
};

struct ResultadoCorrida {
    int fallidos = 0;       // customers whose letter or message did not go out
    bool detenida = false;  // a send-log row could not be written: nothing more was sent
    QString motivo;         // why, as the database said it
};

// The balance-letter run. The print component's destination and file name are the caller's
// ("MENSAJE" sets the file destination before the run).
ResultadoCorrida EjecutarCorridaCartas(const OpcionesCorrida& opciones, const FilasCorrida& filas,
                                       const EventosCorrida& eventos = {});

// The free notification to every checked customer.
ResultadoCorrida EnviarNotificacion(const OpcionesNotificacion& opciones, const FilasCorrida& filas,
                                    const EventosCorrida& eventos = {});

// The options the unattended run forces, whatever is saved: the letter run by message with the
// minimum balance 1, annulled vouchers hidden, no delivery notes, imputation or detail, the
// dates the window's load gives (no start date, the server's date as end date).
OpcionesCorrida OpcionesDesatendidas(const OpcionesMensaje& mensajes, const QDateTime& servidor);

// The unattended run of the scheduled task (@ParametroAdicional=1), once the start-up has opened
// the session: the options it forces (minimum balance 1, annulled vouchers hidden, no delivery
// notes, imputation or detail, send mode 1), the customer list, the task's exclusions, the letter
// run by message, and the end of the session. It constructs no window. Returns the customers whose
// letter or message did not go out.
int EjecutarCorridaDesatendida();

// The message of a customer as the message form would hold it once filled, to send without it:
// the sender address ("email_de", or the user's own display name), the row's MAIL column as the
// recipients, the contact of that address, the body as the form's box keeps it.
messaging::MensajeEnvio MensajeSinFormulario(const MensajeCarta& m, const messaging::CuentaMail& cuenta);
// The attachment of a run's message as the sender takes it: its one file, or none.
QStringList AdjuntosDeCarta(const MensajeCarta& m);
// The "De" of a run's message: "email_de", or the database user's "Email_Nombre" when it has one.
QString RemitenteDeCorrida();

}  // namespace balances
