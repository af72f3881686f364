#pragma once
// The company-wide settings that the suite's shared module keeps in globals, loaded once per run
// by CargarConfiguracion from TA_CONFIGURACION (group "DATOS") and the application user's row of
// TA_USUARIOS. Many are read only by suite code this program does not run; all are loaded the
// same, because the suite's other readers count on them.

#include <QString>

#include "platform/runtime/currency.h"

namespace core {

// Colours are red + 256 * green + 65536 * blue.
constexpr qint32 ColorRGB(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}
inline constexpr qint32 kColorFondoPorDefecto = ColorRGB(230, 243, 255);

extern bool gMostrarStockEnConsultas;  // "MostrarStockenConsultas": lookups show stock
extern QString gTituloClientes;        // "TituloClientes": caption of customer lookups
extern QString gTituloProveedores;     // "TituloProveedores": caption of supplier lookups
extern QString gArchivoDocTareas;      // program folder + "VOVIZOviduv.qvt"
extern bool gExigeClaveConsultaLike;   // "EXIGECLAVECONSULTALIKEARTICULOS"
extern bool gUsaConsultaLike;          // "UsaConsultaLike"
extern QString gCantidadDecimales;  // "CantidadDecimales": FmtMoneda's configured decimals (" " when missing)
extern bool gConfidencialidad;      // "SS_CONFIDENCIALIDAD": security views also over MV_ASIENTOS
extern bool gUsaMultiplesMonedas;   // "UsaMultilesMonedas" (the suite's spelling)
extern bool gUsaFacturaProforma;    // "UsaFacturaProforma", narrowed by the user's "verproforma"
extern bool gUsaCentroCosto;        // "USACCOSTO"
extern bool gUsaStockUdKg;          // "USA_STK_STOCK_UDKG"
extern QString gUnidadNegocio;      // the user's "UNegocio"; "   1" when it has none
extern QString gClasesUsuario;      // the user's "clasepusa", without commas
extern QString gUnidadMedidaM3;     // "UNIDADDEMEDIDA_M3"
extern QString gUnidadMedidaBL;     // "UNIDADDEMEDIDA_BL"
extern QString gUnidadMedidaKG;     // "UNIDADDEMEDIDA_KG"
extern qint16 gPeriodo;             // "PERIODO"
extern bool gRazonSocialPorUnidad;  // "RazonSocialPorUneg"
extern bool gValidaCodigoBarra;     // "VALIDACODIGOBARRA"
extern qint32 gColorFondo;          // "CFondo": background of input fields
extern qint32 gColorLetra;          // "CLetra": text colour of input fields
extern bool gModuloOrdenDeTrabajo;  // "ModuloOrdenDeTrabajo" (on unless "NO")
extern bool gVentasModificaPrecio;  // "V_ModificaCPrecio"
extern bool gComprasModificaPrecio;  // "C_ModificaCPrecio"
extern bool gMaderera;               // "MADERERA": timber units on printed vouchers
extern QString gMadTiras, gMadP2, gMadML, gMadM2, gMadHojas, gMadMLP2, gMadM2P2,
    gMadMLM2;                               // "MAD_*" unit names
extern QString gCuentaCtroDist;             // "CuentaCtroDist"
extern vb::Currency gMaxDescuento;          // "MaxDto"
extern vb::Currency gMaxDescuentoProforma;  // "MaxDtoProforma"
extern bool gPideClaveStockNegativo;        // "PideClave_StockNeg"
extern bool gPideClaveMarkUpBase;           // "PideClave_MarkUpBase"
extern bool gPideClaveLimiteCredito;        // "PideClave_LimiteCredito"
extern bool gBloqueoActivo;                 // "SS_BloqueoActivo"
extern bool gUtilizarFechaDia;              // "UTILIZARFECHADIA": server date falls back to FECHAOPERHASTA
extern bool gAsignaLoteIngreso;             // "AsignacionAutomaticaDeLoteING"
extern bool gAsignaLoteIngresoOP;           // "AsignacionAutomaticaDeLoteINGOP"
extern QString gTopDefault;                 // "Top_Default", "1000" when blank

// Loads every global above, in the suite's order. `carpetaPrograma` ends in a separator.
// Steps that fail are skipped; each Cfg read reports its own errors.
void CargarConfiguracion(const QString& carpetaPrograma);

// The reading rules of the configuration values (pure).
bool EsSI(const QString& valor);             // "SI" without regard to case, not trimmed
bool EsSIRecortado(const QString& valor);    // trimmed value is "SI"
bool NoEsNO(const QString& valor);           // not blank and not "NO"
bool NoEsNORecortado(const QString& valor);  // trimmed value is not "NO" (blank gives true)

// Tests: every global above back to its state at program start.
void ResetConfiguracionForTests();

}  // namespace core
