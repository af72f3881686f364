#include "core/statement_batch.h"

#include <vector>

#include "core/error_reporter.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/ado/ado_errors.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"

namespace core {

TransactionGuard::TransactionGuard(ado::Connection& connection) : connection_(connection)
{
    active_ = connection_.BeginTrans();
}

TransactionGuard::~TransactionGuard()
{
    Rollback();
}

bool TransactionGuard::Commit()
{
    if (!active_) return false;
    if (!connection_.CommitTrans()) return false;
    active_ = false;
    return true;
}

void TransactionGuard::Rollback()
{
    if (!active_) return;
    connection_.RollbackTrans();
    active_ = false;
}

namespace {

const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");

// Moves the connection's error entries into `errors`, leaving the collection empty.
void TomarErrores(ado::Connection& cnn, std::vector<ado::Error>& errors)
{
    for (int i = 0; i < cnn.Errors.Count(); ++i) errors.push_back(cnn.Errors[i]);
    cnn.Errors.Clear();
}

QString LineaError(const ado::Error& e)
{
    return QString::number(e.NativeError) + QStringLiteral(" : ") + e.Description + kCRLF;
}

}  // namespace

void GActualizarDatoScript(const QStringList& sentencias, bool& hayError, qint32& errorNativo,
                           bool ignorarDuplicados, bool ignorarReferencias, QString& lote,
                           QString& textoError, bool mostrarMensaje)
{
    hayError = false;
    QStringList aEjecutar;
    QString unidas;
    for (const QString& s : sentencias) {
        if (vb::Trim(s).isEmpty()) continue;
        aEjecutar << s;
        unidas += kCR + s;
    }
    if (unidas.isEmpty()) return;
    const QString batch = QStringLiteral("BEGIN TRANSACTION ") + kCR + kCR + unidas + kCR;
    lote = batch;

    // The statements run one by one inside one transaction of the connection, so that every
    // engine (the embedded one runs a single statement per call) sees the batch the same way.
    // The guard rolls the transaction back on every way out that does not commit it.
    ado::Connection& cnn = db::gDB->Cnn();
    cnn.Errors.Clear();
    std::vector<ado::Error> errors;
    TransactionGuard guard(cnn);
    if (guard.active()) {
        for (const QString& s : aEjecutar) {
            db::gDB->EjecutaConsultaSQL(s);
            TomarErrores(cnn, errors);
        }
    } else {
        // Without a transaction no statement may run: the batch fails as a whole.
        TomarErrores(cnn, errors);
        if (errors.empty()) errors.push_back(cnn.LastError);
    }

    qint32 nativo = 0;
    QString mensaje;
    if (!errors.empty()) {
        nativo = qint32(errors.front().NativeError);
        hayError = true;
        if (errors.size() == 1) {
            mensaje = LineaError(errors.front());
        } else {
            // The last entry of several is the server's closing note on the batch.
            for (std::size_t i = 0; i + 1 < errors.size(); ++i) mensaje += LineaError(errors[i]);
        }
        textoError = mensaje;
        if ((ignorarDuplicados && nativo == ado::kNativeDuplicateKey) ||
            (ignorarReferencias && nativo == ado::kNativeForeignKey)) {
            textoError = errors.front().Description;
            mensaje.clear();
        }
    }

    if (hayError) {
        guard.Rollback();
        QString proceso = platform::ExeName();
        RegistrarError(batch, proceso, nativo, mensaje);
        if (!vb::Trim(mensaje).isEmpty() && mostrarMensaje)
            platform::MsgBox(mensaje, vb::vbCritical + vb::vbOKOnly, QStringLiteral("Aviso al Operador!"));
    } else {
        for (;;) {
            if (guard.Commit()) break;
            vb::VbError fallo = cnn.LastError;
            if (!fallo.isError()) {
                fallo.Number = ado::kErrUnspecified;
                fallo.Description = QStringLiteral("No se pudo confirmar la transacción.");
            }
            cnn.Errors.Clear();
            const int respuesta = MostrarError(fallo, -1, QStringLiteral("GActualizarDatoScript"));
            if (respuesta == vb::vbRetry) continue;
            if (respuesta == vb::vbIgnore) break;
            return;  // Abort: the guard rolls the open transaction back
        }
    }
    errorNativo = nativo;
}

}  // namespace core
