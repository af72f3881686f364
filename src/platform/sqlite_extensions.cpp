#include "platform/sqlite_extensions.h"

#include <QHash>

// Placeholder: registers nothing until the engine's extensions land.
namespace sqlite_ext {
namespace {
QHash<QString, Procedure>& procedures()
{
    static QHash<QString, Procedure> p;
    return p;
}
}  // namespace

bool Register(QSqlDatabase& db) { return db.isOpen(); }

void RegisterProcedure(const QString& name, Procedure procedure) { procedures().insert(name.toUpper(), std::move(procedure)); }

const Procedure* FindProcedure(const QString& name)
{
    auto it = procedures().constFind(name.toUpper());
    return it == procedures().constEnd() ? nullptr : &*it;
}

}  // namespace sqlite_ext
