#pragma once
// The message templates and options of the main form, kept in the configuration table so that
// every workstation and the unattended run use the same ones: three balance-message templates
// (subject, body, days-overdue threshold), the letter's header and footer, the free
// notification's subject, body and document, the custom letter report and the text-only option.
// Also the composition of one customer's message: the template chosen by days overdue and its
// placeholders filled.

#include <functional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "balances/lista_clientes.h"

namespace balances {

// The 16 stored values, as the form's boxes hold them.
struct OpcionesMensaje {
    QString reporte;           // "RP_CARTACTACTE_PERSONALIZADO"
    QString asunto[3];         // "EMAIL_ASUNTO1".."3"
    QString mensaje[3];        // "EMAIL_MENSAJE1".."3" (VALORAUX)
    QString diasHasta[3];      // "EMAIL_DiaHasta1".."3"
    QString encabezado;        // "EMAIL_ENCABEZADO" (VALORAUX)
    QString pieDePagina;       // "EMAIL_PIEDEPAGINA" (VALORAUX)
    QString asuntoVarios;      // "EMAIL_ASUNTO_VARIOS"
    QString mensajeVarios;     // "EMAIL_MENSAJE_VARIOS" (VALORAUX)
    QString documento;         // "NotificacionDoc"
    bool soloMensaje = false;  // "EMAIL_SoloMensaje" = "SI"
};

// Reads the values, one statement per key in the form's order; a missing key reads " ".
OpcionesMensaje CargarOpcionesMensaje();
// Writes every value (GrabarConfig). Emptying a body, the header or the footer stores the empty
// text: the next load shows the box empty, not the former text.
void GrabarOpcionesMensaje(const OpcionesMensaje& opciones);
// The save of one template box on focus loss, by its data-field name ("ASUNTO", "MENSAJE1",
// "PIEDEPAGINA", ...; any case). False, and nothing written, for any other box.
bool GrabarCampoPlantilla(const QString& campo, const QString& texto);

// Where the composition reads the stored copy of the templates (Cfg and CfgAux by default;
// tests give tables).
struct FuenteConfiguracion {
    std::function<QString(const QString&)> cfg;
    std::function<QString(const QString&)> cfgAux;
};
FuenteConfiguracion FuenteTablaConfiguracion();

// 3 when the days reach the second threshold, else 2 when they reach the first, else 1. A
// threshold counts as its leading number ("30 dias" is 30; blank is 0).
int NumeroPlantilla(qint64 dias, const QString& umbral1, const QString& umbral2);

// Every occurrence of the placeholder, without regard to case; the value is not searched again.
QString ReemplazarMarcador(const QString& texto, const QString& marcador, const QString& valor);
// The same for several placeholders in one pass: no value is searched for the others.
QString ReemplazarMarcadores(const QString& texto, const std::vector<std::pair<QString, QString>>& pares);

// "<DETALLE>": balance, voucher count, days overdue and the oldest voucher's date, one per line.
QString TextoDetalle(const FilaCliente& fila);

struct MensajeCliente {
    int plantilla = 1;
    QString asunto;
    QString cuerpo;
    QString cuerpoHtml;        // the text of the HTML body: the same with each value HTML-escaped
    QStringList valores;       // the values put into the body
    bool soloMensaje = false;  // what the form's "ENVIAR SOLO MENSAJE DE TEXTO" box is set to
};
MensajeCliente ComponerMensaje(const FilaCliente& fila,
                               const FuenteConfiguracion& fuente = FuenteTablaConfiguracion());

}  // namespace balances
