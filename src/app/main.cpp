// The balance-letter program: lists customers with pending balances, builds their ledgers and
// balance letters, and sends them by e-mail or WhatsApp.

#include <memory>

#include <QApplication>
#include <QGuiApplication>
#include <QStringList>

#include "balances/corrida_envio.h"
#include "balances/widgets/rp_saldos_clientes.h"
#include "codesearch/widgets/rt_busqueda_codigo.h"
#include "core/command_line.h"
#include "core/core_db_hooks.h"
#include "core/iniciar_aplicacion.h"
#include "core/validar_usuario.h"
#include "core/widgets/frm_acceso.h"
#include "db/db_dll.h"
#include "db/widgets/frm_reconectar.h"
#include "forms/dll_display.h"
#include "lookup/widgets/lib_frm_cons3.h"
#include "platform/report/impresion_qt.h"
#include "platform/report/widgets/report_dialogs.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/program_locale.h"
#include "platform/runtime/terminator.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/widgets/date_picker.h"
#include "platform/widgets/interactive_message_box.h"

int main(int argc, char** argv)
{
    // The suite hands the session on the command line: the arguments joined by blanks.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const QString linea = args.join(QLatin1Char(' '));
    // The unattended run (scheduled task) must never wait for a user, and it constructs no window:
    // it runs without the widgets' application object, so a widget would end it at once.
    const bool unattended =
        vb::Trim(core::ValorDeClave(linea, QStringLiteral("@ParametroAdicional"))) == QLatin1String("1");
    const std::unique_ptr<QGuiApplication> app = unattended ? std::make_unique<QGuiApplication>(argc, argv)
                                                            : std::make_unique<QApplication>(argc, argv);
    platform::ApplyProgramLocale();
    platform::SetCommandLineText(linea);

    // Its boxes go to the error log and are answered by their default, and a failed run ends
    // with a non-zero status.
    auto unattendedAnswerer = std::make_shared<platform::UnattendedAnswerer>();
    if (unattended)
        platform::SetMessageBoxAnswerer(unattendedAnswerer);
    else
        platform::SetMessageBoxAnswerer(std::make_shared<platform::InteractiveAnswerer>());
    // The lower libraries reach the windows and the core only through these, installed once here.
    // The unattended run keeps their defaults: no banner, no log-in dialog (a missing log-in
    // ends the start-up), no reconnect window, every lookup answered as cancelled, no preview.
    core::InstalarEnlacesBaseDeDatos();
    if (!unattended) {
        platform::InstallDatePicker();
        forms::EnlazarFormulariosConNucleo();
        core::InstalarDialogoAcceso();
        db::InstalarVentanaReconexion();
        lookup::InstalarVentanasConsulta();
        // Forms with text-box arrays get the type-ahead code search box over their fields.
        codesearch::InstalarBusquedaCodigo();
    }
    // The letters are printed from the program's open connection; only a user sees a preview.
    report::InstalarImpresion([] { return db::gDB->gCnn.get(); });
    if (!unattended) report::InstalarVistaPrevia();

    // SIGTERM and SIGINT (the scheduled run stopping this copy, a logout, Ctrl+C) end the session
    // along the path below, as closing its window does.
    platform::EndInOrderOnSignals();

    QString conexion;
    core::IniciarAplicacion(false, QString(), conexion, 3);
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
    // What the session's end leaves (the statistics connection) goes with the process; it is
    // released here, while Qt's database registry still exists.
    db::gDBEstadisticas.Release();
    db::gDB.Release();
    // The unattended run fails when a message did not go out, when a box had to be answered, or
    // when a signal stopped it before its end.
    return platform::ExitCode(
        unattended && (unattendedAnswerer->failures() > 0 || fallidos > 0 || platform::EndRequested())
            ? platform::ExitStatus::RunFailed
            : platform::ExitStatus::Ok);
}
