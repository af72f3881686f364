#pragma once
// The parts of the balance-letter run and of the free notification that need no window: which
// letter report is printed, the selection formula and the header and footer given to it, the
// dates of the ledger, the attachment formats and file names, the send folder, the texts of a
// free notification, and the agenda entry of a notification.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "balances/lista_clientes.h"
#include "messaging/carpeta_envios.h"

namespace balances {

// The letter report of the suite, in the program folder.
inline const QString kReporteCarta = QStringLiteral("RP_CartaCtaCte.RPT");

struct ReporteCarta {
    QString nombre;          // the name as configured, or the default one
    QString ruta;            // the file printed: the program folder + the name
    bool existe = false;     // false: neither the configured report nor the default one exists
    bool sustituto = false;  // the configured report is missing and the default one takes its place
    QStringList faltantes;   // why each file looked for cannot be read
};
// The configured report (blank after trimming: the default one) in the program folder; a missing
// configured report gives way to the default one, as the notice says.
ReporteCarta ResolverReporteCarta(const QString& textoReporte, const QString& carpetaPrograma);
// The notice of a missing configured report. When no report takes its place, a line after it says
// that no letter is printed or sent, and why.
QString AvisoReporteFaltante(const ReporteCarta& reporte);

// The selection of the letter: this workstation's rows of AUX_MAYORES, the minimum current
// balance (`saldoMayorA` read as the list reads it, SaldoMinimo, written as a plain number
// whatever the workstation's number format) and, with the box checked (1), no voucher rows of
// partial balance 0. The account's own row (the one without a voucher, TC empty) always stays:
// the letter's addressee and current balance are read from it when no voucher row is left.
QString FormulaSeleccionCarta(const QString& puesto, const QString& saldoMayorA, int noMostrarAnuladas);
// Why the letter of `codigo` would name nobody and state no balance, so that it is neither
// printed nor sent: its selection picked none of the rows the ledger left on this workstation,
// because there are none (an account outside the chart of accounts, or a title account, with no
// voucher in the letter's dates) or because the balance is below the letter's minimum. The text
// names the customer and the cause.
QString MotivoCartaSinCliente(const QString& puesto, const QString& codigo, const QString& saldoMayorA);
// "Nombre = '<texto>'" with the line breaks removed and every quote doubled, so that the text
// reaches the letter as it was typed.
QString FormulaTexto(const QString& nombre, const QString& texto);

// The start date: the typed one, or `inicial` when it is blank or not a date. The end date: the
// typed one, or today as dd/mm/yyyy.
QString FechaDesdeCarta(const QString& texto, const QString& inicial);
QString FechaHastaCarta(const QString& texto, const QDate& hoy);

// The attachment formats and file names and the send folder are the message sending's
// (messaging/carpeta_envios.h).
using messaging::CrearCarpetaEnvios;
using messaging::FormatoAdjunto;
using messaging::FormatoAdjuntoDe;
using messaging::NombreAdjunto;
using messaging::RutaCarpetaEnvios;

// The free notification: the short-label detail text, the message and the subject of a row. With
// `html` the message is its HTML body's text: the values HTML-escaped, the template as written.
QString DetalleNotificacion(const FilaCliente& fila);
QString MensajeNotificacion(const QString& plantilla, const FilaCliente& fila, bool html = false);
QString AsuntoNotificacion(const QString& plantilla, const FilaCliente& fila);

// The next agenda number of the business unit ("0" when the query gives no row).
QString UltimoEvento(const QString& unidadNegocio);
// The notification as an agenda entry of the customer (the row's item text); the database's
// errors after each statement are shown in a box and the step goes on.
void AgendaNotificacion(const QString& textoFila);

}  // namespace balances
