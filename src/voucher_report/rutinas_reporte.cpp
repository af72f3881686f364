/*
 * Drives the report control held by RutinasReporte. Reporte checks the system folder and points
 * the control and each named subreport at the data source and user cut from the connection text.
 * It then sets the report file, selection, title formulas and sort fields, and EjecutarReporte
 * sets the destination and runs the control. Errors in the connection step and in the run go to
 * abort/retry/ignore boxes. The printer dialog comes from the shared factory when one is set, else
 * it is the default dialog, and is created on first use and kept.
 */
#include "voucher_report/rutinas_reporte.h"

#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/impresion.h"
#include "platform/suite/utilidades_suite.h"

namespace voucher_report {

namespace {

const char* const kAviso = "Aviso al operador";

// One factory serves every RutinasReporte. Replacing it affects only objects whose dialog has not
// been created yet.
RutinasReporte::FabricaDialogo& Fabrica()
{
    static RutinasReporte::FabricaDialogo fabrica;
    return fabrica;
}

vb::VbError ErrorArgumento()
{
    return vb::RuntimeError(vb::kErrInvalidProcedureCall, QStringLiteral("Rp_Presupuestos"));
}

// VB's Mid: start from 1, a negative length or a start below 1 is an error.
std::optional<QString> Medio(const QString& texto, int inicio, int largo)
{
    // The start is 1-based: Medio("abcdef", 2, 3) gives "bcd", while a start of 0 or a negative
    // length gives no value.
    if (inicio < 1 || largo < 0) return std::nullopt;
    return texto.mid(inicio - 1, largo);
}

// The three ways out of a step under the routine's error box.
enum class Salida { Hecho, Siguiente, Fin };

// Runs the step again on Retry, goes on with the next one on Ignore, ends on any other answer.
template <class Paso>
Salida Atrapado(Paso&& paso, const QString& texto)
{
    // Retry runs the step again with no limit. Ignore means Siguiente, and Abort or any other
    // answer means Fin.
    for (;;) {
        const vb::VbError e = paso();
        if (!e.isError()) return Salida::Hecho;
        const int r = platform::MsgBox(QStringLiteral("Ha ocurrido el siguiente error: ") +
                                           QString::number(e.Number) + u' ' + e.Description + texto,
                                       vb::vbAbortRetryIgnore | vb::vbCritical, QLatin1String(kAviso));
        if (r == vb::vbRetry) continue;
        return r == vb::vbIgnore ? Salida::Siguiente : Salida::Fin;
    }
}

}  // namespace

std::optional<PartesConexion> CortarConexion(const QString& texto)
{
    const int puntoYComa = vb::InStr(texto, QStringLiteral(";"), true);
    const int uid = vb::InStr(texto, QStringLiteral("uid"), true);
    const int pwd = vb::InStr(texto, QStringLiteral("pwd"), true);
    // The source is what lies from the fifth character up to the first ';'. For "DSN=Base;
    // uid=usr; pwd=clave", ';' is at 9, giving Medio(texto, 5, 4) = "Base". The user starts 6
    // after "; uid=" (15) and runs pwd - uid - 6 = 20 - 11 - 6 = 3 characters, giving "usr".
    const std::optional<QString> fuente = Medio(texto, 5, puntoYComa - 5);
    const std::optional<QString> usuario =
        Medio(texto, vb::InStr(texto, QStringLiteral("; uid="), true) + 6, pwd - uid - 6);
    if (!fuente || !usuario) return std::nullopt;
    return PartesConexion{*fuente, *usuario};
}

RutinasReporte::RutinasReporte() = default;
RutinasReporte::~RutinasReporte() = default;

void RutinasReporte::SetFabricaDialogo(FabricaDialogo fabrica)
{
    Fabrica() = std::move(fabrica);
}

platform::DialogoImpresora& RutinasReporte::Dialogo()
{
    // Dialog creation waits until the first run needs it, then the same dialog is reused.
    if (!dialogo_) dialogo_ = Fabrica() ? Fabrica()() : std::make_unique<platform::DialogoImpresora>();
    return *dialogo_;
}

void RutinasReporte::Reporte(const QString& NombreRep, const QStringList& Orden, const QString& Formula,
                             const QString& gConnString, const Titulos& TituloParametro, const QString& SR1,
                             const QString& SR2, const QString& SR3)
{
    QString carpeta = platform::gImpresion->pPathSistema;
    // Without the system folder nothing is set and nothing runs.
    if (vb::Trim(carpeta).isEmpty()) {
        platform::MsgBox(QStringLiteral("Se debe informar la Variable pPathSistema$ del Control DLL_Print"),
                         vb::vbCritical | vb::vbOKOnly, QLatin1String(kAviso));
        return;
    }
    carpeta = platform::gUtilidades->AgregarBarra(carpeta);

    const QString contErr = QStringLiteral(" ContErr% = 0");
    // A step is passed unless the box ends in Fin; after Ignore the report goes on without that
    // connection being set.
    auto paso = [&](auto&& cuerpo) { return Atrapado(cuerpo, contErr) != Salida::Fin; };
    auto conexion = [&] {
        const std::optional<PartesConexion> partes = CortarConexion(gConnString);
        if (!partes) return ErrorArgumento();
        CrystalReport1.DataSource = partes->fuente;
        CrystalReport1.UserName = partes->usuario;
        return vb::VbError{};
    };

    // With a blank connection text, the control keeps whatever data source and user it already
    // had.
    if (!vb::Trim(gConnString).isEmpty() && !paso(conexion)) return;
    // A bare name is a report of the report folder; a path is used as it is.
    const bool ruta = NombreRep.contains(u'\\') || NombreRep.contains(u'/');
    CrystalReport1.ReportFileName = ruta ? NombreRep : carpeta + NombreRep + QStringLiteral(".rpt");
    CrystalReport1.SelectionFormula = Formula;
    // Only engaged title slots set a formula, each at its own index.
    for (int i = 0; i < int(TituloParametro.size()); ++i)
        if (TituloParametro[size_t(i)]) CrystalReport1.SetFormula(i, *TituloParametro[size_t(i)]);
    for (int i = 0; i < Orden.size(); ++i) CrystalReport1.SetSortField(i, Orden.at(i));
    // Each non-blank subreport is selected and given the same connection parts; an Abort there
    // ends the whole report.
    for (const QString* sr : {&SR1, &SR2, &SR3}) {
        if (vb::Trim(*sr).isEmpty()) continue;
        CrystalReport1.SetSubreportToChange(*sr);
        if (!paso(conexion)) return;
    }
    // The empty name returns the control to the main report before it runs.
    CrystalReport1.SetSubreportToChange(QString());
    EjecutarReporte();
}

void RutinasReporte::OtrasFormulas(const QStringList& Formulas, qint16 PosInicial)
{
    int posicion = PosInicial;
    // Formulas take consecutive positions: three formulas from 5 land at 5, 6 and 7.
    for (const QString& f : Formulas) CrystalReport1.SetFormula(posicion++, f);
}

void RutinasReporte::EjecutarReporte()
{
    const int destino = platform::gImpresion->Destino;
    const bool conDialogo = platform::gImpresion->Confirmar;
    platform::DialogoImpresora& dialogo = Dialogo();
    dialogo.MostrarConfiguracion = true;
    report::ControlReporte& c = CrystalReport1;
    c.Destination = destino;

    bool correr = true;
    switch (destino) {
        case platform::ImpresionReportes::DestinoImpresora:
            if (conDialogo) {
                dialogo.Mostrar();
                if (dialogo.Cancelado) {
                    platform::MsgBox(QStringLiteral("El usuario ha cancelado el reporte"),
                                     vb::vbInformation | vb::vbOKOnly, platform::AppTitle());
                    return;
                }
                c.CopiesToPrinter = dialogo.Copias;
                c.PrinterName = dialogo.Impresora;
            }
            // The page range is always taken from the dialog, even when it was not shown this
            // time; copies and printer change only after it was shown.
            c.PrinterStartPage = dialogo.DesdePagina;
            c.PrinterStopPage = dialogo.HastaPagina;
            break;
        case platform::ImpresionReportes::DestinoPantalla:
            c.WindowControls = 0;
            c.WindowState = 2;
            break;
        case platform::ImpresionReportes::DestinoArchivo:
            // A print for a message goes into the file the command bar named for it.
            c.PrintFileName = platform::gImpresion->Propiedad(QStringLiteral("PrintFileName")).toString();
            c.PrintFileType = platform::gImpresion->Propiedad(QStringLiteral("PrintFileType")).toInt();
            break;
        // With an unknown destination nothing runs, but the control is still reset.
        default:
            correr = false;
            break;
    }
    if (correr) {
        for (;;) {
            const vb::VbError e = c.Ejecutar();
            if (!e.isError()) break;
            // Error 20000 is reported as the user's cancellation, and 32755 ends the run without a
            // message.
            if (e.Number == 20000) {
                platform::MsgBox(QStringLiteral("El usuario ha cancelado el reporte"),
                                 vb::vbInformation | vb::vbOKOnly, platform::AppTitle());
                break;
            }
            if (e.Number == 32755) break;
            const QString salto = QStringLiteral("\r\n");
            const int r = platform::MsgBox(QStringLiteral("Ha ocurrido el siguiente error: ") +
                                               QString::number(e.Number) + u' ' + e.Description +
                                               QStringLiteral(" Nro Intero: ContErr% = 0") + salto +
                                               QStringLiteral(" ORIGEN POSIBLE DEL ERROR: ") + salto +
                                               QStringLiteral(" La Impresora no esta en Linea ") + salto +
                                               QStringLiteral(" Falta Crear el Origen de Datos ODBC "),
                                           vb::vbAbortRetryIgnore | vb::vbCritical, QLatin1String(kAviso));
            if (r == vb::vbRetry) continue;
            if (r == vb::vbIgnore) break;
            // Abort returns before the reset, so the control keeps this run's settings.
            return;
        }
    }
    // Reached after a successful run, a cancellation, 32755, Ignore or an unknown destination.
    c.Restablecer();
}

}  // namespace voucher_report
