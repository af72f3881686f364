/*
 * Keeps the installed link in one function-local static; a read with none installed creates the
 * do-nothing default, so CurrentEnlaceFormularios always has an object to return.
 */
#include "core/enlace_formularios.h"

namespace core {

namespace {
std::shared_ptr<EnlaceFormularios>& Instalado()
{
    static std::shared_ptr<EnlaceFormularios> enlace;
    return enlace;
}
}  // namespace

void SetEnlaceFormularios(std::shared_ptr<EnlaceFormularios> enlace)
{
    Instalado() = std::move(enlace);
}

EnlaceFormularios& CurrentEnlaceFormularios()
{
    if (!Instalado()) Instalado() = std::make_shared<EnlaceFormularios>();
    return *Instalado();
}

}  // namespace core
