// The balance-letter program: lists customers with pending balances, builds their ledgers and
// balance letters, and sends them by e-mail or WhatsApp.

#include <QApplication>

#include "app/session/program_session.h"
#include "balances/corrida_envio.h"
#include "balances/tarea_programada.h"
#include "balances/widgets/rp_saldos_clientes.h"
#include "codesearch/widgets/rt_busqueda_codigo.h"
#include "core/command_line.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/terminator.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/widgets/program_start.h"

int main(int argc, char** argv)
{
    // The unattended run (scheduled task) must never wait for a user and constructs no window;
    // a failed run ends with a non-zero status.
    const bool unattended =
        vb::Trim(core::ValorDeClave(platform::JoinedArguments(argc, argv),
                                    QStringLiteral("@ParametroAdicional"))) == QLatin1String("1");
    platform::ProgramStart program(argc, argv, unattended);
    // Without its settings file's values (the mail's authorities and time-outs, the task's lock)
    // the run could send otherwise than set up, or beside another run: it sends nothing.
    if (const QString& problema = program.settingsProblem(); unattended && !problema.isEmpty()) {
        platform::MsgBox(problema + QStringLiteral(". Esta ejecuci\u00F3n no env\u00EDa nada."),
                         vb::vbCritical, QStringLiteral("Aviso al operador"));
        return platform::ExitCode(platform::ExitStatus::RunFailed);
    }
    app::InstallSessionHooks(unattended);
    // Forms with text-box arrays get the type-ahead code search box over their fields.
    if (!unattended) codesearch::InstalarBusquedaCodigo();

    app::StartSession();
    int fallidos = 0;
    if (unattended) {
        // The same letter run as the window's command bar, on the values the run forces.
        fallidos = balances::EjecutarCorridaDesatendida();
    } else {
        // Its unload ends the session.
        balances::RP_SaldosClientes ventana;
        if (ventana.Form_Load() && !platform::EndRequested()) {
            ventana.show();
            QApplication::exec();
        }
        // Ended by a signal: the window unloads as when it is closed (once).
        if (platform::EndRequested()) ventana.Form_Unload();
        fallidos = ventana.EnviosFallidos;
    }
    // Stopped by the next run of the task (on this database): the error log says so.
    balances::InformarDetencionPorTarea(unattended ? QStringLiteral("Form_Load")
                                                   : QStringLiteral("Form_Unload"));
    app::ReleaseSession();
    // The unattended run fails when a message did not go out or when a box had to be answered;
    // a signal or the next run of the task that stopped it before its end says so too.
    if (unattended && platform::EndRequested()) return platform::ExitCode(platform::ExitStatus::RunStopped);
    return platform::ExitCode(unattended && (program.unattendedFailures() > 0 || fallidos > 0)
                                  ? platform::ExitStatus::RunFailed
                                  : platform::ExitStatus::Ok);
}
