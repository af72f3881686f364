#pragma once
// The type-ahead code search that the form services offer over a form's text-box array. The
// form services only announce each array; whoever is installed (the code search box's library,
// from main) lays its box over the array's fields. Nothing is installed by default, so a form
// without the box behaves as before.

#include <memory>

class QWidget;

namespace forms {

class MatrizControles;

class BusquedaFormularios {
public:
    virtual ~BusquedaFormularios() = default;
    // Called for each text-box array a form sets up; a second call for the same form is ignored
    // by the installed implementation.
    virtual void Adjuntar(QWidget* form, const MatrizControles& array) = 0;
};

// Installs the implementation; nullptr removes it.
void SetBusquedaFormularios(std::shared_ptr<BusquedaFormularios> busqueda);
// Offers the box over the array's fields when an implementation is installed.
void AdjuntarBusqueda(QWidget* form, const MatrizControles& array);

}  // namespace forms
