#pragma once
// The voucher report window's modes and option tables. The program of the suite that shows the
// window is started with "@ParametroAdicional" naming a kind of voucher: "OT" work orders, "RM"
// delivery notes, "NP" order notes, "OPG" payment orders, "PR" quotes and "PRC" quotes by cost.
// The mode fixes the window's captions and which filters and report kinds it offers; the
// tables below are the window's report kinds, sort options and state boxes, in index order.

#include <array>

#include <QString>

namespace voucher_report {

enum class Modo { Otro, OT, RM, NP, OPG, PR, PRC };

// The mode of a report mode text, compared without regard to case (no trimming here: the
// window trims it when it takes it from the command line).
Modo ModoDeTexto(const QString& tcoReporte);

// What a mode writes on the window. A text outside the six keeps the design's captions.
struct CaptionsModo {
    QString ventana;      // window caption
    QString comprobante;  // frame of the voucher-number group
    QString estado1;      // second state box
};
CaptionsModo CaptionsDeModo(Modo modo);

// The report kinds (option index = position); `oculto`: hidden in the window's design.
struct TipoReporte {
    const char16_t* caption;
    bool oculto;
};
inline constexpr int kTiposReporte = 14;
const std::array<TipoReporte, kTiposReporte>& TiposReporte();
inline constexpr int kResumido = 0;
inline constexpr int kDetallado = 1;
inline constexpr int kEstadistico = 2;
inline constexpr int kControlHuecos = 3;
inline constexpr int kSeguimiento = 4;
inline constexpr int kSeguimientoResumido = 5;
inline constexpr int kConsolidadoArticulos = 6;
inline constexpr int kMantenimientos = 7;
inline constexpr int kSaldosMotivo = 8;
inline constexpr int kSaldosVendedor = 9;
inline constexpr int kDetalleTareas = 10;
inline constexpr int kAgrupadoVendedor = 11;
inline constexpr int kConsolidadoCuentaArticulo = 12;
inline constexpr int kAnalisisOrdenes = 13;

// The sort options: caption and the report field the print sorts or groups by.
struct OpcionOrden {
    const char16_t* caption;
    const char16_t* tag;
    bool oculto;
};
inline constexpr int kOpcionesOrden = 5;
const std::array<OpcionOrden, kOpcionesOrden>& OpcionesOrden();

// The state boxes: caption and the state name (data field) FormulaEstados writes.
struct CasillaEstado {
    const char16_t* caption;
    const char16_t* estado;
    bool oculto;
};
inline constexpr int kCasillasEstado = 4;
const std::array<CasillaEstado, kCasillasEstado>& CasillasEstado();

// The view the selection formulas name.
inline constexpr const char* kTablaReporte = "V_MV_CPTE";

}  // namespace voucher_report
