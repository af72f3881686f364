#pragma once
// How the database object survives a lost connection to the server: silent reconnects first,
// then a question to the user, then cycles of attempts under the reconnect window, and the end of
// the program when the user gives up. The server of the suite is a remote machine; a dropped
// link must not leave the user with a cascade of error boxes.
//
// Everything runs on the window thread. While the question box or the reconnect window is up
// the event loop keeps running, so other handlers may reach the database meanwhile; a second
// question is not opened while one is on the screen.

#include <chrono>

#include <QString>

#include "platform/ado/ado.h"

namespace db {

// What the lost-connection handling needs of the database object.
class ReconnectTarget {
public:
    virtual ~ReconnectTarget() = default;
    virtual ado::Connection* ExistingConnection() = 0;  // gCnn, nullptr while it was never created
    virtual ado::Connection& Connection() = 0;          // gCnn, created when missing
    virtual QString ConnString() const = 0;             // gConnString
    virtual void SetOpenFlag(bool open) = 0;            // gOpenFlag
    virtual QString Servidor() const = 0;               // the shared object's gServidor
    virtual QString DBName() const = 0;                 // the shared object's gDBName
};

// The errors that mean a closed or broken connection: the provider's unspecified error
// (80004005 hexadecimal), 3704 (object closed) and 3709 (connection unusable).
bool IsLostConnectionError(qint64 number);

// The failure of a statement that the statement path recovers from: the first entry of the
// shared object's error collection has native error 11 (link lost) and the statement is not
// part of a transaction batch (it holds no "TRANS", in any case), which could not be repeated
// safely.
bool IsRecoverableStatementLoss(const ado::Errors& errors, const QString& statement);

// The "AVISO AL OPERADOR" question of the statement path and of the single-row lookups:
// Yes to try again, No to close the program. Returns the answer (vbYes / vbNo).
int PreguntarConexionPerdida(const QString& dbName, const QString& servidor);

// Ends the program at once: no window closes in order and no closing step runs.
[[noreturn]] void TerminarPorConexionPerdida();

class ConnectionRecovery {
public:
    // Answers of TratarPerdidaConexion.
    enum Respuesta : long { kNoEsPerdida = 0, kRestablecida = 1, kAbandonar = 2 };

    explicit ConnectionRecovery(ReconnectTarget& target) : target_(target) {}
    ConnectionRecovery(const ConnectionRecovery&) = delete;
    ConnectionRecovery& operator=(const ConnectionRecovery&) = delete;

    // One reconnect attempt: closes the connection and opens it again with a 5-second connection
    // time-out and a 10-second command time-out. The result is also the new gOpenFlag.
    bool ReintentaConectar();
    // Opens the connection when it is not open; True when it is open afterwards. A lost
    // connection goes through TratarPerdidaConexion (and may end the program); another error
    // shows the utilities' error dialog, whose Retry tries again.
    bool AsegurarConexion();
    // The lost-connection dispatcher: 0 = not a lost connection (report it as usual), 1 = the
    // connection is back (repeat the failed step), 2 = the user gave up (end the program).
    // `contador` is the caller's silent-retry counter: two silent attempts, then the question.
    long TratarPerdidaConexion(qint64 numeroError, int& contador, const QString& rutina);
    // Cycles of attempts under the reconnect window until one succeeds (True) or the user
    // presses "Cerrar Sistema" (False).
    bool CicloReconexion(int intentosPorCiclo, const QString& mensaje);

    // The statement path, called after each failure that IsRecoverableStatementLoss accepts.
    // `reintentos` belongs to the one statement call and starts at 0. True: repeat the failed
    // step; False: leave the statement (the error stays in the collection). Up to two repeats
    // follow successful reconnects; after four failed reconnects the question comes, and No
    // ends the program.
    bool ReintentarSentencia(int& reintentos);

    bool PreguntaEnPantalla() const { return preguntaAbierta_; }

    // The pause between the attempts of a cycle (half a second; tests shorten it).
    void SetPausaEntreIntentos(std::chrono::milliseconds pausa) { pausa_ = pausa; }

private:
    ReconnectTarget& target_;
    int contadorAsegurarConexion_ = 0;
    bool preguntaAbierta_ = false;
    std::chrono::milliseconds pausa_{500};
};

}  // namespace db
