/*
 * Sends one message through an external sending program and hands every outcome to the caller's
 * callbacks. EnviarDesdeOutLook finds the program with RutaPrograma and turns the body into HTML.
 * It writes that HTML to a file from TempFilePath with SaveUtf8, then starts the program with a
 * plain argument list in a session of its own. It polls the program, collecting stdout and stderr
 * through one LectorSalida, and ends the program's group with TerminarGrupo at the time-out. Every
 * step and error is written to the log file with AppendLogFile. Failed steps go through one local
 * handler that turns the caller's dialog answer into retry, ignore or end.
 */
#include "messaging/outlook_envio.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringConverter>

#include "core/file_helpers.h"
#include "messaging/e_mail_aux.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/vb_runtime.h"

namespace messaging {

namespace {

// Every line copied into the output texts and the log ends in CR LF, whatever line ending the
// program used.
const QString kCrLf = QStringLiteral("\r\n");

// Bytes wait in `resto` until a newline arrives, so a UTF-8 character split across two reads is
// never decoded in halves. Example: resto "ab" plus nuevo "c\r\nde" appends "abc\r\n" to destino
// and leaves "de". A later call with final true appends "de\r\n" and empties resto.
void AgregarLineas(QByteArray& resto, const QByteArray& nuevo, QString& destino, bool final)
{
    resto += nuevo;
    qsizetype fin;
    while ((fin = resto.indexOf('\n')) >= 0) {
        QByteArray linea = resto.left(fin);
        // Drops a CR before the LF, so CR LF and bare LF lines come out the same.
        if (linea.endsWith('\r')) linea.chop(1);
        destino += QString::fromUtf8(linea) + kCrLf;
        resto.remove(0, fin + 1);
    }
    if (final && !resto.isEmpty()) {
        destino += QString::fromUtf8(resto) + kCrLf;
        resto.clear();
    }
}

// Lower-cases everything, then upper-cases only the first character: "hOLA MUNDO" gives "Hola
// mundo". Empty text stays empty.
QString Capitalizado(const QString& texto)
{
    QString t = texto.toLower();
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return t;
}

// Ends the program and whatever it started: it leads a process group of its own.
void TerminarGrupo(QProcess& proceso)
{
    // processId() is 0 once the program is gone, so no signal is sent then. The negative pid
    // addresses the group whose id equals the program's pid, which holds because the child called
    // setsid.
    const qint64 pid = proceso.processId();
    if (pid > 0) ::kill(static_cast<pid_t>(-pid), SIGTERM);
    // A two-second grace after SIGTERM, then SIGKILL for whatever is left, and a last two-second
    // wait.
    if (!proceso.waitForFinished(2000)) {
        if (pid > 0) ::kill(static_cast<pid_t>(-pid), SIGKILL);
        proceso.waitForFinished(2000);
    }
}

// Source is fixed, so every error raised here names the send routine.
vb::VbError Error(qint64 numero, const QString& descripcion)
{
    vb::VbError e;
    e.Number = numero;
    e.Description = descripcion;
    e.Source = QStringLiteral("EnviarDesdeOutLook");
    return e;
}

}  // namespace

// The exact name is tried first, then a scan of the folder ignoring case. When neither finds the
// program, the exact path is returned, so the caller's isFile check fails and its notice names the
// expected path.
QString RutaPrograma()
{
    const QDir carpeta(platform::ProgramFolder());
    const QString exacta = carpeta.filePath(kPrograma);
    if (QFileInfo::exists(exacta)) return exacta;
    for (const QString& nombre : carpeta.entryList(QDir::Files))
        if (nombre.compare(kPrograma, Qt::CaseInsensitive) == 0) return carpeta.filePath(nombre);
    return exacta;
}

// Example: a"b becomes "a""b". Used only to build the command line written to the log; the program
// itself gets the argument list.
QString EntreComillas(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Adds the separator only to a non-empty folder, so an empty result still means the folder could
// not be made.
QString GetWindowsTempFolder()
{
    const QString carpeta = core::CarpetaTemporalPrivada();
    return carpeta.isEmpty() ? QString() : carpeta + QLatin1Char('/');
}

QString TempFilePath(const QString& prefix, const QString& ext)
{
    // The file is made in GetWindowsTempFolder(), where ArchivoTemporal makes its files.
    if (GetWindowsTempFolder().isEmpty()) return QString();
    // Name built as prefix_<yyyyMMdd>_<HHmmss>_<n>, with n from 0 to 1,000,000 inclusive
    // (bounded's limit is exclusive). The time and random part keep two sends from colliding.
    QString extension = ext;
    const QString nombre = prefix + QLatin1Char('_') +
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                           QLatin1Char('_') + QString::number(QRandomGenerator::global()->bounded(1000001));
    return core::ArchivoTemporal(nombre, extension);
}

bool SaveUtf8(const QString& filePath, const QString& txt)
{
    // Truncate keeps an older, longer file from leaving its tail behind the new text.
    QFile f(filePath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray datos = QByteArrayLiteral("\xEF\xBB\xBF") + txt.toUtf8();
    // True only when every byte was written and flushed; a short write counts as failure.
    return f.write(datos) == datos.size() && f.flush();
}

void AppendLogFile(const QString& logPath, const QString& s)
{
    QFile f(logPath);
    // A log that cannot be opened loses the line silently; logging never stops the send.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    f.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
             QStringLiteral(" | ") + s + kCrLf)
                .toUtf8());
}

void LectorSalida::LeerSalidaProceso(QProcess& proceso, QString& salida, QString& error, bool final)
{
    // Each stream keeps its own remainder, so a partial stdout line never mixes with stderr text.
    AgregarLineas(restoSalida_, proceso.readAllStandardOutput(), salida, final);
    AgregarLineas(restoError_, proceso.readAllStandardError(), error, final);
}

vb::VbError EnviarDesdeOutLook(const Mensaje& mensaje, const Acciones& acciones, const Opciones& opciones)
{
    const QString programa = RutaPrograma();
    if (!QFileInfo(programa).isFile()) {
        const QString aviso = QStringLiteral("NO SE ENCUENTRA EL ARCHIVO:") + kCrLf + programa + kCrLf +
                              QStringLiteral("NECESARIO PARA EL ENVIO DE EMAIL POR OUTLOOK");
        // The notice is optional, but the failure row is always recorded. The empty error returned
        // means the caller shows nothing more.
        if (acciones.AvisoProgramaFaltante) acciones.AvisoProgramaFaltante(aviso);
        acciones.RegistrarEnvio(true, QStringLiteral("NO SE ENCUENTRA EL ARCHIVO:") + programa, QString());
        return {};
    }
    const QString para = vb::Trim(mensaje.Para);
    const QString asunto = vb::Trim(Capitalizado(mensaje.Asunto));
    QString cuerpo = mensaje.Mensaje;
    // Converted once before the temporary files are made; the program is told with --html that the
    // body file holds HTML.
    const QString html = eMailAux::TextoAHtml(cuerpo);
    const QString adjuntos = vb::Trim(mensaje.Adjuntos);

    QString bodyFile, logFile;
    // The letter never outlives the send, whichever way it ends.
    struct Borrador {
        QString* ruta;
        // Runs on every return, the time-out included. Holding a pointer lets it see the last path
        // the retry loop assigned.
        ~Borrador()
        {
            if (!ruta->isEmpty()) QFile::remove(*ruta);
        }
    } borrador{&bodyFile};

    // The error dialog of the routine: true to run the step again.
    enum class Respuesta { Repetir, Seguir, Terminar };
    // Logs the error only once a log file exists. With no dialog set, the answer counts as 3 and
    // ends the send. 4 maps to Repetir, 5 to Seguir, anything else to Terminar.
    auto manejar = [&](const vb::VbError& e) {
        if (!logFile.isEmpty())
            AppendLogFile(logFile, QStringLiteral("ERROR VB: ") + QString::number(e.Number) +
                                       QStringLiteral(" - ") + e.Description);
        const int r = acciones.DialogoError ? acciones.DialogoError(e) : 3;
        return r == 4 ? Respuesta::Repetir : r == 5 ? Respuesta::Seguir : Respuesta::Terminar;
    };

    // The recipient cannot change here, so Retry only shows the dialog again. Ignore goes on with
    // an empty --to.
    while (para.isEmpty()) {
        const Respuesta r =
            manejar(Error(kErrDestinatarioVacio, QStringLiteral("Destinatario vac\u00EDo (--to).")));
        if (r == Respuesta::Terminar) return {};
        if (r == Respuesta::Seguir) break;
    }

    // The log file, once made, is kept across passes; the body file is asked for again each pass.
    // No folder, no file or a failed write all give the same error. Here only Retry continues;
    // Ignore ends the send like any other answer.
    for (;;) {
        bodyFile = TempFilePath(QStringLiteral("vidirur_mail_body"), QStringLiteral("html"));
        logFile = logFile.isEmpty()
                      ? TempFilePath(QStringLiteral("vidirur_outlook_send"), QStringLiteral("log"))
                      : logFile;
        if (!bodyFile.isEmpty() && !logFile.isEmpty() && SaveUtf8(bodyFile, html)) break;
        const Respuesta r =
            manejar(Error(75, QStringLiteral("Error de acceso a la ruta o el archivo (carpeta temporal)")));
        if (r != Respuesta::Repetir) return {};
    }
    AppendLogFile(logFile, QStringLiteral("INICIO - bodyFile=") + bodyFile);

    // The list goes straight to the program, so quotes or spaces in the fields need no escaping.
    // `cmd` exists only for the log.
    QStringList argumentos{QStringLiteral("--to"),        para,     QStringLiteral("--subject"),  asunto,
                           QStringLiteral("--body-file"), bodyFile, QStringLiteral("--log-file"), logFile,
                           QStringLiteral("--html")};
    QString cmd = EntreComillas(programa) + QStringLiteral("  --to ") + EntreComillas(para) +
                  QStringLiteral(" --subject ") + EntreComillas(asunto) + QStringLiteral(" --body-file ") +
                  EntreComillas(bodyFile) + QStringLiteral(" --log-file ") + EntreComillas(logFile) +
                  QStringLiteral(" --html");
    // The attachment text travels as one argument, however many files it names.
    if (!adjuntos.isEmpty()) {
        argumentos << QStringLiteral("--attach") << adjuntos;
        cmd += QStringLiteral(" --attach ") + EntreComillas(adjuntos);
    }
    AppendLogFile(logFile, QStringLiteral("CMD=") + cmd);

    QProcess proceso;
    proceso.setProgram(programa);
    proceso.setArguments(argumentos);
    // A process group of its own, so that the time-out can end it and its children, and no one else.
    proceso.setChildProcessModifier([] { ::setsid(); });
    for (;;) {
        proceso.start();
        // Gives the program 10 seconds to start. Retry calls start() again; any other answer ends
        // the send with no error returned.
        if (proceso.waitForStarted(10000)) break;
        const Respuesta r = manejar(Error(53, QStringLiteral("No se pudo ejecutar ") + programa +
                                                  QStringLiteral(": ") + proceso.errorString()));
        if (r != Respuesta::Repetir) return {};
    }
    QElapsedTimer reloj;
    reloj.start();
    LectorSalida lector;
    QString salida, error;
    // Each pass keeps the interface responsive and drains both pipes so the program never blocks
    // on a full pipe, then waits up to intervaloMs. With the defaults that is about 1,200 passes
    // before the 60,000 ms limit.
    for (;;) {
        QCoreApplication::processEvents();
        lector.LeerSalidaProceso(proceso, salida, error);
        if (proceso.state() == QProcess::NotRunning) break;
        if (reloj.elapsed() > opciones.tiempoMaximoMs) {
            AppendLogFile(logFile, QStringLiteral("TIMEOUT esperando EXE. Se intenta taskkill."));
            TerminarGrupo(proceso);
            // The only error returned to the caller. It points at the log file, which stays; the
            // body file is removed by the guard.
            return Error(
                kErrTiempoAgotado,
                QStringLiteral("Timeout esperando env\u00EDo por Outlook. Revis\u00E1 Outlook (alertas / "
                               "modal). Log: ") +
                    logFile);
        }
        proceso.waitForFinished(opciones.intervaloMs);
    }
    // The final read flushes lines the program left without a newline.
    lector.LeerSalidaProceso(proceso, salida, error, true);
    // A crash gives -1, so it can never be taken for success.
    const int codigo = proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
    AppendLogFile(logFile, QStringLiteral("ExitCode=") + QString::number(codigo));
    if (!salida.isEmpty()) AppendLogFile(logFile, QStringLiteral("STDOUT:") + kCrLf + salida);
    if (!error.isEmpty()) AppendLogFile(logFile, QStringLiteral("STDERR:") + kCrLf + error);

    // Only exit code 0 counts as sent.
    if (codigo == 0) {
        acciones.EnvioCorrecto();
        AppendLogFile(logFile, QStringLiteral("OK - enviado."));
        return {};
    }
    // Retry shows the same error again without rerunning the program. Ignore records the failure
    // row; any other answer leaves without it.
    acciones.EnvioFallido();
    const vb::VbError fallo =
        Error(kErrCodigoSalida, QStringLiteral("EXE devolvi\u00F3 c\u00F3digo ") + QString::number(codigo) +
                                    kCrLf + QStringLiteral("Log: ") + logFile + kCrLf + error);
    for (;;) {
        const Respuesta r = manejar(fallo);
        if (r == Respuesta::Terminar) return {};
        if (r == Respuesta::Seguir) break;
    }
    // The failure row carries an empty error text and the exit code in the activation-code field.
    acciones.RegistrarEnvio(true, QString(),
                            QStringLiteral("EXE devolvi\u00F3 c\u00F3digo ") + QString::number(codigo));
    return {};
}

}  // namespace messaging
