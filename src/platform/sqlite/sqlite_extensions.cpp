/*
 * Connects Qt SQL connections to the engine-level registrations and keeps a case-insensitive table
 * of stored procedures written in C++. NativeHandle pulls the sqlite3 pointer out of the driver's
 * handle; Register hands it to sqlite3_sqlserver_init. Both RegisterProcedure and FindProcedure
 * pass names through procedureKey, so "[dbo].[sp1_getCfg]" and "SP1_GETCFG" reach one entry. The
 * table is a function-local static holding sp1_getCfg from its first use.
 */
#include "platform/sqlite/sqlite_extensions.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include "platform/sqlite/sqlite_sqlserver.h"

namespace sqlite_ext {

namespace {

// ---- the procedure registry ------------------------------------------------------------------

QString procedureKey(const QString& name)
{
    QString n = name.trimmed();
    // Brackets go before the last dot is sought: "[dbo].[x]" becomes "dbo.x", then "x".
    n.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (const qsizetype dot = n.lastIndexOf(QLatin1Char('.')); dot >= 0)
        n = n.mid(dot + 1);  // owner ("dbo.") ignored
    return n.toUpper();
}

// sp1_getCfg @Campo: the configuration row of a key, as the code search box reads it.
ProcedureResult sp1GetCfg(QSqlDatabase& db, const QStringList& arguments)
{
    ProcedureResult r;
    r.columns = {QStringLiteral("Valor"), QStringLiteral("ValorAux")};
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = ? COLLATE SQLSERVER "
                       "ORDER BY CASE WHEN GRUPO = 'DATOS' COLLATE SQLSERVER THEN 0 ELSE 1 END"));
    // With no argument this binds an empty string.
    q.addBindValue(arguments.value(0));
    if (!q.exec()) {
        r.ok = false;
        r.error = q.lastError().text();
        return r;
    }
    while (q.next()) r.rows.push_back({q.value(0), q.value(1)});
    return r;
}

QHash<QString, Procedure>& procedures()
{
    static QHash<QString, Procedure> p{{procedureKey(QStringLiteral("sp1_getCfg")), sp1GetCfg}};
    return p;
}

}  // namespace

sqlite3* NativeHandle(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.isOpen() || !db.driver()) return nullptr;
    const QVariant v = db.driver()->handle();
    // The type name is checked before the variant's bytes are read as a sqlite3*.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

bool Register(QSqlDatabase& db)
{
    sqlite3* h = NativeHandle(db);
    return h && sqlite3_sqlserver_init(h, nullptr, nullptr) == SQLITE_OK;
}

void RegisterProcedure(const QString& name, Procedure procedure)
{
    procedures().insert(procedureKey(name), std::move(procedure));
}

const Procedure* FindProcedure(const QString& name)
{
    auto it = procedures().constFind(procedureKey(name));
    return it == procedures().constEnd() ? nullptr : &*it;
}

}  // namespace sqlite_ext
