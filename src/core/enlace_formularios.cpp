#include "core/enlace_formularios.h"

EnlaceFormularios gEnlaceFormularios;
