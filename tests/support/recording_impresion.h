#pragma once
// A print component that prints nothing and records every call, for tests of the callers.

#include <vector>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/suite/impresion.h"

namespace testing_support {

struct ImpresionCall {
    QString reporte;
    QStringList formulas;
    QString formulaSeleccion;
    QString conexion;
    QStringList formulasExtra;  // the five formula texts
    QStringList subreportes;    // the three subreport names
    int destino = 0;
    QVariantMap propiedades;  // PrintFileName, PrintFileType ... at the time of the print
    QStringList lista;        // the component's formula list at the time of the print
    QString impresora;        // the printer settings: name, driver and port, joined by "|"
};

class RecordingImpresion : public platform::ImpresionReportes {
public:
    bool ImprimirReporte(const QString& reporte, const QStringList& formulas, const QString& formulaSeleccion,
                         const QString& conexion, const QString& formula1, const QString& formula2,
                         const QString& formula3, const QString& formula4, const QString& formula5,
                         const QString& subreporte1, const QString& subreporte2,
                         const QString& subreporte3) override;
    void CompletarImpresion(int n) override { completadas.push_back(n); }
    void AsignarPropiedad(const QString& nombre, const QVariant& valor) override;

    std::vector<ImpresionCall> impresiones;
    std::vector<int> completadas;
    std::vector<std::pair<QString, QVariant>> propiedadesAsignadas;
    bool resultado = true;   // what ImprimirReporte answers
    int fallarPrimeras = 0;  // that many prints fail first, as with a printer that is not there
};

}  // namespace testing_support
