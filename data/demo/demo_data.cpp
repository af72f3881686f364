#include "demo_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "demo_internal.h"
#include "demo_schema.h"

namespace demo {

// The voucher print data's observations, batches, tasks and order notes (demo_voucher_data.cpp).
bool WriteVoucherData(QSqlDatabase& db, const DemoOptions& options, QString* error);
// The voucher printing's settings, a cash sale and an accounting entry (demo_voucher_print.cpp).
bool WriteVoucherPrint(QSqlDatabase& db, const DemoOptions& options, QString* error);
// The voucher report window's states, reasons, categories and vouchers (demo_presupuestos.cpp).
bool WriteVoucherReport(QSqlDatabase& db, const DemoOptions& options, QString* error);

namespace {

void SetError(QString* error, const QString& text)
{
    if (error) *error = text;
}

// Runs `fill` inside one transaction: committed when it succeeds, rolled back otherwise.
template <class Fill>
bool InTransaction(QSqlDatabase& db, QString* error, Fill fill)
{
    if (!db.transaction()) {
        SetError(error, QStringLiteral("cannot start a transaction"));
        return false;
    }
    if (!fill()) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        SetError(error, QStringLiteral("cannot commit the demo data"));
        return false;
    }
    return true;
}

// The secondary indexes of the schema, dropped so that a large demo is written without keeping
// them up to date row by row, and built again afterwards (a unique index that no longer holds
// fails then, as the row would have).
QStringList DropIndexes(QSqlDatabase& db)
{
    QStringList creates;
    QStringList names;
    QSqlQuery q(db);
    q.exec(QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"));
    while (q.next()) {
        names << q.value(0).toString();
        creates << q.value(1).toString();
    }
    for (const QString& name : names)
        QSqlQuery(db).exec(QStringLiteral("DROP INDEX [") + name + QStringLiteral("]"));
    return creates;
}

bool CreateIndexes(QSqlDatabase& db, const QStringList& creates, QString* error)
{
    for (const QString& sql : creates) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            SetError(error, q.lastError().text());
            return false;
        }
    }
    return true;
}

}  // namespace

QString StatisticsFileBeside(const QString& mainFile)
{
    return QFileInfo(mainFile).absoluteDir().filePath(QStringLiteral("JGP_CPTCHQFTSMH.db"));
}

bool GenerateDemo(QSqlDatabase& main, QSqlDatabase& statistics, const DemoOptions& options, QString* error)
{
    DemoOptions effective = options;
    if (!effective.baseDate.isValid()) effective.baseDate = QDate::currentDate();
    DemoRandom random(effective.seed);
    const bool mainOk = InTransaction(main, error, [&] {
        return WriteCatalogs(main, effective, error) && WriteParties(main, random, effective, error) &&
               WriteLedgerDetail(main, effective, error) && WriteLedgerTypes(main, effective, error) &&
               WriteRecibos(main, error) && WriteArticulos(main, error) &&
               WriteVoucherData(main, effective, error) && WriteVoucherPrint(main, effective, error) &&
               WriteVoucherReport(main, effective, error);
    });
    if (!mainOk) return false;
    return InTransaction(statistics, error, [&] { return WriteStatistics(statistics, error); });
}

bool BuildDemoFiles(const QString& mainFile, const DemoOptions& options, QString* error)
{
    const QString statisticsFile = StatisticsFileBeside(mainFile);
    for (const QString& file : {mainFile, statisticsFile}) {
        if (QFile::exists(file) && !QFile::remove(file)) {
            SetError(error, file + QStringLiteral(": cannot be replaced"));
            return false;
        }
    }
    const QString suffix = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString mainName = QStringLiteral("demo-main-") + suffix;
    const QString statisticsName = QStringLiteral("demo-statistics-") + suffix;
    bool ok = false;
    {
        QSqlDatabase main = OpenSqliteFile(mainFile, mainName, error);
        QSqlDatabase statistics = OpenSqliteFile(statisticsFile, statisticsName, error);
        if (main.isOpen() && statistics.isOpen()) {
            // The demo file is rebuilt whole when something fails, so durability while
            // writing buys nothing; a large page cache keeps the index pages of a big demo in
            // memory until the commit.
            QSqlQuery pragmas(main);
            pragmas.exec(QStringLiteral("PRAGMA synchronous = OFF"));
            pragmas.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            pragmas.exec(QStringLiteral("PRAGMA cache_size = -262144"));
            ok = ApplySchema(main, SchemaFolder(), error) &&
                 ApplySchema(statistics, StatisticsSchemaFolder(), error);
            if (ok) {
                const QStringList indexes = DropIndexes(main);
                ok = GenerateDemo(main, statistics, options, error) && CreateIndexes(main, indexes, error);
            }
            if (ok) QSqlQuery(main).exec(QStringLiteral("ANALYZE"));
        }
        main.close();
        statistics.close();
    }
    QSqlDatabase::removeDatabase(mainName);
    QSqlDatabase::removeDatabase(statisticsName);
    if (!ok) {
        QFile::remove(mainFile);
        QFile::remove(statisticsFile);
    }
    return ok;
}

}  // namespace demo
