// The configuration globals, their reading rules and their reset for tests.

#include "core/cargar_configuracion.h"
#include "platform/runtime/vb_runtime.h"

namespace core {

// Each global starts at false, zero, an empty string or a default Currency, and
// ResetConfiguracionForTests puts back exactly these starting values, so a new global needs a
// matching line there.
bool gMostrarStockEnConsultas = false;
QString gTituloClientes;
QString gTituloProveedores;
QString gArchivoDocTareas;
bool gExigeClaveConsultaLike = false;
bool gUsaConsultaLike = false;
QString gCantidadDecimales;
bool gConfidencialidad = false;
bool gUsaMultiplesMonedas = false;
bool gUsaFacturaProforma = false;
bool gUsaCentroCosto = false;
bool gUsaStockUdKg = false;
QString gUnidadNegocio;
QString gClasesUsuario;
QString gUnidadMedidaM3;
QString gUnidadMedidaBL;
QString gUnidadMedidaKG;
qint16 gPeriodo = 0;
bool gRazonSocialPorUnidad = false;
bool gValidaCodigoBarra = false;
qint32 gColorFondo = 0;
qint32 gColorLetra = 0;
bool gModuloOrdenDeTrabajo = false;
bool gVentasModificaPrecio = false;
bool gComprasModificaPrecio = false;
bool gMaderera = false;
QString gMadTiras, gMadP2, gMadML, gMadM2, gMadHojas, gMadMLP2, gMadM2P2, gMadMLM2;
QString gCuentaCtroDist;
// Both discount limits start as a default-constructed vb::Currency, and the reset assigns a
// default-constructed one again.
vb::Currency gMaxDescuento;
vb::Currency gMaxDescuentoProforma;
bool gPideClaveStockNegativo = false;
bool gPideClaveMarkUpBase = false;
bool gPideClaveLimiteCredito = false;
bool gBloqueoActivo = false;
bool gUtilizarFechaDia = false;
bool gAsignaLoteIngreso = false;
bool gAsignaLoteIngresoOP = false;
QString gTopDefault;

// Exact, case-insensitive match with no trimming: "si" and "Si" read true, but " SI" and a missing
// key's " " read false.
bool EsSI(const QString& valor)
{
    return valor.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// Trims before comparing, so " si " reads true while a missing key's blank still reads false.
bool EsSIRecortado(const QString& valor)
{
    return EsSI(vb::Trim(valor));
}

// Reads false for an empty or all-blank value, including a missing key's " ", and for "NO" in any
// case; any other text, such as "X", reads true.
bool NoEsNO(const QString& valor)
{
    return !(vb::Trim(valor).isEmpty() || valor.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0);
}

// Unlike NoEsNO, a blank value reads true: a missing key counts as yes, and only a trimmed "NO" in
// any case reads false.
bool NoEsNORecortado(const QString& valor)
{
    return vb::Trim(valor).compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
}

void ResetConfiguracionForTests()
{
    gMostrarStockEnConsultas = false;
    gTituloClientes.clear();
    gTituloProveedores.clear();
    gArchivoDocTareas.clear();
    gExigeClaveConsultaLike = false;
    gUsaConsultaLike = false;
    gCantidadDecimales.clear();
    gConfidencialidad = false;
    gUsaMultiplesMonedas = false;
    gUsaFacturaProforma = false;
    gUsaCentroCosto = false;
    gUsaStockUdKg = false;
    gUnidadNegocio.clear();
    gClasesUsuario.clear();
    gUnidadMedidaM3.clear();
    gUnidadMedidaBL.clear();
    gUnidadMedidaKG.clear();
    gPeriodo = 0;
    gRazonSocialPorUnidad = false;
    gValidaCodigoBarra = false;
    gColorFondo = 0;
    gColorLetra = 0;
    gModuloOrdenDeTrabajo = false;
    gVentasModificaPrecio = false;
    gComprasModificaPrecio = false;
    gMaderera = false;
    // The eight wood-unit strings are cleared in one loop; a new gMad global must also be listed
    // here.
    for (QString* s : {&gMadTiras, &gMadP2, &gMadML, &gMadM2, &gMadHojas, &gMadMLP2, &gMadM2P2, &gMadMLM2})
        s->clear();
    gCuentaCtroDist.clear();
    gMaxDescuento = vb::Currency();
    gMaxDescuentoProforma = vb::Currency();
    gPideClaveStockNegativo = false;
    gPideClaveMarkUpBase = false;
    gPideClaveLimiteCredito = false;
    gBloqueoActivo = false;
    gUtilizarFechaDia = false;
    gAsignaLoteIngreso = false;
    gAsignaLoteIngresoOP = false;
    gTopDefault.clear();
}

}  // namespace core
