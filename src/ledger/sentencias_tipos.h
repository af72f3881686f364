#pragma once
// The statements of the ledger builder's other report types (pending vouchers, ledger entries,
// account balances, VAT book, collections and payments), as text. As in sentencias_mayores.h,
// every value from outside reaches the text through DB_Dll::SQLValue; the account filter is the
// ready-made condition the preparation built (or the caller handed in) and follows "cuenta".
// Date literals (`d1`, `d2`) are whole SQL date literals. Pure functions.

#include <QString>
#include <QVariant>

namespace ledger {

// ---- pending vouchers (types 1, 3, 17) ----
struct LadoPendientes {
    bool compras = false;
    QString columnaPropia, columnaContraria;  // "[IMPORTE-DEBE]" / "[IMPORTE-HABER]", by side
};
// The seller condition of the sales side: " and IdVendedor = 'x'" when both bounds are the same
// (ignoring case) and the lower one is not empty; "" otherwise.
QString CondicionVendedorUnico(const QString& vendedorDesde, const QString& vendedorHasta);
QString SentenciaPendientes(const LadoPendientes& lado, qint16 tipo, const QString& puesto,
                            const QString& filtroCuenta, const QString& vendedorDesde,
                            const QString& vendedorHasta);
QString SentenciaCreditosPendientes(const LadoPendientes& lado, qint16 tipo, const QString& puesto,
                                    const QString& filtroCuenta, const QString& vendedorDesde,
                                    const QString& vendedorHasta);
// Deletes the workstation's rows outside the range, by due date or by voucher date. A bound
// given as "" (no date) trims nothing on its side; with neither bound the answer is "".
QString SentenciaRecortePendientes(const QString& puesto, bool porVencimiento, const QString& d1,
                                   const QString& d2);
// The ledger text of each of the workstation's rows; `soloVacios` limits it to rows without one.
QString SentenciaTextoAsiento(const QString& puesto, bool soloVacios);

// ---- ledger entries (type 2) ----
QString SentenciaAsientosDebe(const QString& puesto, const QString& d1, const QString& d2,
                              const QString& filtroCuenta, bool rangoVendedor, const QString& vendedorDesde,
                              const QString& vendedorHasta);
QString SentenciaAsientosHaber(const QString& puesto, const QString& d1, const QString& d2,
                               const QString& filtroCuenta, bool rangoVendedor, const QString& vendedorDesde,
                               const QString& vendedorHasta);
// "RM" and the delivery note's voucher identity on the workstation's rows applied from one.
QString SentenciaEtiquetaRemito(const QString& puesto);

// ---- account balances (types 4, 41, 42) ----
QString SentenciaRemitosPorCuenta(const QString& vistaRemitos, const QString& filtroCuenta);
// Raises the workstation's rows of the account by `importe` (any number; Null gives 0); the VAT
// book writes it in its own words.
QString SentenciaSumarSaldoActual(const QString& puesto, const QVariant& cuenta, const QVariant& importe,
                                  bool libroIva = false);
QString SentenciaVendedorDeCuenta(const QString& puesto, bool soloSinVendedor);
QString SentenciaBorrarVendedor(const QString& puesto);

// ---- VAT book (type 6) ----
QString SentenciaLibroIva(const QString& puesto, const QString& sistema, const QString& d1, const QString& d2,
                          const QString& filtroCuenta);
QString SentenciaProforma(const QString& puesto, bool compras, const QString& d1, const QString& d2,
                          const QString& filtroCuenta);
QString SentenciaRemitosLibroIva(const QString& vistaRemitos, const QString& filtroCuenta, const QString& d1,
                                 const QString& d2);
// One delivery note row; `impuestos` Null (a tax amount missing) leaves the debit column empty.
struct FilaRemitoIva {
    QVariant cuenta, fecha, tc, idComprobante, netoGravado, impuestos, importe, idVendedor;
};
QString SentenciaInsertarRemitoIva(const FilaRemitoIva& fila, const QString& puesto);

// ---- collections and payments (type 7) ----
QString SentenciaCobranzas(const QString& puesto, bool ventas, bool incluirProforma, const QString& d1,
                           const QString& d2, const QString& filtroCuenta);
QString SentenciaAplicaciones(const QString& tc, const QString& sucursal, const QString& numero,
                              const QString& letra);
QString SentenciaAsientosAplicado(const QString& tc, const QString& sucursal, const QString& numero,
                                  const QString& letra, const QString& cuenta);
QString SentenciaAsientosComprobante(const QString& tc, const QString& sucursal, const QString& numero,
                                     const QString& letra);
QString SentenciaFilasDelPuesto(const QString& puesto);
QString SentenciaGuardarDemora(qint64 id, qint16 promedio, const QString& detalle);

}  // namespace ledger
