#pragma once
// The customer list of the main form: which customers owe (the list statement built from the
// user's ranges), and for each one the row the form shows (balance, unpaid vouchers, e-mail
// addresses, last message, business unit). Plain code over the database object: the window
// shows the rows, the unattended run uses them without a display.

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "platform/runtime/currency.h"

namespace balances {

// The columns of a row, numbered as the letter run and the Excel export read them: 0 is the
// row's own text (the customer code), 1 to 15 its sub-items.
enum Columna {
    kColCuenta = 0,
    kColRazonSocial = 1,
    kColSaldo = 2,
    kColCantidad = 3,
    kColMasAntigua = 4,
    kColDiasAtraso = 5,
    kColDomicilio = 6,
    kColLocalidad = 7,
    kColTelefono = 8,
    kColIva = 9,
    kColTipoDoc = 10,
    kColDocumento = 11,
    kColVendedor = 12,
    kColMail = 13,
    kColUltimoEnvio = 14,
    kColUnidadNegocio = 15,
    kColumnas = 16
};

struct EncabezadoColumna {
    const char16_t* titulo;
    int anchoTwips;  // 0: the list's default width
    bool derecha;    // right-aligned
};
// The 16 headers of Encolumnar, in order.
const std::array<EncabezadoColumna, kColumnas>& Encabezados();

// The selection fields of the form, as typed.
struct FiltroClientes {
    QString clienteDesde;
    QString clienteHasta;
    QString vendedorDesde;
    QString vendedorHasta;
    bool incluirBajas = false;  // "Incluir Clientes dados de Baja"
    QString saldoMinimo;        // "SaldoMayorA"
};

// The minimum balance as typed ("SaldoMayorA"), read by one rule for the list and for the letter's
// selection: the program's amounts ("1.500,50"), a plain number ("1500.5"), or the leading number
// of a text ("1500 pesos"); 0 without one.
vb::Currency SaldoMinimo(const QString& texto);

// The condition of the list statement (empty, or starting " WHERE " / " where "). Every typed
// value reaches the text through the literal builder; the minimum is written as a number.
QString CondicionClientes(const FiltroClientes& filtro);
QString SentenciaClientes(const FiltroClientes& filtro);

struct FilaCliente {
    std::array<QString, kColumnas> columnas;
    vb::Currency saldo;     // the balance as read, for exact totals
    qint64 cantidad = 0;    // unpaid vouchers
    QDateTime masAntigua;   // the oldest unpaid voucher's date; none without vouchers
    qint64 diasAtraso = 0;  // the days since that date (with a date only)
    bool marcada = false;

    const QString& codigo() const { return columnas[kColCuenta]; }
    // The row's key in the list: "D" and the code.
    QString clave() const { return QStringLiteral("D") + codigo(); }
};

// The columns that sort by their values, not by their texts: the balance, the voucher count
// and the days overdue (padded numbers, a minus sign among them), and the oldest voucher's date
// (a day-first text).
bool OrdenPorValor(int columna);
// The value a cell of such a column sorts by; none for an empty cell (a row without vouchers
// has no date and no days), which comes before any value.
std::optional<qint64> ValorDeOrden(const FilaCliente& fila, int columna);

// A row is checked exactly when its MAIL column holds more than blanks.
bool TieneMail(const FilaCliente& fila);

struct TotalesLista {
    qint64 clientes = 0;
    qint64 comprobantes = 0;
    vb::Currency saldo;
};
// "###,###,##0.00" in the program's locale.
QString TextoTotal(vb::Currency total);

struct OpcionesCarga {
    bool desatendido = false;  // the unattended run leaves "Ultimo envio" empty and saves its lookup
    QString unidadUsuario;     // gUnidadNegocio: the unit of customers that have none
    QDateTime fechaServidor;   // "today" for the days overdue
};

enum class ResultadoCarga { SinFilas, Completa, Cancelada };

// Runs the list statement and builds one row per customer code (a code the view returns twice
// gives one row). Before each row, `seguir(n, N)` is asked with the count of rows read and the
// count the statement reported: it draws the progress, yields, and answers false to cancel, in
// which case that row is not added. The lookups are read for up to 500 customers per statement,
// each row coming out as the per-customer statements would give it; past one statement's worth,
// the unpaid vouchers are read on worker threads, each with its own connection to the database
// file (not while a transaction is open on the program's connection).
ResultadoCarga CargarFilasClientes(const FiltroClientes& filtro, const OpcionesCarga& opciones,
                                   const std::function<bool(qint64 n, qint64 total)>& seguir,
                                   const std::function<void(FilaCliente&&)>& agregar);

// The days from the voucher's date to the server's date, the times ignored.
qint64 DiasDeAtraso(const QDateTime& fecha, const QDateTime& servidor);

// Recipients of a MAIL column ("a;b;"): the addresses without the empty parts.
QStringList Destinatarios(const QString& columnaMail);

}  // namespace balances
