#pragma once
// A real SQLite file opened through QSQLITE with the engine extensions registered, for the
// dialect and extension tests.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include "platform/sqlite/sql_dialect.h"
#include "platform/sqlite/sqlite_extensions.h"

namespace sql_test {

class TestDb {
public:
    TestDb()
    {
        name_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(dir_.filePath(QStringLiteral("test.db")));
        opened_ = db_.open() && sqlite_ext::Register(db_);
        // A throw-away file: no need to wait for the disk after every statement.
        if (opened_) QSqlQuery(db_).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    }
    ~TestDb()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    bool ok() const { return opened_; }
    QSqlDatabase& db() { return db_; }

    // Runs SQLite text as it is; fails the test on error.
    void Exec(const QString& sqliteText)
    {
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(sqliteText))
            << sqliteText.toStdString() << " -> " << q.lastError().text().toStdString();
    }
    // Rows of a SQLite query: columns joined by "|", rows by ";", Null as "NULL".
    QString Rows(const QString& sqliteText)
    {
        QSqlQuery q(db_);
        if (!q.exec(sqliteText))
            return QStringLiteral("ERROR: ") + q.lastError().text() + QStringLiteral(" IN ") + sqliteText;
        QStringList rows;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            rows << cols.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }
    // Translates a SQL Server text and runs its statements (transactions through the connection).
    // Gives the rows of the last statement, or "ERROR: ..." with the failing SQLite text.
    QString Run(const QString& sqlServerText)
    {
        QString last;
        for (const sqlite_dialect::Statement& s : sqlite_dialect::Translate(sqlServerText)) {
            switch (s.transaction) {
                case sqlite_dialect::TransactionAction::Begin:
                    db_.transaction();
                    continue;
                case sqlite_dialect::TransactionAction::Commit:
                    db_.commit();
                    continue;
                case sqlite_dialect::TransactionAction::Rollback:
                    db_.rollback();
                    continue;
                case sqlite_dialect::TransactionAction::None:
                    break;
            }
            if (!s.procedure.isEmpty()) return QStringLiteral("PROCEDURE ") + s.procedure;
            if (s.sql.isEmpty()) continue;
            last = Rows(s.sql);
            if (last.startsWith(QLatin1String("ERROR"))) return last;
        }
        return last;
    }

private:
    QTemporaryDir dir_;
    QString name_;
    QSqlDatabase db_;
    bool opened_ = false;
};

}  // namespace sql_test
