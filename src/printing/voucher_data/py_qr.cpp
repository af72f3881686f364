/*
 * Turns the thirteen values of a voucher's tax-agency QR data into a compact JSON object,
 * base64-encodes it after the agency's address, and draws that text as a QR code into a PNG file.
 * A PyQR first takes a file name from crearArchivo, a fresh name in the private temporary folder,
 * and GenerarImagen then writes the image there. Without that call GenerarImagen returns an empty
 * text. TextoQR is static, so the text can be had without a file.
 */
#include "printing/voucher_data/py_qr.h"

#include <qrencode.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include "core/file_helpers.h"

namespace printing {

namespace {

constexpr int kModulo = 4;  // pixels per module
constexpr int kMargen = 4;  // quiet zone, in modules

// The JSON keys by position; TextoQR treats position 6 (importe) and position 8 (ctz) specially.
const char* const kClaves[13] = {"ver",       "fecha",      "cuit",   "ptoVta", "tipoCmp",
                                 "nroCmp",    "importe",    "moneda", "ctz",    "tipoDocRec",
                                 "nroDocRec", "tipoCodAut", "codAut"};

}  // namespace

QString PyQR::crearArchivo()
{
    // Each call makes a new unique name and replaces the previous one; only GenerarImagen writes
    // the file.
    archivo_ = QDir(core::CarpetaTemporalPrivada())
                   .filePath(QStringLiteral("qr_") + QUuid::createUuid().toString(QUuid::Id128) +
                             QStringLiteral(".png"));
    return archivo_;
}

QString PyQR::TextoQR(const QVariantList& valores)
{
    QJsonObject datos;
    // Values past the thirteenth are ignored; a shorter list writes only the keys it reaches.
    for (int i = 0; i < 13 && i < valores.size(); ++i) {
        const QVariant& v = valores.at(i);
        // Numbers stay numbers; the fixed-width amount and rate are digit texts and are written
        // as the numbers they stand for (two and six implied decimals).
        if (i == 6 || (i == 8 && v.typeId() == QMetaType::QString)) {
            const int decimales = i == 6 ? 2 : 6;
            // The digits get an implied decimal point: "12345" at 2 decimals reads 123.45, and "5"
            // is padded to "005" and reads 0.05.
            QString digitos = v.toString();
            const bool negativo = digitos.startsWith(QLatin1Char('-'));
            if (negativo) digitos.remove(0, 1);
            while (digitos.size() <= decimales) digitos.prepend(QLatin1Char('0'));
            const QString texto = (negativo ? QStringLiteral("-") : QString()) +
                                  digitos.left(digitos.size() - decimales) + QLatin1Char('.') +
                                  digitos.right(decimales);
            datos.insert(QLatin1String(kClaves[i]), texto.toDouble());
        } else if (v.typeId() == QMetaType::QString) {
            datos.insert(QLatin1String(kClaves[i]), v.toString());
        } else {
            datos.insert(QLatin1String(kClaves[i]), v.toLongLong());
        }
    }
    const QByteArray json = QJsonDocument(datos).toJson(QJsonDocument::Compact);
    return QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=") + QString::fromLatin1(json.toBase64());
}

QString PyQR::GenerarImagen(const QVariantList& valores)
{
    if (archivo_.isEmpty() || valores.size() != 13) return QString();
    const QByteArray texto = TextoQR(valores).toUtf8();
    // Version 0 lets the library pick the smallest version that fits, with medium error
    // correction, 8-bit mode and case kept.
    QRcode* qr = QRcode_encodeString(texto.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!qr) return QString();
    // Each module is 4 by 4 pixels inside a 4-module border: a 21-module code gives (21 + 8) * 4 =
    // 116 pixels a side.
    const int lado = (qr->width + 2 * kMargen) * kModulo;
    QImage imagen(lado, lado, QImage::Format_Mono);
    imagen.setColor(0, qRgb(255, 255, 255));
    imagen.setColor(1, qRgb(0, 0, 0));
    imagen.fill(0);
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x) {
            // The low bit of each module byte marks a dark module; the rest stay the white of
            // fill(0).
            if (!(qr->data[y * qr->width + x] & 1)) continue;
            for (int dy = 0; dy < kModulo; ++dy)
                for (int dx = 0; dx < kModulo; ++dx)
                    imagen.setPixel((x + kMargen) * kModulo + dx, (y + kMargen) * kModulo + dy, 1);
        }
    QRcode_free(qr);
    // A scratch file read back at once: written plainly, without waiting for the disk.
    QFile archivo(archivo_);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
    if (!imagen.save(&archivo, "PNG")) {
        // A failed save removes the partly written file, so no broken image is left under the
        // name.
        archivo.remove();
        return QString();
    }
    archivo.close();
    return archivo_;
}

}  // namespace printing
