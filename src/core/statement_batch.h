#pragma once
// Statement batches: several action statements written as one transaction, committed together
// or rolled back together, with a failure kept as a row of AUX_ERR.

#include <QString>
#include <QStringList>

namespace ado {
class Connection;
}

namespace core {

// Rolls the connection's transaction back when it leaves scope without Commit(), whatever path
// leaves the function.
class TransactionGuard {
public:
    explicit TransactionGuard(ado::Connection& connection);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    bool active() const { return active_; }  // the transaction was opened and is still open
    bool Commit();
    void Rollback();

private:
    ado::Connection& connection_;
    bool active_ = false;
};

// Runs the non-blank statements in one transaction. Any statement error: rollback, an AUX_ERR
// row (batch text, native error, message), and a box "Aviso al Operador!" with the message when
// `mostrarMensaje` (none for a first error 2627 or 547 that the caller asked to ignore; its
// description then comes back in `textoError`). Otherwise commit. `lote` gets the batch text
// ("BEGIN TRANSACTION " CR CR, each statement after a CR, a final CR). An array of blank
// statements runs nothing and leaves every output but `hayError` as it was.
void GActualizarDatoScript(const QStringList& sentencias, bool& hayError, qint32& errorNativo,
                           bool ignorarDuplicados, bool ignorarReferencias, QString& lote,
                           QString& textoError, bool mostrarMensaje);

}  // namespace core
