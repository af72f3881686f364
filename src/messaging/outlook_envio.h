#pragma once
// The e-mail send through the Outlook sending program "enviar_pdf_outlook.exe" of the program
// folder, without the message form's window: the body goes to a UTF-8 HTML file, the program
// is started with an argument list (never through a shell), its output is collected while it
// runs and copied into a log file, and the outcome goes to the form's routines.
//
// Both files live in the program's private temporary folder; the body file is removed on every
// way out of the send (it holds the customer's letter), the log file stays. A program still
// running at the time-out is ended with its process group, which it got of its own at start:
// other copies of the program, other users' included, are left alone.

#include <functional>

#include <QByteArray>
#include <QString>

#include "platform/runtime/vb_error.h"

class QProcess;

namespace messaging {

inline const QString kPrograma = QStringLiteral("enviar_pdf_outlook.exe");
inline constexpr qint64 kErrDestinatarioVacio = -2147221494;  // 0x8004000A
inline constexpr qint64 kErrTiempoAgotado = -2147221405;      // 0x80040063
inline constexpr qint64 kErrCodigoSalida = -2147221501;       // 0x80040003

struct Mensaje {
    QString Para, Asunto, Mensaje, Adjuntos;  // the form's fields, as typed
};

// What the form does at each outcome.
struct Acciones {
    std::function<void()> EnvioCorrecto;
    std::function<void()> EnvioFallido;
    std::function<void(bool HayError, const QString& TextoError, const QString& CodigoActivador)>
        RegistrarEnvio;
    // The timed notice that the program is missing (text), before its failure row.
    std::function<void(const QString& texto)> AvisoProgramaFaltante;
    // The suite's error dialog: 4 Retry, 5 Ignore, anything else ends the send.
    std::function<int(const vb::VbError& error)> DialogoError;
};

struct Opciones {
    int tiempoMaximoMs = 60000;
    int intervaloMs = 50;
};

// Runs the send. The only error handed back is the time-out (kErrTiempoAgotado), which the
// caller shows; every other outcome has gone through `acciones`.
vb::VbError EnviarDesdeOutLook(const Mensaje& mensaje, const Acciones& acciones,
                               const Opciones& opciones = {});

// The program's path in the program folder, its name found without regard to case.
QString RutaPrograma();
// The argument enclosed in double quotes, each double quote inside doubled.
QString EntreComillas(const QString& texto);
// The folder the Outlook send keeps its body and log files in, ending in a separator: the
// program's private temporary folder (0700, made on first use), not the shared one, since the
// body holds the customer's letter. Empty when that folder cannot be made.
QString GetWindowsTempFolder();
// A new file in GetWindowsTempFolder(): prefix, "_", "yyyymmdd_hhnnss", "_", a random
// number up to 1,000,000 and the extension (a "." put in front when missing). Empty on failure.
QString TempFilePath(const QString& prefix, const QString& ext);
// The text as UTF-8 with its byte-order mark, replacing the file.
bool SaveUtf8(const QString& filePath, const QString& txt);
// "yyyy-mm-dd hh:nn:ss | " and the text, as one CR LF line at the end of the file.
void AppendLogFile(const QString& logPath, const QString& s);

// Collects a running program's output without waiting for it: whole lines, each followed by
// CR LF, are appended to the texts; a line still being written waits for the next call, or for
// the final one.
class LectorSalida {
public:
    void LeerSalidaProceso(QProcess& proceso, QString& salida, QString& error, bool final = false);

private:
    QByteArray restoSalida_, restoError_;
};

}  // namespace messaging
