#pragma once
// Builds the embedded database's schema: every *.sql file of a folder, in name order, run as a
// whole script on an open SQLite connection. The SQLite extensions (the collation every text
// column declares, the SQL Server functions) are registered on the connection first.

#include <QSqlDatabase>
#include <QString>

namespace demo {

// The schema folders of the source tree: the main database and the statistics database.
QString SchemaFolder();
QString StatisticsSchemaFolder();

// False, with the file and SQLite's message in *error, when a script fails; the scripts run
// inside one transaction, so a failure leaves the database as it was.
bool ApplySchema(QSqlDatabase& db, const QString& folder, QString* error = nullptr);

// Opens (creating it) a SQLite file under its own connection name, with the extensions
// registered. The caller removes the connection with QSqlDatabase::removeDatabase.
QSqlDatabase OpenSqliteFile(const QString& file, const QString& connectionName, QString* error = nullptr);

}  // namespace demo
