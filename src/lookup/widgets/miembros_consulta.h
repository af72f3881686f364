#pragma once
// The public members the list window and the tree window share, with the same names, types and
// order, so that whatever fills one fills the other the same way.

#include <optional>

#include <QString>
#include <QStringList>
#include <QVariant>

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

}  // namespace lookup
