// The translation is schema-free: it turns a quoted date into the stored ISO form only next to a
// column whose name says date. Every date column of the schema must therefore be so named, or
// dates written into it would stay in the form they were typed and compare out of order.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include "demo_schema.h"
#include "platform/sqlite/sql_dialect.h"

namespace {

void ExpectDateColumnsAreNamedAsDates(const QString& schemaFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = QUuid::createUuid().toString();
    {
        QString error;
        QSqlDatabase db = demo::OpenSqliteFile(dir.filePath(QStringLiteral("x.db")), name, &error);
        ASSERT_TRUE(db.isOpen()) << error.toStdString();
        ASSERT_TRUE(demo::ApplySchema(db, schemaFolder, &error)) << error.toStdString();
        QSqlQuery tables(db);
        ASSERT_TRUE(tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")));
        int dateColumns = 0;
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QSqlQuery cols(db);
            ASSERT_TRUE(cols.exec(QStringLiteral("PRAGMA table_info([%1])").arg(table)));
            while (cols.next()) {
                const QString column = cols.value(1).toString();
                const QString type = cols.value(2).toString().toUpper();
                if (!type.contains(QLatin1String("DATE")) && !type.contains(QLatin1String("TIME"))) continue;
                ++dateColumns;
                const QString sql = QStringLiteral("UPDATE %1 SET [%2] = '01/02/2024'").arg(table, column);
                EXPECT_TRUE(
                    sqlite_dialect::TranslateStatement(sql).contains(QLatin1String("'2024-02-01 00:00:00'")))
                    << table.toStdString() << "." << column.toStdString() << " (" << type.toStdString()
                    << ") is a date column whose name the translation does not take for a date";
            }
        }
        EXPECT_GT(dateColumns, 0);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

TEST(SchemaDates, EveryDateColumnIsNamedAsADate)
{
    ExpectDateColumnsAreNamedAsDates(demo::SchemaFolder());
}

}  // namespace
