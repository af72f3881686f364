#include "app/session/program_session.h"

#include <QString>

#include "core/core_db_hooks.h"
#include "core/iniciar_aplicacion.h"
#include "core/widgets/frm_acceso.h"
#include "db/db_dll.h"
#include "db/widgets/frm_reconectar.h"
#include "forms/dll_display.h"
#include "lookup/widgets/lib_frm_cons3.h"
#include "platform/report/impresion_qt.h"
#include "platform/report/widgets/report_dialogs.h"
#include "platform/widgets/date_picker.h"

namespace app {

void InstallSessionHooks(bool unattended)
{
    core::InstalarEnlacesBaseDeDatos();
    if (!unattended) {
        platform::InstallDatePicker();
        forms::EnlazarFormulariosConNucleo();
        core::InstalarDialogoAcceso();
        db::InstalarVentanaReconexion();
        lookup::InstalarVentanasConsulta();
    }
    // Reports print from the program's open connection; only a user sees a preview.
    report::InstalarImpresion([] { return db::gDB->gCnn.get(); });
    if (!unattended) report::InstalarVistaPrevia();
}

void StartSession()
{
    QString conexion;
    core::IniciarAplicacion(false, QString(), conexion, 3);
}

void ReleaseSession()
{
    db::gDBEstadisticas.Release();
    db::gDB.Release();
}

}  // namespace app
