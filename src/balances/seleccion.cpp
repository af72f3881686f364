#include "balances/seleccion.h"

namespace balances {

QStringList gSeleccion;

}  // namespace balances
