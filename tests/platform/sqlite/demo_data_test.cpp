// The demo data: the same options give the same files; the data holds every kind of customer
// the programs treat differently; balances agree between the ledger and the vouchers; users,
// templates and thresholds are those the demo session relies on.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include "demo_data.h"
#include "demo_schema.h"
#include "platform/suite/utilidades_suite.h"

using namespace platform;

namespace {

// Keeps the build quick with 60 customers and 900 vouchers. The base date of 30 June 2025 is the
// "today" that the queries below compare against.
demo::DemoOptions SmallDemo()
{
    demo::DemoOptions options;
    options.customers = 60;
    options.vouchers = 900;
    options.baseDate = QDate(2025, 6, 30);
    return options;
}

// Returns an empty array when the file cannot be opened, so a missing file shows up as empty
// bytes.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the demo files once for the whole suite in a temporary folder and gives each test its own
// connection to the main file. Every test on this fixture only runs SELECTs, so they can share one
// build.
class DemoDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder is static and heap-held so that it outlives every test; TearDownTestSuite
        // deletes it together with its files.
        dir_ = new QTemporaryDir;
        file_ = dir_->filePath(QStringLiteral("DEMO.db"));
        QString error;
        // The build reports its reason through error, which is printed if it fails.
        ASSERT_TRUE(demo::BuildDemoFiles(file_, SmallDemo(), &error)) << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override
    {
        // Qt keeps connections by name, and a fresh UUID per test keeps them apart.
        name_ = QUuid::createUuid().toString();
        db_ = demo::OpenSqliteFile(file_, name_);
        ASSERT_TRUE(db_.isOpen());
    }
    void TearDown() override
    {
        // The handle is released before removeDatabase, which would otherwise find the connection
        // still in use.
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    QVariant Scalar(const QString& sql)
    {
        QSqlQuery q(db_);
        // A failed or empty query records a failure and returns an invalid QVariant, which Count
        // turns into 0.
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0);
    }
    // Reads the first column of the first row as an int.
    int Count(const QString& sql) { return Scalar(sql).toInt(); }

    static QTemporaryDir* dir_;
    static QString file_;
    QString name_;
    QSqlDatabase db_;
};

QTemporaryDir* DemoDataTest::dir_ = nullptr;
QString DemoDataTest::file_;

TEST(DemoBuild, SameOptionsGiveIdenticalFiles)
{
    QTemporaryDir a;
    QTemporaryDir b;
    QString error;
    ASSERT_TRUE(demo::BuildDemoFiles(a.filePath(QStringLiteral("DEMO.db")), SmallDemo(), &error))
        << error.toStdString();
    ASSERT_TRUE(demo::BuildDemoFiles(b.filePath(QStringLiteral("DEMO.db")), SmallDemo(), &error))
        << error.toStdString();
    // The main file and the second file written beside it must both be nonempty and byte-identical
    // across the two builds. The build may therefore not depend on the clock or on random values.
    for (const QString& name : {QStringLiteral("DEMO.db"), QStringLiteral("JGP_CPTCHQFTSMH.db")}) {
        const QByteArray first = FileBytes(a.filePath(name));
        ASSERT_FALSE(first.isEmpty()) << name.toStdString();
        EXPECT_TRUE(first == FileBytes(b.filePath(name))) << name.toStdString();
    }
    // Building again over existing files replaces them.
    ASSERT_TRUE(demo::BuildDemoFiles(a.filePath(QStringLiteral("DEMO.db")), SmallDemo(), &error))
        << error.toStdString();
    EXPECT_TRUE(FileBytes(a.filePath(QStringLiteral("DEMO.db"))) ==
                FileBytes(b.filePath(QStringLiteral("DEMO.db"))));
}

