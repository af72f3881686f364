#pragma once
// A voucher printed into the files its mail takes along: the send folder of the call, the HTML
// rendering the message form previews, the attachment in the configured attachment format (a
// PDF printed as a report file and exported) and, for a payment order, the retention
// certificates its accounting entry carries. The first half of the automatic mailing of a
// voucher (envio_comprobante.h); plain values in and out, no window.

#include <QString>
#include <QStringList>

namespace messaging {

// How a voucher type is prepared.
enum class FamiliaComprobante {
    Compras,     // purchase vouchers: their print data, selected by the account
    CierreCaja,  // "@CJA": nothing is printed
    Recibo,      // receipts: the receipt's print data without account
    OrdenPago,   // payment orders: "LiqOPG" and the retention certificates
    Otro,        // any other type: its print data and its own report
};
FamiliaComprobante FamiliaDe(const QString& TC);

// The file names, every piece taken from the database made safe (ParteNombreArchivo).
// <folder>/<account>_<type>.htm
QString NombreRenderizado(const QString& carpeta, const QString& cuenta, const QString& TC);
// <folder>/<account>_<type>1.<extension>
QString NombreAdjuntoComprobante(const QString& carpeta, const QString& cuenta, const QString& TC,
                                 const QString& extension);

// The retention certificates of a payment order, in the order they are attached.
struct CertificadoRetencion {
    const char* tipo;       // the type in the file names
    const char* condicion;  // added to the query of the payment order's entry for its account
    const char* variante;   // the report variant
};
inline constexpr CertificadoRetencion kCertificadosRetencion[] = {
    {"IBR", " and LIVA_Ret_IBtos > 0 ", "RETIBR"},
    {"GAN", " and LIVA_Ret_Ganancias > 0   ", "RETIGAN"},
    {"IVA", " and LIVA_Ret_Perc > 0   ", "RETIVA"},
};

struct PreparacionComprobante {
    QString carpeta;          // the send folder of the call (as named, also when not made)
    QStringList adjuntos;     // the attachment files, in order
    QString error;            // why the attachments could not be made (the send folder's reason)
    QString html;             // the last HTML rendering
    bool abandonada = false;  // the user ended the call from the error box
    // A print of the voucher printed nothing (the voucher printing has told why): the files are
    // not the voucher and nothing is to be sent.
    bool noImpresa = false;
    QString queNoSeImprimio;  // with `noImpresa`: a certificate's type when that print failed
};

// Prepares voucher `TC` `IdComprobante` (branch 4, number 8, letter 1) of `Cuenta`. A blank
// account becomes the voucher id, in the caller's variable too. `PorPantalla` prints to the
// screen (nothing is written, so nothing is exported). A send folder that cannot be made goes
// to MostrarError ("VerificaeMail"): Retry tries again, any answer other than Ignore abandons
// the call; Ignore goes on as the steps do, the attachment names in the folder that is not
// there, but prints nothing into it: `error` says why, and the send refuses those names.
PreparacionComprobante PrepararComprobante(QString& Cuenta, const QString& TC, const QString& IdComprobante,
                                           bool PorPantalla);

}  // namespace messaging
