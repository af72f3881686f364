/*
 * Turns a value or a built text into its SQL literal through DB_Dll::SQLValue.
 */
#include "ledger/sql_literal.h"

#include "db/db_dll.h"

namespace ledger {

QString Q(const QVariant& value)
{
    return db::DB_Dll::SQLValue(value);
}

QString Q(const QString& value)
{
    return db::DB_Dll::SQLValue(QVariant(value));
}

}  // namespace ledger
