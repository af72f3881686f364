#pragma once
// The public members the list window and the tree window share, with the same names, types and
// order, so that whatever fills one fills the other the same way.

#include <optional>

#include <QString>
#include <QStringList>
#include <QVariant>

class QAction;
class QMenu;
class QWidget;

namespace lookup {

struct MiembrosConsulta {
    QString sql;
    QString CampoDevuelto;
    std::optional<QStringList> CmpsDevueltos;
    bool CheckBoxes = false;
    QString gConnString;
    QVariant ValorDevuelto = QString();
    QString FiltroInicial;
    QString CampoBusqueda;
    bool OrdenarPorLwv = false;
    std::optional<QStringList> Valores;
    std::optional<QVariantList> Cantidades;
    bool UsaCantidades = false;
};

// The menu both windows carry in their design: "MNU_Emergente" with "Llenar Con Posibles
// Valores", a separator and "Cancelar". Nothing opens it, and its items change nothing.
struct MenuEmergenteConsulta {
    QMenu* MNU_Emergente = nullptr;
    QAction* MNU_Llena = nullptr;
    QAction* MNU_Separador = nullptr;
    QAction* MNU_Cancelar = nullptr;
    void CrearMenuEmergente(QWidget* ventana);
};

}  // namespace lookup
