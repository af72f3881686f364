#pragma once
// The QR component: draws the tax agency's QR data of a voucher into a PNG file of the private
// temporary folder.

#include <QString>
#include <QVariantList>

namespace printing {

class PyQR {
public:
    // The file that the next GenerarImagen writes.
    QString crearArchivo();
    // The thirteen values of the agency's QR data, in the agency's order. Returns the file name
    // when the image was written, an empty text when not.
    QString GenerarImagen(const QVariantList& valores);
    // The text encoded in the QR code for these values (the agency's address with the values
    // as base64 JSON).
    static QString TextoQR(const QVariantList& valores);

private:
    QString archivo_;
};

}  // namespace printing