TEST(DemoBuild, UnwritableFolderFailsAndLeavesNoFiles)
{
    QTemporaryDir dir;
    // The missing subfolder is never created, so the build cannot write. It must report a reason
    // and leave neither file behind.
    const QString file = dir.filePath(QStringLiteral("missing/DEMO.db"));
    QString error;
    EXPECT_FALSE(demo::BuildDemoFiles(file, SmallDemo(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/JGP_CPTCHQFTSMH.db"))));
}

TEST_F(DemoDataTest, HasTheRequestedSize)
{
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VT_CLIENTES")), 60);
    // The options' vouchers, the voucher print data's work order, order note and delivery note,
    // and the voucher report's twenty of each of its four kinds.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM MV_CPTE")), 983);
}

// Every kind of customer that the list, the letter and the message treat differently.
TEST_F(DemoDataTest, HoldsEveryKindOfCustomer)
{
    // Each query must find at least one row, so dropping any kind from the demo data breaks this
    // test.
    const struct {
        const char* what;
        const char* sql;
    } kinds[] = {
        {"inactive", "SELECT COUNT(*) FROM VT_CLIENTES WHERE Dada_de_Baja = 1"},
        {"without e-mail", "SELECT COUNT(*) FROM VT_CLIENTES WHERE ifnull(MAIL, '') = ''"},
        {"with e-mail", "SELECT COUNT(*) FROM VT_CLIENTES WHERE MAIL <> ''"},
        {"with a WhatsApp number", "SELECT COUNT(*) FROM VT_CLIENTES WHERE fax <> ''"},
        {"letter contact",
         "SELECT COUNT(*) FROM ma_contactos WHERE mailPGCB = 1 AND CuentaRel <> '' AND email <> ''"},
        {"letter contact without address",
         "SELECT COUNT(*) FROM ma_contactos WHERE mailPGCB = 1 AND email = ''"},
        {"linked contact", "SELECT COUNT(*) FROM ma_contactos_cuentas"},
        {"no contact",
         "SELECT COUNT(*) FROM VT_CLIENTES c WHERE NOT EXISTS (SELECT 1 FROM vt_ma_cuentas_contactos k "
         "WHERE k.cuenta = c.CODIGO)"},
        {"pending balance",
         "SELECT COUNT(*) FROM VT_CLIENTES c INNER JOIN ve_saldoscta s ON c.CODIGO = s.cuenta"},
        {"no balance",
         "SELECT COUNT(*) FROM VT_CLIENTES c WHERE NOT EXISTS (SELECT 1 FROM ve_saldoscta s "
         "WHERE s.cuenta = c.CODIGO)"},
        {"inactive with balance",
         "SELECT COUNT(*) FROM VT_CLIENTES c INNER JOIN ve_saldoscta s ON c.CODIGO = s.cuenta "
         "WHERE c.Dada_de_Baja = 1"},
        {"partly paid voucher", "SELECT COUNT(*) FROM ve_cptes_impagos WHERE SALDO < IMPORTE"},
        {"unapplied credit", "SELECT COUNT(*) FROM VE_CPTES_CREDITOS_PENDIENTES_SINREMITOS"},
        {"cheque due after today",
         "SELECT COUNT(*) FROM V_ChequesRecibidos WHERE Vencimiento > '2025-06-30'"},
        {"pending delivery note", "SELECT COUNT(*) FROM V_REMITOSPENDIENTES2"},
        {"last message sent", "SELECT COUNT(*) FROM v_ma_emailmov WHERE tc = '' AND status = 'ok'"},
        {"second business unit", "SELECT COUNT(*) FROM MA_CUENTAS_AUTOCPTES WHERE UNegocio = '   2'"},
        {"supplier balance", "SELECT COUNT(*) FROM CO_CPTES_SALDOS_UNEG WHERE SALDO <> 0"},
    };
    // A query that fails also counts as 0 and so fails here.
    for (const auto& k : kinds) EXPECT_GT(Count(QString::fromLatin1(k.sql)), 0) << k.what;
}

// Unpaid vouchers of every age band of the templates: up to 30, 30 to 60, beyond 60 days.
TEST_F(DemoDataTest, UnpaidVouchersFallInEveryAgeBand)
{
    const QString base = QStringLiteral("'2025-06-30'");
    // julianday differences give days back from the base date. Below 30, 30 to 60 with both ends
    // included, and above 60 together cover every age.
    EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM ve_cptes_impagos WHERE julianday(") + base +
                    QStringLiteral(") - julianday(fecha) < 30")),
              0);
    EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM ve_cptes_impagos WHERE julianday(") + base +
                    QStringLiteral(") - julianday(fecha) BETWEEN 30 AND 60")),
              0);
    EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM ve_cptes_impagos WHERE julianday(") + base +
                    QStringLiteral(") - julianday(fecha) > 60")),
              0);
    // Stored dates are ISO text, so comparing strings orders them. No voucher may lie after the
    // base date.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM MV_CPTE WHERE FECHA > '2025-06-30 00:00:00'")), 0);
}

