#pragma once
// The voucher report window's report routines over its own report control: Reporte prepares
// the control for one print (report file, selection formula, formula entries, sort fields,
// subreports) and sends it where the print component's destination says (the preview window,
// the printer after the printer dialog, or the print file of a message); OtrasFormulas fills
// formula entries from a given position on. The control keeps its settings from one print to the
// next, as the window's control does; the printer dialog keeps its last answers.
//
// The report prints over the program's open connection: of the connection text only the
// data-source and user names are kept, and its password never reaches the control.

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "platform/report/control_reporte.h"

namespace platform {
class DialogoImpresora;
}

namespace voucher_report {

// The parts of an ODBC connection text ("DSN=x; UID=y; PWD=z") the control is given.
struct PartesConexion {
    QString fuente;   // the data-source name: from the fifth character to before the first ";"
    QString usuario;  // after "; uid=", up to "pwd" (keys found without regard to case)
};
// Nothing when the text cannot be cut so (no ";" where the data-source name ends, no "pwd"
// after "uid"): the cut fails as the system's text functions do, with error 5.
std::optional<PartesConexion> CortarConexion(const QString& texto);

class RutinasReporte {
public:
    RutinasReporte();
    ~RutinasReporte();

    report::ControlReporte CrystalReport1;

    // Titles not passed (nullopt) leave their formula entries as they were.
    using Titulos = std::array<std::optional<QString>, 5>;
    void Reporte(const QString& NombreRep, const QStringList& Orden, const QString& Formula,
                 const QString& gConnString, const Titulos& TituloParametro = {},
                 const QString& SR1 = QString(), const QString& SR2 = QString(),
                 const QString& SR3 = QString());
    // Formula entries from PosInicial on, one per element.
    void OtrasFormulas(const QStringList& Formulas, qint16 PosInicial = 0);

    // The window's printer dialog, made on first use and kept; the program installs the factory
    // of its window (by default a dialog that is always cancelled).
    using FabricaDialogo = std::function<std::unique_ptr<platform::DialogoImpresora>()>;
    static void SetFabricaDialogo(FabricaDialogo fabrica);
    platform::DialogoImpresora& Dialogo();

private:
    void EjecutarReporte();

    std::unique_ptr<platform::DialogoImpresora> dialogo_;
};

}  // namespace voucher_report
