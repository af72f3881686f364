#pragma once
// The ledger statements' literal of a value: DB_Dll::SQLValue, also for a text built with "+"
// (a QStringBuilder expression does not become a QVariant by itself). Internal to the ledger.

#include <QString>
#include <QVariant>

namespace ledger {

QString Q(const QVariant& value);
QString Q(const QString& value);

}  // namespace ledger
