#pragma once
// Reading of the system's ADO connection texts ("PROVIDER=SQLOLEDB;Server=s;Database =db;...")
// and the choice of the Qt driver and its settings that stand in for the OLE DB provider.

#include <QList>
#include <QPair>
#include <QString>

#include "platform/ado/ado.h"

namespace ado {

// The pairs of a connection text in their order. Keys and values are trimmed; a value may be
// enclosed in braces ({SQL Server}) or quotes, in which case ";" inside it does not end it.
class ConnectionText {
public:
    explicit ConnectionText(const QString& text);
    // The value of the first of `keys` present (keys compared without regard to case).
    QString value(std::initializer_list<const char*> keys) const;
    bool has(std::initializer_list<const char*> keys) const;
    const QList<QPair<QString, QString>>& pairs() const { return pairs_; }

private:
    QList<QPair<QString, QString>> pairs_;
};

// What a connection opens: the Qt driver and how to reach the database.
struct ConnectionTarget {
    Provider provider{};
    QString qtDriver;         // "QSQLITE" or "QODBC"
    QString databaseName;     // QSqlDatabase::setDatabaseName: the SQLite file or the ODBC text
    QString database;         // the catalogue named by the text (the connection's DefaultDatabase)
    int connectTimeout = -1;  // seconds, from "Connect Timeout" in the text; -1 when absent
    QString error;            // why the text cannot be opened (empty when it can)
};

// Resolves `text` (user and password given to Open override those of the text).
ConnectionTarget ResolveConnectionText(const QString& text, const QString& user = QString(),
                                       const QString& password = QString());

// The file of database `database` on the embedded engine's server `serverPath` (the part after
// "sqlite:"): a folder holds "<database>.db"; a file is the database named by its base name (or
// any when `database` is empty), and another name opens the sibling "<database>.db".
QString SqliteFileFor(const QString& serverPath, const QString& database);

}  // namespace ado
