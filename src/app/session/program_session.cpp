/*
 * Wires the lower libraries to the windows, the core and the session's connections, and runs the
 * session's start-up and end. The caller installs the hooks first, then starts the session, and
 * releases it last. The lookup link's two callbacks run during the start-up: one after connecting,
 * one after the configuration is read. They copy the values of the shared db::gDB and core globals
 * into lookup::gConsultas.
 */
#include "app/session/program_session.h"

#include <utility>

#include <QFileInfo>
#include <QString>

#include "core/cargar_configuracion.h"

#include "core/core_db_hooks.h"
#include "core/file_helpers.h"
#include "core/iniciar_aplicacion.h"
#include "core/widgets/frm_acceso.h"
#include "db/db_dll.h"
#include "db/widgets/frm_reconectar.h"
#include "forms/dll_display.h"
#include "ftp/widgets/frm_msg.h"
#include "lookup/lib_cls_cons3.h"
#include "lookup/mascara_consulta.h"
#include "lookup/widgets/lib_frm_cons3.h"
#include "platform/report/impresion_qt.h"
#include "platform/report/widgets/report_dialogs.h"
#include "platform/runtime/app_info.h"
#include "platform/widgets/date_picker.h"

namespace app {

void InstallLookupLink()
{
    core::EnlaceConsultas enlace;
    enlace.conectada = [](QString* error) {
        // The lookup driver uses the same connection string as the main database.
        lookup::gConsultas->gConnString = db::gDB->gConnString;
        lookup::gConsultas->gUsarMascarasConsultas = true;
        lookup::gConsultas->gRutaMascaraConsultas = platform::ProgramFile(QStringLiteral("consultas.qvt"));
        // An existing definition file is kept unchanged; only a missing one is created.
        if (QFileInfo::exists(lookup::gConsultas->gRutaMascaraConsultas)) return true;
        QString motivo;
        if (lookup::CrearMascarasConsultas(&motivo)) return true;
        *error = QStringLiteral("No se pudo crear ") + lookup::gConsultas->gRutaMascaraConsultas +
                 QStringLiteral(": ") + motivo;
        return false;
    };
    enlace.configurada = [] {
        lookup::gConsultas->gMostrarStockEnConsultas = core::gMostrarStockEnConsultas;
        lookup::gConsultas->gTituloClientes = core::gTituloClientes;
        lookup::gConsultas->gTituloProveedores = core::gTituloProveedores;
        lookup::gConsultas->gExigeClaveConsultaLike = core::gExigeClaveConsultaLike;
    };
    core::SetEnlaceConsultas(std::move(enlace));
}

void InstallSessionHooks(bool unattended)
{
    core::InstalarEnlacesBaseDeDatos();
    InstallLookupLink();
    // The FTP progress windows take their skin for the session's database.
    ftp::SetEnlaceBaseDatos([] { return db::gDB->gDBName; });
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
    // What runs killed before their end left in the temporary folder goes first.
    core::BorrarCarpetasTemporalesAbandonadas();
    QString conexion;
    core::IniciarAplicacion(false, QString(), conexion, 3);
}

void ReleaseSession()
{
    // The lookup and statistics connections are released before the main connection.
    db::gDBConsulta.Release();
    db::gDBEstadisticas.Release();
    db::gDB.Release();
}

}  // namespace app
