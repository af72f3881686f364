// The database object's Oracle dialect and its recovery from a lost connection: the object lends
// its connection and settings to the script runner and to the reconnect handling.

#include "db/db_dll.h"
#include "db/oracle_dialect.h"

namespace db {

ado::Connection* DB_Dll::ReconnectView::ExistingConnection()
{
    return db_.gCnn.get();
}
ado::Connection& DB_Dll::ReconnectView::Connection()
{
    return db_.Cnn();
}
QString DB_Dll::ReconnectView::ConnString() const
{
    return db_.gConnString;
}
void DB_Dll::ReconnectView::SetOpenFlag(bool open)
{
    db_.gOpenFlag = open;
}
// The boxes name the shared object's server and database, whichever object lost its link.
QString DB_Dll::ReconnectView::Servidor() const
{
    return gDB->gServidor;
}
QString DB_Dll::ReconnectView::DBName() const
{
    return gDB->gDBName;
}

bool DB_Dll::AsegurarConexion()
{
    return recovery_.AsegurarConexion();
}

bool DB_Dll::ReintentaConectar()
{
    return recovery_.ReintentaConectar();
}

int DB_Dll::TratarPerdidaConexion(const vb::VbError& error, int& contador, const QString& rutina)
{
    return int(recovery_.TratarPerdidaConexion(error.Number, contador, rutina));
}

bool DB_Dll::RetryLostStatement(int& contador)
{
    return recovery_.ReintentarSentencia(contador);
}

QString DB_Dll::ORACLE_Dicc(const QString& sql, vb::VbError* error) const
{
    return db::ORACLE_Dicc(sql, gConnString, error);
}

bool DB_Dll::EjecutarScriptOracle(QString& sql, qint64* RecordsAffected)
{
    ConnectionScriptExecutor executor(Cnn());
    qint64 total = RecordsAffected ? *RecordsAffected : 0;
    vb::VbError error;
    const bool ok = db::EjecutarScriptOracle(sql, total, executor, gConnString, &error);
    if (RecordsAffected) *RecordsAffected = total;
    // A statement the translation could not cut never reached the server, whose collection is
    // then empty: without an entry there the caller would take the script for done.
    if (!ok && Cnn().Errors.Count() == 0 && error.isError()) RecordError(error);
    return ok;
}

}  // namespace db
