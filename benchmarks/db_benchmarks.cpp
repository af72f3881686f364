// The database layer's hot paths: translating the system's statements for the embedded engine,
// reading a large list into a recordset, and building the demo database.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include <sqlite3.h>

#include "db/oracle_dialect.h"
#include "demo_data.h"
#include "platform/ado/ado.h"
#include "platform/sqlite/sql_dialect.h"
#include "platform/sqlite/sqlite_extensions.h"

using namespace db;
using namespace vb;

namespace {

// The customer-balance statement in the server's dialect (TOP 100 PERCENT, with(nolock)). It is
// translated on its own below and run by both recordset benchmarks on the demo databases.
const QString kCustomerList = QStringLiteral(
    "SELECT TOP 100 PERCENT s.cuenta, s.saldo, c.DESCRIPCION FROM ve_saldoscta s with(nolock) "
    "INNER JOIN MA_CUENTAS c with(nolock) ON c.CODIGO = s.cuenta "
    "WHERE s.saldo >= 1 AND c.CODIGO >= '1' AND c.CODIGO <= 'ZZZZ' ORDER BY c.CODIGO");

// Times the translation of that one statement; BM_SqliteCustomerBalances prepares the text this
// same call returns.
void BM_TranslateStatement(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(sqlite_dialect::TranslateStatement(kCustomerList));
}
BENCHMARK(BM_TranslateStatement);

// Statements of the shapes the program sends, each translated on its own (items/s is the rate).
const char* const kStatementMix[] = {
    "SELECT TOP 100 PERCENT s.cuenta, s.saldo, c.DESCRIPCION FROM ve_saldoscta s with(nolock) INNER JOIN "
    "MA_CUENTAS c with(nolock) ON c.CODIGO = s.cuenta WHERE s.saldo >= 1 AND c.CODIGO >= '1' AND c.CODIGO "
    "<= 'ZZZZ' ORDER BY c.CODIGO",
    "UPDATE AUX_MAYORES SET AUX_MAYORES.IdVendedor = MA_CUENTASADIC.IdVendedor FROM MA_CUENTASADIC WHERE "
    "MA_CUENTASADIC.CODIGO = AUX_MAYORES.CUENTA AND USUARIO = 'PC1' AND (AUX_MAYORES.IDVENDEDOR= '' OR "
    "AUX_MAYORES.IDVENDEDOR IS NULL)",
    "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) values('RM','000900000001R','05/04/2024 13:45:10')",
    "SELECT FECHA FROM MV_ASIENTOS WHERE TC = 'FC' AND SUCURSAL + NUMERO + LETRA = '000100000001A' AND "
    "FECHA <= {d '2024-03-31'}",
    "DELETE AUX_MAYORES WHERE USUARIO = 'PC1'",
    "SELECT TOP 1 VALOR FROM TA_CONFIGURACION WITH (NOLOCK) WHERE CLAVE = 'NOMBRE' AND GRUPO = 'DATOS'",
};

void BM_TranslateMix(benchmark::State& state)
{
    // The statements are converted to QString once, outside the timed loop, so only Translate is
    // measured.
    std::vector<QString> statements;
    for (const char* s : kStatementMix) statements.push_back(QString::fromUtf8(s));
    for (auto _ : state)
        for (const QString& s : statements) benchmark::DoNotOptimize(sqlite_dialect::Translate(s));
    // One iteration translates all six statements, so items = iterations × 6.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(statements.size()));
}
BENCHMARK(BM_TranslateMix);

// One long statement (a multi-row INSERT with dates, a long IN list): the time per row must stay
// the same as the statement grows.
void BM_TranslateLongInsert(benchmark::State& state)
{
    QString sql = QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA) VALUES ");
    // With range 100 the statement carries 100 value tuples numbered 0 to 99; the comma goes only
    // before the second and later tuples.
    for (int i = 0; i < state.range(0); ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("('RM', '%1', '05/04/2024')").arg(i);
    for (auto _ : state) benchmark::DoNotOptimize(sqlite_dialect::Translate(sql));
    // Items count rows, so the items/s of the 100 and 2000 runs compare the cost per row directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TranslateLongInsert)->Arg(100)->Arg(2000);

// A transaction script of many statements on their own lines, as the program writes them.
void BM_TranslateScript(benchmark::State& state)
{
    QString sql = QStringLiteral("SET NOCOUNT ON\r\nBEGIN TRANSACTION\r\n");
    for (int i = 0; i < state.range(0); ++i)
        sql += QStringLiteral(
                   "DELETE TA_CONFIG_FORM WHERE FORMULARIO = 'f%1'\r\nINSERT INTO TA_CONFIG_FORM "
                   "(FORMULARIO, USUARIO, VALOR) VALUES ('f%1', 'PC1', 'v')\r\n")
                   .arg(i);
    sql += QStringLiteral("COMMIT TRANSACTION");
    for (auto _ : state) benchmark::DoNotOptimize(sqlite_dialect::Translate(sql));
    // Each pass of the build loop adds one DELETE and one INSERT, so range 100 gives 200
    // statements; the three framing lines are not counted.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_TranslateScript)->Arg(100)->Arg(2000);

// The collation and LIKE over a list of names, as the customer search runs them: mostly plain
// ASCII with some accented capitals.
struct NameTable {
    QString connection = QStringLiteral("bench-names");
    QSqlDatabase db;
    NameTable()
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        // The extensions are registered on the open connection before the CREATE TABLE, which
        // names the SQLSERVER collation and needs it to exist.
        sqlite_ext::Register(db);
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE N (NOMBRE TEXT COLLATE SQLSERVER)"));
        // All 10,000 inserts go into one transaction rather than a commit per row.
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO N VALUES (?)"));
        const QStringList stems{
            QStringLiteral("FERRETERIA DEL CENTRO"), QStringLiteral("Panadería San José"),
            QStringLiteral("CAÑADA DE GOMEZ SRL"),   QStringLiteral("distribuidora norte"),
            QStringLiteral("Martinez y Cia"),        QStringLiteral("LOPEZ HNOS")};
        for (int i = 0; i < 10000; ++i) {
            // Row i takes stem i mod 6 and then its number: row 7 is "Panadería San José 7".
            q.addBindValue(QString(stems[i % stems.size()] + QLatin1Char(' ') + QString::number(i)));
            q.exec();
        }
        db.commit();
    }
    ~NameTable()
    {
        db.close();
        // The member handle is emptied before removeDatabase, since Qt wants no live QSqlDatabase
        // objects on a connection it removes.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
    }
};

void BM_CollationSort(benchmark::State& state)
{
    // The table is filled before the timed loop, so the fill is not timed; the items figure
    // assumes its 10,000 rows.
    NameTable names;
    QSqlQuery q(names.db);
    for (auto _ : state) {
        // Every row is fetched, so the timing covers the sort by the column's collation and the
        // reading of every value.
        q.exec(QStringLiteral("SELECT NOMBRE FROM N ORDER BY NOMBRE"));
        while (q.next()) benchmark::DoNotOptimize(q.value(0));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CollationSort)->Unit(benchmark::kMillisecond);

void BM_LikeScan(benchmark::State& state)
{
    NameTable names;
    QSqlQuery q(names.db);
    for (auto _ : state) {
        // COUNT(*) yields one row, reached by a single next(). The scan still tests all 10,000
        // names, and the first pattern has an accented letter.
        q.exec(QStringLiteral("SELECT COUNT(*) FROM N WHERE NOMBRE LIKE '%ería%' OR NOMBRE LIKE 'lopez%'"));
        q.next();
        benchmark::DoNotOptimize(q.value(0));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_LikeScan)->Unit(benchmark::kMillisecond);

// One demo database per size, built once for every benchmark that reads it.
struct DemoDatabase {
    QTemporaryDir dir;
    QString file;
    explicit DemoDatabase(int customers)
    {
        file = dir.path() + QStringLiteral("/DEMO.db");
        demo::DemoOptions options;
        options.customers = customers;
        // Twenty vouchers per customer and a fixed base date give each size the same data on every
        // run.
        options.vouchers = customers * 20;
        options.baseDate = QDate(2026, 6, 30);
        demo::BuildDemoFiles(file, options);
    }
    static const DemoDatabase& OfSize(int customers)
    {
        // Keyed by customer count. The first benchmark that asks for a size builds it, and later
        // ones reuse it. The temporary directories last until the program ends.
        static std::map<int, std::unique_ptr<DemoDatabase>> built;
        auto& slot = built[customers];
        if (!slot) slot = std::make_unique<DemoDatabase>(customers);
        return *slot;
    }
};

// Opens cn on the demo of the size given as the benchmark's argument, building that demo on first
// use. It marks the run skipped when the open fails, and callers return at once on false.
bool OpenDemo(ado::Connection& cn, benchmark::State& state)
{
    const DemoDatabase& demoDb = DemoDatabase::OfSize(int(state.range(0)));
    if (cn.Open(QStringLiteral("Server=sqlite:") + demoDb.file + QStringLiteral(";Database=DEMO;")))
        return true;
    state.SkipWithError("the demo database did not open");
    return false;
}

// The customer list as the program reads it: open the recordset, walk it to the end.
void BM_OpenCustomerBalances(benchmark::State& state)
{
    ado::Connection cn;
    if (!OpenDemo(cn, state)) return;
    long rows = 0;
    for (auto _ : state) {
        // A new recordset each iteration, so the timing includes opening it as well as walking it.
        ado::Recordset rs;
        if (!rs.Open(kCustomerList, &cn)) {
            state.SkipWithError(rs.LastError.Description.toStdString().c_str());
            return;
        }
        // rows keeps the last iteration's count, which is reported as the "rows" counter.
        rows = rs.RecordCount();
        while (!rs.Eof()) {
            benchmark::DoNotOptimize(rs.Value(QStringLiteral("saldo")));
            rs.MoveNext();
        }
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_OpenCustomerBalances)->Arg(300)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The yardstick for the walk above: the same translated statement stepped on the engine's own
// handle, every cell read as text, as the sqlite3 command-line tool reads it to print it.
void BM_SqliteCustomerBalances(benchmark::State& state)
{
    ado::Connection cn;
    if (!OpenDemo(cn, state)) return;
    // The native handle of the same connection, so both benchmarks read the same file and only the
    // access layer differs.
    sqlite3* h = sqlite_ext::NativeHandle(cn.database());
    // Translated once, outside the loop: this yardstick times preparing and stepping only.
    const QByteArray sql = sqlite_dialect::TranslateStatement(kCustomerList).toUtf8();
    long rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(h));
            return;
        }
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, i));
            ++rows;
        }
        // Each iteration finalizes its statement, so the next prepare starts from nothing, as the
        // recordset open does.
        sqlite3_finalize(stmt);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_SqliteCustomerBalances)->Arg(300)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The Oracle script runner on a long script (a statement per customer, say), with an executor
