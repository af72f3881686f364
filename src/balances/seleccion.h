#pragma once
// gSeleccion: the values picked in the last multi-row lookup (the main form's customers, the
// task form's exclusions, the message form's addresses), in the order they were ticked. The
// system numbers them from 1; element 1 is index 0 here.

#include <QStringList>

namespace balances {

extern QStringList gSeleccion;

}  // namespace balances