// The ledger balance of each customer equals what its vouchers still owe less its unapplied
// credits; ledger debits and credits of each voucher balance.
TEST_F(DemoDataTest, LedgerAndVoucherBalancesAgree)
{
    // Counts customers whose ledger balance differs from unpaid vouchers minus pending credits by
    // more than 0.005, which absorbs floating rounding in the sums.
    EXPECT_EQ(Count(QStringLiteral(
                  "SELECT COUNT(*) FROM ve_saldoscta s INNER JOIN VT_CLIENTES c ON c.CODIGO = s.cuenta WHERE "
                  "abs(s.saldo - "
                  "(ifnull((SELECT SUM(SALDO) FROM ve_cptes_impagos i WHERE i.cuenta = s.cuenta), 0) - "
                  "ifnull((SELECT SUM(SALDO) FROM VE_CPTES_CREDITOS_PENDIENTES_SINREMITOS p WHERE p.CUENTA = "
                  "s.cuenta), 0)))"
                  " > 0.005")),
              0);
    // Groups the non-opening ledger lines by entry number, signs debits plus and credits minus,
    // and counts entries that do not net to zero within 0.005.
    EXPECT_EQ(
        Count(QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE ES_SALDO_APERTURA = 0 "
            "GROUP BY [NUMERO ASIENTO] HAVING abs(SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE "
            "ELSE -IMPORTE END)) > 0.005)")),
        0);
    // No voucher balance may be negative.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VE_CPTES_SALDOS_UNEG WHERE SALDO < 0")), 0);
}

TEST_F(DemoDataTest, UsersLogInAsTheDemoSessionExpects)
{
    QSqlQuery q(db_);
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT PassWord, Administrador FROM TA_USUARIOS WHERE NOMBRE = 'admin' AND "
                              "(SISTEMA = 'qv215tz' OR SISTEMA = 'ZELT')")));
    ASSERT_TRUE(q.next());
    // The stored password is the output of gUtilidades->TransformarClave, never the plain text.
    EXPECT_EQ(q.value(0).toString(), gUtilidades->TransformarClave(QStringLiteral("admin")));
    EXPECT_NE(q.value(0).toString(), QStringLiteral("admin"));
    EXPECT_EQ(q.value(1).toInt(), 1);
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT PassWord, Administrador, IdVendedor FROM TA_USUARIOS WHERE NOMBRE = 'VENTAS'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), gUtilidades->TransformarClave(QStringLiteral("ventas")));
    EXPECT_EQ(q.value(1).toInt(), 0);
    // The seller code is right-aligned to four characters.
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("   1"));
    // The user name carries a trailing blank, so the match relies on text comparison ignoring
    // trailing blanks. The user must have exactly one task whose process names saldos_clientes.
    EXPECT_EQ(Count(QStringLiteral(
                  "SELECT COUNT(*) FROM TA_TAREAS INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave "
                  "WHERE (TA_TAREAS.USUARIO = 'VENTAS ') AND (TA_MENU.Proceso LIKE '%saldos_clientes%')")),
              1);
}

TEST_F(DemoDataTest, TemplatesAndThresholds)
{
    // The 30 and 60 day limits are the band edges checked in UnpaidVouchersFallInEveryAgeBand.
    const struct {
        const char* key;
        const char* valor;
    } values[] = {{"EMAIL_DiaHasta1", "30"},
                  {"EMAIL_DiaHasta2", "60"},
                  {"EMAIL_SoloMensaje", "NO"},
                  {"eMail_formatoadjunto", "PDF"}};
    for (const auto& v : values)
        EXPECT_EQ(Scalar(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '") +
                         QString::fromLatin1(v.key) + QStringLiteral("'"))
                      .toString(),
                  QString::fromLatin1(v.valor))
            << v.key;
    for (int n = 1; n <= 3; ++n) {
        const QString key = QStringLiteral("EMAIL_MENSAJE") + QString::number(n);
        // Each of the three message templates must carry the <DETALLE> placeholder.
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = '") + key +
                           QStringLiteral("'"))
                        .toString()
                        .contains(QStringLiteral("<DETALLE>")))
            << key.toStdString();
    }
    // Keys are stored upper-case and trimmed, and the mixed-case lookups above still find them.
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE <> upper(trim(CLAVE))")), 0);
    // The key ends in a business-unit code padded to four characters.
    EXPECT_FALSE(
        Scalar(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'FormaDePago_UN_   1'"))
            .toString()
            .isEmpty());
}

TEST_F(DemoDataTest, StatisticsDatabaseBesideTheMainFile)
{
    // Uses its own connection name, separate from the fixture's connection to the main file.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase stats = demo::OpenSqliteFile(demo::StatisticsFileBeside(file_), name);
        QSqlQuery q(stats);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut' AND GRUPO = 'BaseDeDatos'")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("0"));
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FTP_CODIGOCTA'")));
        EXPECT_TRUE(q.next());
        // The database and query objects go out of scope before removeDatabase runs.
        stats.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace
