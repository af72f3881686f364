#pragma once
// Printing one voucher of the suite (module ModGlobal) through the print component gImpresion:
// the report and selection formula of its type, the report formulas, the printer, copies and
// default destination of TA_CONFIG_IMP_CPTE, the copy captions, the accounting entries of an
// accounting voucher and the kitchen ticket of an order. Plain values in, an outcome back: the
// unattended run, the voucher mailing and the tests call it with no window.
//
// A caller that prints a voucher first builds this workstation's print rows
// (GeneraAuxiliarComprobantes, voucher_data.h) and then calls ImprimirComprobante for the same
// voucher. To print into a file it sets the print component's "PrintFileName" and
// "PrintFileType" and passes ImpresionReportes::DestinoArchivo.

#include <array>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "printing/voucher_data/voucher_data.h"

namespace printing {

namespace ModGlobal {

// The suite's deferred-printing program, which prints the vouchers the fiscal printer's
// destination leaves; its executable's name (without extension) is the setting
// "Impresion/ProgramaImpresionDiferida".
QString ProgramaImpresionDiferida();

// Prints voucher `TC` `IdComprobante` (see the voucher printing's parameters): `Reporte` is the
// caller's report name or variant, `Orden` the sort fields, `Seleccion` the caller's selection
// formula (the voucher's own conditions are added and handed back), `Formulas` further formula
// texts, `CodigoDestino` -1 for the type's default destination (the code used comes back),
// `Formulario` "Todos" or empty for every copy or a report file to print once, `EsAsiento`
// set when the entries print instead, `UnaCopia` a single copy.
//
// True when the voucher went out: every report it printed was produced, or its entries or its
// ticket were printed. False when nothing was to be printed ("Selectivo", the fiscal printer's
// destination) or something was not: a missing report file has been told ("No se encuentra el
// Formulario "), a print the component could not make has gone to MostrarError (in an unattended
// run both reach the error log), and so has a voucher the selection finds no row of ("No se
// encontró el comprobante ..."): it prints nothing, not an empty form. A print abandoned from the
// error box leaves nothing behind: its pages are dropped and the file it was writing removed.
bool ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                         QString Reporte, QStringList& Orden, QString& Seleccion, QStringList& Formulas,
                         qint16& CodigoDestino, bool SinFiltroComprobante, const QString& Fecha,
                         const QString& Formulario, bool& EsAsiento, bool UnaCopia,
                         const PuestoTrabajo& Puesto = PuestoTrabajo::Actual());

// The printer text, copies, lines and default destination of a voucher type and letter for
// `Usuario` (blank: this workstation, whose key it then receives), else of the type's general
// row; an empty printer and 0 copies when there is none (lines and destination keep their values).
void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora, qint16& Copias,
                                 qint16& Lineas, QString& DestinoDefault, QString& Usuario,
                                 const PuestoTrabajo& Puesto = PuestoTrabajo::Actual());

// The printer settings of the print component from a printer text "name|setting".
void AplicarImpresora(const QString& Impresora);

// Step 8 of the voucher print: the report (and the report file of each copy) and the selection
// formula of the voucher type. `Reporte` comes in as the caller's name or variant.
void ReporteYSeleccion(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                       QString& Reporte, std::array<QString, 4>& Archivos, QStringList& Orden,
                       QString& Seleccion, bool SinFiltroComprobante, bool EsStock,
                       const QString& DestinoDefault, qint16& CodigoDestino,
                       const PuestoTrabajo& Puesto = PuestoTrabajo::Actual());

// The accounting entries a voucher made on `Fecha` (a date text), each printed on screen with
// the entry report ("AsientoCCosto" with its cost centres when asked, else "Asientos"). True
// when at least one entry was printed and every print went out.
bool ImprimirAsientoCpte(const QString& TC, const QString& IdComprobante, const QString& Fecha,
                         bool ConCentroCosto);
// One entry: to the window (`Pantalla`) or the printer, in the 80 mm report when asked.
bool ImprimirAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                     const QString& MesOperativo, const QString& NumeroAsiento, const QVariant& Periodo,
                     bool ConCentroCosto, bool Pantalla, bool Ochenta);

}  // namespace ModGlobal

}  // namespace printing