// that only counts: the cost is the cutting and the translation, which must grow linearly.
class CountingExecutor : public OracleScriptExecutor {
public:
    // The transaction calls succeed and do nothing, so the runner never stops on them.
    bool BeginTrans() override { return true; }
    bool CommitTrans() override { return true; }
    bool RollbackTrans() override { return true; }
    bool Execute(const QString&, qint64& recordsAffected) override
    {
        // Every statement reports one affected row and success, so the runner always reaches the
        // end of the script.
        recordsAffected = 1;
        return true;
    }
    ado::Errors& Errors() override { return errors_; }
    VbError LastError() const override { return VbError(); }

private:
    ado::Errors errors_;
};

void BM_OracleScript(benchmark::State& state)
{
    QString script = QStringLiteral("BEGIN TRANSACTION\r\n");
    // Statement i sets SALDO = i for the code i padded to six digits: i = 42 gives CODIGO =
    // '000042'.
    for (long i = 0; i < state.range(0); ++i)
        script += QStringLiteral("UPDATE MA_CUENTAS SET SALDO = %1 WHERE CODIGO = '%2'\r\n")
                      .arg(i)
                      .arg(i, 6, 10, QLatin1Char('0'));
    script += QStringLiteral("COMMIT TRANSACTION");
    for (auto _ : state) {
        // The runner gets a fresh copy of the script each iteration, so whatever it does to the
        // text does not carry into the next run.
        QString text = script;
        qint64 affected = 0;
        CountingExecutor executor;
        if (!EjecutarScriptOracle(text, affected, executor, QStringLiteral("Provider=OraOLEDB.Oracle.1;"))) {
            state.SkipWithError("the script failed");
            return;
        }
        benchmark::DoNotOptimize(affected);
    }
    // Items are the UPDATE statements; the BEGIN and COMMIT lines are not counted.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OracleScript)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_BuildDemo(benchmark::State& state)
{
    for (auto _ : state) {
        // Each iteration builds a whole database in its own temporary directory, which is removed
        // at the end of the scope, so the removal is timed too.
        QTemporaryDir dir;
        demo::DemoOptions options;
        options.customers = int(state.range(0));
        options.vouchers = options.customers * 20;
        options.baseDate = QDate(2026, 6, 30);
        demo::BuildDemoFiles(dir.path() + QStringLiteral("/DEMO.db"), options);
    }
}
BENCHMARK(BM_BuildDemo)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The application object exists before any benchmark runs, since several of them use Qt's SQL
    // classes.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
