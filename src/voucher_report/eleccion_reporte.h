#pragma once
// The second stage of the voucher report's print command, as a value: from the first stage's
// formulas and what the window shows (mode, state and loan boxes, report kind, sort options,
// currency, business units, states, destination unit) it works out the finished selection
// formula, the title and extra formulas, the report control's switches, which report prints and
// how, and what runs before and after it. Nothing here prints or touches the database; the
// print command (imprimir_seleccion.h) carries the plan out.
//
// Values that come from outside (unit and state codes, the typed destination unit, the
// workstation key) reach the formulas as quoted literals with their quotes doubled.

#include <array>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "voucher_report/seleccion_reporte.h"

namespace voucher_report {

// What the second stage reads of the window and the session.
struct EstadoImpresion {
    QString tcoReporte;
    int tipo = -1;                  // the chosen report kind (option index); -1 none
    std::array<int, 3> casillas{};  // values (0 or 1) of the state boxes 0 pending, 1 finished, 2 annulled
    bool enComodato = false;
    bool devComodato = false;
    bool sinValor = false;        // "S/Valorizar"
    bool agrupar = false;         // "Agrupar"
    bool muestraKg = false;       // "Muestra Kg"
    bool ordenCuenta = false;     // sort option "&Cuenta" chosen
    bool ordenLocalidad = false;  // sort option "Localidad" chosen
    bool usaMultiplesMonedas = false;
    int indiceMoneda = -1;  // the currency list's chosen index; -1 none
    // The origin business units: whether the frame shows, and the texts of the chosen items.
    bool unidadesVisibles = false;
    QStringList unidades;
    // The voucher states' list, likewise.
    bool estadosVisibles = false;
    QStringList estados;
    // The destination business unit: whether its frame shows, and its box's text.
    bool destinoVisible = false;
    QString unidadDestino;
    bool relacionaCBaNP = false;  // configuration "RelacionaCBaNP" is "SI"
    QString formulaEstados;       // the states formula of the state boxes (FormulaEstados)
    QString puesto;               // the workstation key (its rows of the gap report)
};

// How the chosen report prints.
enum class ViaImpresion {
    Ninguna,     // no kind chosen: nothing prints
    Reporte,     // the window's report routines, with the report file of the name
    Componente,  // the print component, with the bare name
};

struct PlanImpresion {
    QString Formula;  // the finished selection formula
    std::array<QString, 2> Orden;
    QString FormulaTitulo;
    QString FormulaMoneda;
    std::array<QString, 3> FormulasAdicionales;  // formula entries 5, 6 and 7
    bool otrasFormulas = false;                  // FormulasAdicionales go to entries 5 to 7 before the print
    bool controlHuecos = false;                  // the numbering-gap rows are rebuilt before the print
    // The report control's yes/no settings by number, in the order they are set.
    std::vector<std::pair<int, bool>> ajustes;
    ViaImpresion via = ViaImpresion::Ninguna;
    QString reporte;                     // the report name
    QStringList formulas;                // the five formula texts handed to the print
    std::array<QString, 3> subreportes;  // SR1, SR2, SR3 (empty where none)
    bool metodo88 = false;               // the report control's method 88 with 105 after the print
};

// The control's yes/no settings and methods the stage uses, by their numbers.
inline constexpr int kAjuste115 = 115;
inline constexpr int kAjuste116 = 116;
inline constexpr int kAjuste124 = 124;
inline constexpr int kAjuste125 = 125;
inline constexpr int kMetodo88 = 88;
inline constexpr int kArgumentoMetodo88 = 105;
inline constexpr int kMetodo112 = 112;
// The print component's after-print code.
inline constexpr int kCierreImpresion = 20;

PlanImpresion ImprimirSeleccionEtapa2(const SeleccionReporte& etapa1, const EstadoImpresion& e);

}  // namespace voucher_report
