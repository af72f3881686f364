#pragma once
// A business unit's fiscal data for printed documents: its row of v_ta_unidadNegocio and its
// "..._UN_<unit>" configuration keys, with the company-wide keys for whatever the unit lacks.

#include <QString>

#include "platform/runtime/vb_error.h"

namespace core {

extern QString gCondicionIvaTexto;  // VAT condition of the last DatosUnidadNegocio call
extern qint16 gCondicionIva;        // the same as a number (CargarConfiguracion also sets it)

// Fills the seven outputs for `unidadNegocio` (empty or unknown unit: company-wide values into
// the empty outputs; the point of sale only comes from the unit's row). Returns false, with
// `error` filled, when a step fails the way VB would raise: the lookup, or a VAT condition that
// is not a number (then gCondicionIvaTexto is set and gCondicionIva keeps its value).
bool DatosUnidadNegocio(const QString& unidadNegocio, QString& razonSocial, QString& cuit,
                        QString& inicioActividades, QString& ingresosBrutos, QString& condicionIva,
                        QString& puntoDeVenta, QString& domicilio, vb::VbError* error = nullptr);

// Tests: both globals back to their state at program start.
void ResetUnidadNegocioForTests();

}  // namespace core
