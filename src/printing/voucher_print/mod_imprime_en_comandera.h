#pragma once
// Order tickets on a serial ESC/POS ticket printer (module ModImprimeEnComandera): a voucher
// printed as a plain ticket with prices and total, or as a kitchen or bar ticket listing only
// that station's items with the quantity still to serve. The printer, its port and the layout
// options come from this workstation's record of "Comanderas.cfg".

#include <functional>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "platform/runtime/currency.h"
#include "printing/voucher_print/registro_comandera.h"

namespace printing {

namespace ModImprimeEnComandera {

// ESC/POS: a mode prefix is print mode (ESC ! n), CR, justification (ESC a j), sent in one write.
inline const QByteArray kDobleCentrado = QByteArrayLiteral("\x1b\x21\x20\x0d\x1b\x61\x01");
inline const QByteArray kDobleDerecha = QByteArrayLiteral("\x1b\x21\x20\x0d\x1b\x61\x02");
inline const QByteArray kNormalIzquierda = QByteArrayLiteral("\x1b\x21\x00\x0d\x1b\x61\x00");
inline const QByteArray kNormalCentrado = QByteArrayLiteral("\x1b\x21\x00\x0d\x1b\x61\x01");
inline const QByteArray kNormalDerecha = QByteArrayLiteral("\x1b\x21\x00\x0d\x1b\x61\x02");
inline const QByteArray kCorte = QByteArrayLiteral("\x1d\x56\x00");

// What the ticket prints of the voucher, read before anything is sent.
struct DatosComanda {
    QString TC;
    QString IdComprobante;
    QString Mesa;          // the voucher's `transporte`, trimmed
    QString Mozo;          // the waiter's name, at most 15 characters, trimmed
    QString Cliente;       // the voucher's `Nombre`, trimmed
    vb::Currency Importe;  // the voucher's total
    QDateTime Momento;     // date and time on the ticket
    QString Linea1;        // first header line (the record's text, or the company name)
    QString Linea2;        // second header line (the record's text, or the company address)
};

// One item line of the voucher, as read.
struct ItemComanda {
    QString Descripcion;  // not trimmed
    vb::Currency Precio;  // unit price (`Importe`)
    vb::Currency Cantidad;
    vb::Currency Cantidadpreparada;
    vb::Currency CantidadAFacturar;
    QString Talle;  // `talledefault`: "C" marks a kitchen item, "B" a bar item
    bool Pesable = false;
};

// The item line with its amount at the right end: the text cut or blank-filled to Ancho - 9
// characters, "$ ", and the amount ("###0.00") right-aligned in 7, so amounts stand in one column.
QString LineaConImporte(const QString& Texto, const vb::Currency& Importe, double Ancho);

// The ticket as the writes to the port, in order: each mode prefix, each line (its text
// in Windows-1252 and LF) and the cut. Station mode (`cocina` or `barra`) prints only that
// station's items, without prices, total or closing line.
std::vector<QByteArray> PiezasComanda(const RegistroComandera& comandera, const DatosComanda& datos,
                                      const std::vector<ItemComanda>& items, bool cocina, bool barra);

// Prints voucher `TC` `IdComprobante` on the ticket printer named in `Destino` ("Comandera :"
// and the printer name). Errors are shown here (the printer's own messages, MostrarError with
// Retry/Ignore/Abort); the port is closed whatever way the ticket ends. True when the whole ticket
// went out.
bool ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Destino, bool Cocina,
                        bool Barra);

// The clock of the ticket's date and time; an empty function restores the system clock.
void SetRelojComanda(std::function<QDateTime()> reloj);

}  // namespace ModImprimeEnComandera

}  // namespace printing
