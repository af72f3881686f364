// The suite's voucher report program: its only window, Rp_Presupuestos, in the mode that
// "@ParametroAdicional" names (OT, RM, NP, OPG, PR or PRC).

#include <QApplication>
#include <QStringList>

#include "core/core_db_hooks.h"
#include "core/iniciar_aplicacion.h"
#include "core/widgets/frm_acceso.h"
#include "db/db_dll.h"
#include "db/widgets/frm_reconectar.h"
#include "forms/dll_display.h"
#include "lookup/widgets/lib_frm_cons3.h"
#include "platform/report/impresion_qt.h"
#include "platform/report/widgets/report_dialogs.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/program_locale.h"
#include "platform/widgets/date_picker.h"
#include "platform/widgets/interactive_message_box.h"
#include "voucher_report/rutinas_reporte.h"
#include "voucher_report/widgets/rp_presupuestos.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::ApplyProgramLocale();
    // The suite hands the session on the command line: the arguments joined by blanks.
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    platform::SetCommandLineText(args.join(QLatin1Char(' ')));
    platform::SetMessageBoxAnswerer(std::make_shared<platform::InteractiveAnswerer>());
    // The lower libraries reach the windows and the core only through these, installed once here.
    platform::InstallDatePicker();
    forms::EnlazarFormulariosConNucleo();
    core::InstalarEnlacesBaseDeDatos();
    core::InstalarDialogoAcceso();
    db::InstalarVentanaReconexion();
    lookup::InstalarVentanasConsulta();
    // Reports print from the program's open connection; the window's prints show in the preview
    // and ask for the printer in the print dialog.
    report::InstalarImpresion([] { return db::gDB->gCnn.get(); });
    report::InstalarVistaPrevia();
    voucher_report::RutinasReporte::SetFabricaDialogo(
        [] { return std::make_unique<report::DialogoImpresoraQt>(); });

    // The start-up connects and logs in, or ends the program.
    QString conexion;
    core::IniciarAplicacion(false, QString(), conexion, 3);
    {
        voucher_report::Rp_Presupuestos ventana;
        ventana.Form_Load();
        ventana.show();
        QApplication::exec();
    }
    db::gDBEstadisticas.Release();
    db::gDB.Release();
    return 0;
}
