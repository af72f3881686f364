/*
 * Turns a lookup window's list, its headers and its design menu into strings, so tests can compare
 * each of them whole.
 */
#include "lookup_test_db.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

using namespace lookup;

namespace lookup_test {

QString Filas(const Lib_FrmCons3& v, int maximo)
{
    QStringList filas;
    // Stops after maximo rows; an empty list gives an empty string.
    for (int r = 0; r < v.ListView1->topLevelItemCount() && r < maximo; ++r) {
        QStringList celdas;
        for (int c = 0; c < v.ListView1->columnCount(); ++c) celdas << v.ListView1->topLevelItem(r)->text(c);
        filas << celdas.join(QLatin1Char('|'));
    }
    return filas.join(QLatin1Char(';'));
}

QStringList Titulos(const Lib_FrmCons3& v)
{
    QStringList t;
    for (int c = 0; c < v.ListView1->columnCount(); ++c) t << v.ListView1->headerItem()->text(c);
    return t;
}

QStringList ItemsDeMenu(const MenuEmergenteConsulta& m)
{
    QStringList items;
    for (const QAction* a : m.MNU_Emergente->actions())
        items << a->objectName() + QLatin1Char(':') + (a->isSeparator() ? QStringLiteral("-") : a->text());
    return items;
}

}  // namespace lookup_test
