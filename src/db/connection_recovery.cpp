/*
 * Recognises a lost database connection and brings it back, working on a target that owns the ado
 * connection, its connection text and an open flag. TratarPerdidaConexion is the central step: for
 * a lost-connection error it makes quiet reconnects while the caller's counter is under two, then
 * asks the user and, on Yes, runs CicloReconexion. CicloReconexion is a progress window that keeps
 * retrying until a reconnect or a cancel. AsegurarConexion loops opening the connection through
 * that step and the suite's error dialog. ReintentarSentencia reconnects after a failed statement
 * and allows at most two reruns; preguntaAbierta_ keeps a second question from opening on top of
 * the first.
 */
#include "db/connection_recovery.h"

#include <cmath>

#include <QEventLoop>
#include <QTimer>

#include "db/reconnect_window.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/terminator.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace db {

namespace {

constexpr qint64 kErrUnspecifiedUnsigned = 0x80004005LL;  // the same error as an unsigned number
const QString kCrLf = QStringLiteral("\r\n");

// Lets the window loop run for `pause` without keeping the processor busy.
void Pausa(std::chrono::milliseconds pause)
{
    // A zero or negative pause returns at once and runs no loop.
    if (pause.count() <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(pause, &loop, &QEventLoop::quit);
    loop.exec();
}

// Keeps the question flag set exactly while the box is on the screen, whatever leaves the box.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    // The destructor clears the flag on every way out of the scope, an exception included.
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

bool IsLostConnectionError(qint64 number)
{
    return number == ado::kErrUnspecified || number == kErrUnspecifiedUnsigned ||
           number == ado::kErrObjectClosed || number == ado::kErrInvalidConnection;
}

bool IsRecoverableStatementLoss(const ado::Errors& errors, const QString& statement)
{
    // Only the first error is examined. A statement containing "TRANS" anywhere, in any case, is
    // never reported as recoverable.
    return errors.Count() > 0 && errors[0].NativeError == ado::kNativeLostLink &&
           !statement.contains(QLatin1String("TRANS"), Qt::CaseInsensitive);
}

int PreguntarConexionPerdida(const QString& dbName, const QString& servidor)
{
    const QString texto = kCrLf + kCrLf + kCrLf +
                          QStringLiteral("Se perdio la conexion con la base de datos ") + dbName + kCrLf +
                          QStringLiteral(" Servidor ") + servidor + kCrLf + kCrLf +
                          QStringLiteral("Elija SI para reintentar conectarse") + kCrLf +
                          QStringLiteral("Elija NO para cerrar la aplicacion") + kCrLf + kCrLf + kCrLf;
    return platform::MsgBox(texto, vb::vbYesNo + vb::vbCritical, QStringLiteral("AVISO AL OPERADOR"));
}

void TerminarPorConexionPerdida()
{
    platform::TerminateProgram(platform::ExitStatus::ConnectionLost);
}

bool ConnectionRecovery::ReintentaConectar()
{
    // The flag is cleared first, so anything reading it during the attempt sees a closed
    // connection. The existing connection's text is preferred, and the connection's own
    // ConnectionString is used only when that text is empty.
    target_.SetOpenFlag(false);
    QString texto;
    if (ado::Connection* existing = target_.ExistingConnection()) {
        texto = target_.ConnString();
        if (existing->State() != ado::adStateClosed) existing->Close();
    }
    ado::Connection& cnn = target_.Connection();
    if (texto.isEmpty()) texto = cnn.ConnectionString;
    if (texto.isEmpty()) return false;
    // Example: "Server=X;Database=Y" becomes "Server=X;Database=Y;Connect Timeout=5"; a text that
    // already sets Connect Timeout keeps its own value.
    if (!texto.contains(QLatin1String("Connect Timeout="), Qt::CaseInsensitive))
        texto += QStringLiteral(";Connect Timeout=5");
    cnn.ConnectionTimeout = 5;
    cnn.CommandTimeout = 10;
    cnn.Open(texto, QString(), QString(), -1);
    // Open's return value is ignored; the connection state alone decides the result and the flag.
    const bool abierta = cnn.State() == ado::adStateOpen;
    target_.SetOpenFlag(abierta);
    return abierta;
}

bool ConnectionRecovery::AsegurarConexion()
{
    for (;;) {
        ado::Connection& cnn = target_.Connection();
        // A connection that is already open skips Open and only refreshes the flag.
        if (cnn.State() == ado::adStateOpen || cnn.Open(target_.ConnString(), QString(), QString(), -1)) {
            const bool abierta = cnn.State() == ado::adStateOpen;
            target_.SetOpenFlag(abierta);
            return abierta;
        }
        const vb::VbError error = cnn.LastError;
        switch (TratarPerdidaConexion(error.Number, contadorAsegurarConexion_,
                                      QStringLiteral("AsegurarConexion"))) {
            case kRestablecida:
                continue;
            case kAbandonar:
                // kNoEsPerdida, and any other code, goes on to the suite's error dialog below.
                TerminarPorConexionPerdida();
            default:
                break;
        }
        // Retry starts another round; any other answer marks the connection closed and returns
        // false.
        if (platform::UtilidadesSuite().DialogoError(error, -1, QStringLiteral("AsegurarConexion")) ==
            vb::vbRetry)
            continue;
        target_.SetOpenFlag(false);
        return false;
    }
}

long ConnectionRecovery::TratarPerdidaConexion(qint64 numeroError, int& contador, const QString& rutina)
{
    // Errors other than a lost connection return at once and leave the counter untouched.
    if (!IsLostConnectionError(numeroError)) return kNoEsPerdida;
    // Example: counter 0 → attempt, 1 → attempt, 2 → straight to the question. A success resets
    // the counter to zero.
    if (contador < 2) {
        ++contador;
        if (ReintentaConectar()) {
            contador = 0;
            return kRestablecida;
        }
    }
    // Another handler reached the database while the question is up: it reports its error as
    // usual rather than stacking a second question on the first.
    if (preguntaAbierta_) return kNoEsPerdida;
    int respuesta = 0;
    {
        FlagScope pregunta(preguntaAbierta_);
        respuesta =
            platform::MsgBox(QStringLiteral("SE PERDIÓ LA CONEXION CON EL SERVIDOR. (") + target_.Servidor() +
                                 QStringLiteral(") ") + kCrLf + kCrLf +
                                 QStringLiteral("¿Querés que intentemos reconectar (Sí) ") + kCrLf +
                                 QStringLiteral("o cerrar la aplicación (No)?"),
                             vb::vbYesNo + vb::vbCritical, QStringLiteral("Conexión a la base de datos"));
    }
    // Any answer but Yes gives up. Yes runs cycles of ten attempts each, with the routine's name
    // shown in the window.
    if (respuesta != vb::vbYes) return kAbandonar;
    if (CicloReconexion(10, rutina)) {
        contador = 0;
        return kRestablecida;
    }
    return kAbandonar;
}

bool ConnectionRecovery::CicloReconexion(int intentosPorCiclo, const QString& mensaje)
{
    const std::unique_ptr<ReconnectWindow> ventana = MakeReconnectWindow();
    bool resultado = false;
    for (;;) {
        ventana->Mostrar(QStringLiteral("Intentando reconectar con el servidor...") + kCrLf + mensaje);
        vb::DoEvents();

        // Example: with ten attempts, attempt 3 shows 30 percent and attempt 10 is marked as the
        // last. A press of Cancelar or Reintentar stops the current cycle early.
        for (int i = 1; i <= intentosPorCiclo; ++i) {
            if (ventana->Cancelar() || ventana->Reintentar()) break;
            ventana->Progreso(int(vb::Round(double(i) * 100.0 / intentosPorCiclo)), i == intentosPorCiclo);
            vb::DoEvents();
            if (ReintentaConectar()) {
                resultado = true;
                break;
            }
            // pausa_ is waited only after a failed attempt.
            Pausa(pausa_);
            vb::DoEvents();
        }
        // Cancelar closes the window and returns true only if this same cycle had already
        // reconnected.
        if (ventana->Cancelar()) {
            ventana->Cerrar();
            return resultado;
        }
        if (resultado) break;
        // The cycles never end by themselves: only a reconnect or "Cerrar Sistema" ends them.
        intentosPorCiclo = 10;
    }
    ventana->Cerrar();
    return resultado;
}

bool ConnectionRecovery::ReintentarSentencia(int& reintentos)
{
    // Opening the connection again clears its error collection; a statement that is given up
    // must still show its failure there, or its caller would take it for done.
    const ado::Errors errores = target_.Connection().Errors;
    const vb::VbError ultimo = target_.Connection().LastError;
    if (ReintentaConectar()) {
        // After a first reconnect succeeds, reruns are allowed while the count stays under three.
        // Example: 0→1 true, 1→2 true, 2→3 false with the saved errors put back.
        ++reintentos;
        if (reintentos < 3) return true;
        target_.Connection().Errors = errores;
        target_.Connection().LastError = ultimo;
        return false;
    }
    // When the first reconnect fails, attempts repeat without limit. Once three have been counted,
    // each further failure asks the user: No ends the program and Yes keeps trying, so the method
    // returns only through a successful reconnect.
    for (;;) {
        if (ReintentaConectar()) return true;
        ++reintentos;
        if (reintentos < 3) continue;
        if (PreguntarConexionPerdida(target_.DBName(), target_.Servidor()) != vb::vbYes)
            TerminarPorConexionPerdida();
    }
}

}  // namespace db
