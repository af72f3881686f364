/*
 * Stores the installed search in a function-local shared pointer. AdjuntarBusqueda hands each
 * array to it and does nothing for a null form or when nothing is installed.
 */
#include "forms/busqueda_formularios.h"

#include "forms/dll_texto.h"

namespace forms {

namespace {
std::shared_ptr<BusquedaFormularios>& Instalada()
{
    static std::shared_ptr<BusquedaFormularios> b;
    return b;
}
}  // namespace

void SetBusquedaFormularios(std::shared_ptr<BusquedaFormularios> busqueda)
{
    Instalada() = std::move(busqueda);
}

void AdjuntarBusqueda(QWidget* form, const MatrizControles& array)
{
    if (form && Instalada()) Instalada()->Adjuntar(form, array);
}

}  // namespace forms
