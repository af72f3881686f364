// The suite's voucher report program: its only window, Rp_Presupuestos, in the mode that
// "@ParametroAdicional" names (OT, RM, NP, OPG, PR or PRC).

#include <memory>

#include <QApplication>

#include "app/session/program_session.h"
#include "platform/report/widgets/report_dialogs.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/widgets/program_start.h"
#include "voucher_report/rutinas_reporte.h"
#include "voucher_report/widgets/rp_presupuestos.h"

int main(int argc, char** argv)
{
    platform::ProgramStart program(argc, argv);
    app::InstallSessionHooks(false);
    // The window's prints ask for the printer in the print dialog.
    voucher_report::RutinasReporte::SetFabricaDialogo(
        [] { return std::make_unique<report::DialogoImpresoraQt>(); });

    app::StartSession();
    {
        voucher_report::Rp_Presupuestos ventana;
        ventana.Form_Load();
        if (!platform::EndRequested()) {
            ventana.show();
            QApplication::exec();
        }
        // Ended by a signal: the window unloads as when it is closed (once).
        if (platform::EndRequested()) ventana.Form_Unload();
    }
    app::ReleaseSession();
    return 0;
}
