// HTTPS upload of one file over libcurl.

#include "messaging/subir_archivo_https.h"

#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QTime>

#include "platform/curl/curl_api.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/text_codec.h"
#include "platform/runtime/vb_runtime.h"

namespace messaging {

namespace {

// Title of every error box raised by the upload.
const QString kTituloError = QStringLiteral("Error");

// Missing, non-numeric, zero or negative settings give `fallback`: "abc" or "0" yield it, " 45 "
// yields 45.
long SettingNumber(const char* key, long fallback)
{
    bool ok = false;
    const long v = platform::Setting(QLatin1String(key)).trimmed().toLong(&ok);
    return ok && v > 0 ? v : fallback;
}

// Appends each chunk libcurl delivers to the QByteArray passed as WRITEDATA. Returning the full
// size keeps the transfer going; a smaller count would make libcurl abort it.
size_t GuardarRespuesta(char* data, size_t size, size_t count, void* destino)
{
    static_cast<QByteArray*>(destino)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

void Error(const QString& texto)
{
    platform::MsgBox(texto, vb::vbCritical, kTituloError);
}

// The file's own name, as the file-system object gives it: the last part of the path, with
// either kind of separator.
QString NombreArchivo(const QString& ruta)
{
    QString r = ruta;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "C:\dir\a.pdf" gives "a.pdf". With no separator, lastIndexOf gives -1 and the whole text is
    // kept.
    return r.mid(r.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace

// 27 dashes then the value in upper-case hex: 255 gives "---------------------------FF".
QString Limite(qint64 milisegundos)
{
    return QString(27, QLatin1Char('-')) + QString::number(milisegundos, 16).toUpper();
}

// The multipart body with a single part named "archivo". The header and closing lines are
// converted with ToAnsi; the file bytes go unchanged.
QByteArray Cuerpo(const QString& nombreArchivo, const QByteArray& datos, const QString& limite)
{
    const QString cabeza = QStringLiteral("--") + limite + QStringLiteral("\r\n") +
                           QStringLiteral("Content-Disposition: form-data; name=\"archivo\"; filename=\"") +
                           nombreArchivo + QStringLiteral("\"\r\n") +
                           QStringLiteral("Content-Type: application/octet-stream\r\n\r\n");
    const QString cola = QStringLiteral("\r\n--") + limite + QStringLiteral("--\r\n");
    return platform::ToAnsi(cabeza) + datos + platform::ToAnsi(cola);
}

// Example: "a b/c" gives "a+b%2Fc". Other characters are escaped from their first ANSI byte, with
// "?" used when there is none.
QString URLEncode(const QString& str)
{
    QString r;
    r.reserve(str.size() * 3);
    for (const QChar c : str) {
        const char16_t u = c.unicode();
        const bool ascii = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        // Letters with accents sort among the letters, so they stay as they are.
        const bool acentuada = u > 127 && c.isLetter() && !platform::ToAnsi(QString(c)).startsWith('?');
        // Accented letters pass through here and are escaped later as UTF-8 when the address is
        // built.
        if (ascii || acentuada || u == '-' || u == '_' || u == '.' || u == '!') {
            r += c;
        } else if (u == ' ') {
            r += QLatin1Char('+');
        } else {
            const QByteArray ansi = platform::ToAnsi(QString(c));
            const auto codigo = static_cast<unsigned char>(ansi.isEmpty() ? '?' : ansi.at(0));
            r += QLatin1Char('%') + QStringLiteral("%1").arg(codigo, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return r;
}

bool SubirArchivoHTTPS(const QString& sURL, const QString& sRutaArchivo, const QString& sRutaDestino)
{
    // Each failure shows its own box and returns false, so the caller only learns the outcome.
    if (!QFileInfo(sRutaArchivo).isFile()) {
        Error(QStringLiteral("Error: El archivo especificado no existe: ") + sRutaArchivo);
        return false;
    }
    QFile archivo(sRutaArchivo);
    if (!archivo.open(QIODevice::ReadOnly)) {
        Error(QStringLiteral("Se produjo un error: ") + archivo.errorString());
        return false;
    }
    const QByteArray datos = archivo.readAll();
    archivo.close();
    // A zero-byte file is rejected before any connection is made.
    if (datos.isEmpty()) {
        // An empty file was never sent: the read into a byte array of no elements failed.
        Error(QStringLiteral("Se produjo un error: Subscript out of range"));
        return false;
    }

    // The timer's seconds since midnight are a single-precision value.
    const float segundos = static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
    // Rounding to whole milliseconds gives the boundary: at 255 ms past midnight it is the dashes
    // followed by "FF".
    const QString limite =
        Limite(static_cast<qint64>(std::nearbyint(static_cast<double>(segundos * 1000.0f))));
    const QByteArray cuerpo = Cuerpo(NombreArchivo(sRutaArchivo), datos, limite);

    // Characters outside ASCII (accented letters that the encoding keeps) travel as UTF-8.
    QByteArray direccion;
    // Bytes outside 0x21–0x7E are escaped, so blanks, control bytes and each UTF-8 byte of an
    // accented letter become %XX: "é" becomes "%C3%A9". The '%' and '+' that URLEncode put in are
    // kept.
    for (const char b : (sURL + QStringLiteral("?ruta_destino=") + URLEncode(sRutaDestino)).toUtf8()) {
        const auto u = static_cast<unsigned char>(b);
        if (u < 0x80 && u > 0x20)
            direccion += b;
        else
            direccion += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
    }
    // The function-local static runs the global initialisation only on the first call.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)init;
    CURL* h = curl_easy_init();
    if (!h) {
        Error(QStringLiteral("Se produjo un error: no se pudo iniciar el cliente HTTP"));
        return false;
    }
    // libcurl writes a readable reason here on failure; it must stay alive until perform returns.
    char errorText[CURL_ERROR_SIZE] = {0};
    const QByteArray tipo =
        QByteArrayLiteral("Content-Type: multipart/form-data; boundary=") + limite.toLatin1();
    curl_slist* cabeceras = nullptr;
    cabeceras = curl_slist_append(cabeceras, tipo.constData());
    cabeceras = curl_slist_append(cabeceras, "Cache-Control: no-cache");
    // The body goes whole in one request, without waiting for a go-ahead.
    cabeceras = curl_slist_append(cabeceras, "Expect:");
    // An empty setting leaves libcurl with its default certificate store.
    const QByteArray caFile = platform::Setting(QStringLiteral("Upload/CaFile")).trimmed().toLocal8Bit();
    QByteArray respuesta;

    curl_easy_setopt(h, CURLOPT_URL, direccion.constData());
    // NOSIGNAL stops libcurl from using signals for its timeouts.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    // Only https is allowed, so an http address fails with a protocol error rather than sending
    // the file in clear.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    // Connect and whole-transfer limits in seconds, 30 and 300 unless the settings give positive
    // numbers.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, SettingNumber("Upload/ConnectTimeoutSeconds", 30));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, SettingNumber("Upload/TimeoutSeconds", 300));
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, cabeceras);
    // libcurl reads the body from `cuerpo` without copying it, so it must outlive
    // curl_easy_perform. The explicit size keeps zero bytes in the file from ending the body.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, cuerpo.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(cuerpo.size()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &GuardarRespuesta);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &respuesta);

    const CURLcode rc = curl_easy_perform(h);
    long estado = 0;
    // The status code is read only after a completed transfer; on failure it stays 0.
    if (rc == CURLE_OK) curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &estado);
    curl_slist_free_all(cabeceras);
    curl_easy_cleanup(h);

    if (rc != CURLE_OK) {
        QString motivo = QString::fromUtf8(errorText).trimmed();
        // The error buffer is preferred. When libcurl left it empty, the generic text for the code
        // is used.
        if (motivo.isEmpty()) motivo = QString::fromUtf8(curl_easy_strerror(rc));
        Error(QStringLiteral("Se produjo un error: ") + motivo);
        return false;
    }
    // Only 200 counts as success; 201 or 204, for example, show a box with the status and the
    // server's reply.
    if (estado == 200) return true;
    Error(QStringLiteral("Error en la subida: ") + QString::number(estado) + QStringLiteral(" - ") +
          QString::fromUtf8(respuesta));
    return false;
}

}  // namespace messaging
