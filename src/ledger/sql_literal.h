#pragma once
// The ledger statements' literal of a value: DB_Dll::SQLValue, also for a text built with "+"
// (a QStringBuilder expression does not become a QVariant by itself). Internal to the ledger.

#include <QString>
#include <QVariant>

#include "db/db_dll.h"

namespace ledger {

inline QString Q(const QVariant& value)
{
    return DB_Dll::SQLValue(value);
}
inline QString Q(const QString& value)
{
    return DB_Dll::SQLValue(QVariant(value));
}

}  // namespace ledger
