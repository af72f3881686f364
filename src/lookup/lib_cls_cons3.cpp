#include "lookup/lib_cls_cons3.h"

OnFirstUse<Lib_ClsCons3> gConsultas;
