#pragma once
// The filter fields of the voucher report window, one text-box array "txtfields" known by data
// field, and the check each field gets when the user leaves it with Enter or Down (CampoValida):
// accounts must exist (and the range be in order), dates must be dates (the voucher-date range
// in order), voucher branches and numbers are filled with zeros to 4 and 8 digits.

#include <array>
#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

namespace voucher_report {

// One element: its index in the array, data field, tag (the table of its lookup and search
// box; "fecha" for a date), maximum length (0 = none) and place in the tab order.
struct CampoFiltro {
    int indice;
    const char* dataField;
    const char* tag;
    int largo;
    int tab;
};
inline constexpr int kCamposFiltro = 29;
// In tab order.
const std::array<CampoFiltro, kCamposFiltro>& CamposFiltro();
// The element of a data field (any case), or nullptr.
const CampoFiltro* CampoPorNombre(const QString& dataField);

// The fields the numbering-gap control does not use, emptied when it is chosen (VaciaPorGrupo).
const QStringList& CamposVaciadosPorHuecos();

// The text of another field of the window, by data field (any case).
using LeerCampo = std::function<QString(const QString& dataField)>;
// An account looked up by code, else by optional code; true when found, with `codigo` set to
// the account's code.
using BuscarCuenta = std::function<bool(QString& codigo)>;
// The accounts of the program's connection (MA_CUENTAS).
bool CuentaExistente(QString& codigo);

struct Validacion {
    bool error = false;            // ErrorValidacion
    QString mensaje;               // shown with the information icon when `error`
    std::optional<QString> texto;  // the field's new text (an account's code, a padded number)
};

// The check of the field `dataField` whose text is `texto`. A blank text always passes
// unchanged; a failed check leaves the text as typed.
Validacion ValidarCampoFiltro(const QString& dataField, const QString& texto, const LeerCampo& campo,
                              const BuscarCuenta& buscarCuenta = CuentaExistente);

// The message box's title of a failed check.
inline constexpr const char* kTituloValidacion = "Aviso al operador...";

}  // namespace voucher_report
