// Statement batches, their AUX_ERR rows and the audit row, on a real SQLite file.

#include <QDateTime>
#include <QRegularExpression>

#include "core/error_reporter.h"
#include "core/statement_batch.h"
#include "core_test_db.h"
#include "platform/runtime/app_info.h"
#include "platform/suite/info_equipo.h"

using namespace core;
using namespace db;
using namespace platform;

namespace {

using core_test::CoreDbTest;

// The tables for these tests are added to the CoreDbTest schema; statements run on its SQLite
// connection, and its boxes_ records every message box.
class StatementBatchTest : public CoreDbTest {
protected:
    // A child row whose parent is checked only at commit time, so that COMMIT itself fails.
    QString extraSchema() const override
    {
        // The deferred reference lets a child row with no parent pass its INSERT, so the error
        // only appears when the batch commits.
        return QStringLiteral(
            "CREATE TABLE T_PADRE (ID INTEGER PRIMARY KEY);"
            "CREATE TABLE T_HIJO (ID INTEGER PRIMARY KEY, PADRE INTEGER REFERENCES T_PADRE (ID) "
            "DEFERRABLE INITIALLY DEFERRED);"
            "CREATE TABLE T_DATOS (CODIGO VARCHAR(10) PRIMARY KEY, NOMBRE VARCHAR(50))");
    }

    // The defaults are sentinels: a field that still holds its default after a call was not
    // written by GActualizarDatoScript.
    struct Resultado {
        bool hayError = true;
        qint32 nativo = -1;
        QString lote = QStringLiteral("sin cambio");
        QString textoError = QStringLiteral("sin cambio");
    };
    Resultado correr(const QStringList& sentencias, bool ignorarDuplicados = false, bool mostrar = true)
    {
        Resultado r;
        // The fifth argument is always false in these tests.
        GActualizarDatoScript(sentencias, r.hayError, r.nativo, ignorarDuplicados, false, r.lote,
                              r.textoError, mostrar);
        return r;
    }
    // Rows and columns come back as text from rows(), with columns joined by '|'.
    QString datos() { return rows(QStringLiteral("SELECT CODIGO, NOMBRE FROM T_DATOS ORDER BY CODIGO")); }
};

TEST_F(StatementBatchTest, BlankStatementsRunNothing)
{
    // Null, blank-only or absent statements run nothing and leave every output at its sentinel,
    // including hayError.
    const Resultado r = correr({QString(), QStringLiteral("   "), QString()});
    EXPECT_FALSE(r.hayError);
    EXPECT_EQ(r.nativo, -1);
    EXPECT_EQ(r.lote, QStringLiteral("sin cambio"));
    EXPECT_EQ(r.textoError, QStringLiteral("sin cambio"));
    EXPECT_FALSE(correr({}).hayError);
}

TEST_F(StatementBatchTest, CommitsAndSkipsBlankStatements)
{
    const QString a = QStringLiteral("INSERT INTO T_DATOS (CODIGO, NOMBRE) VALUES ('A', 'uno')");
    const QString b = QStringLiteral("UPDATE T_DATOS SET NOMBRE = 'dos' WHERE CODIGO = 'A'");
    // The blank middle statement is skipped, and nativo becomes 0 once something runs without
    // error.
    const Resultado r = correr({a, QStringLiteral(" "), b});
    EXPECT_FALSE(r.hayError);
    EXPECT_EQ(r.nativo, 0);
    // The batch text is "BEGIN TRANSACTION " and three CRs, then each statement that ran followed
    // by one CR.
    EXPECT_EQ(r.lote, QStringLiteral("BEGIN TRANSACTION \r\r\r") + a + QStringLiteral("\r") + b +
                          QStringLiteral("\r"));
    EXPECT_EQ(r.textoError, QStringLiteral("sin cambio"));
    EXPECT_EQ(datos().toStdString(), std::string("A|dos"));
    EXPECT_ROWS((QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")), QStringLiteral("0"));
    EXPECT_TRUE(boxes_->asked().empty());
}

// A duplicate key rolls back the whole batch, including the earlier valid insert, shows one
// critical box and writes one AUX_ERR row describing the failure.
TEST_F(StatementBatchTest, FailingStatementRollsBackWritesAuxErrAndTellsTheUser)
{
    exec(QStringLiteral("INSERT INTO T_DATOS (CODIGO, NOMBRE) VALUES ('X', 'previo')"));
    gUsuarioLogeado = QStringLiteral("ANA");
    const QStringList sentencias = {
        QStringLiteral("INSERT INTO T_DATOS (CODIGO, NOMBRE) VALUES ('B', 'nuevo')"),
        QStringLiteral("INSERT INTO T_DATOS (CODIGO, NOMBRE) VALUES ('X', 'repetido')")};
    const Resultado r = correr(sentencias);
    EXPECT_TRUE(r.hayError);
    // A duplicate key is reported as 2627 on this SQLite connection.
    EXPECT_EQ(r.nativo, 2627);
    EXPECT_TRUE(r.textoError.startsWith(QStringLiteral("2627 : "))) << r.textoError.toStdString();
    EXPECT_TRUE(r.textoError.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(datos().toStdString(), std::string("X|previo"));  // the first insert went back too

    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(boxes_->asked().front().title, QStringLiteral("Aviso al Operador!"));
    EXPECT_EQ(boxes_->asked().front().style, vb::vbCritical);
    EXPECT_EQ(boxes_->asked().front().prompt, r.textoError);

    // The AUX_ERR row holds the executable name, the number, the error text shown, the batch text,
    // the machine name and the logged user.
    EXPECT_ROWS((QStringLiteral("SELECT Proceso, Error, Descripcion, sql, PC, Usuario FROM AUX_ERR")),
                platform::ExeName() + QStringLiteral("|2627|") + r.textoError + QStringLiteral("|") + r.lote +
                    QStringLiteral("|") + gInfoEquipo->NombreMaquina() + QStringLiteral("|ANA"));
    // The workstation's clock as "dd/mm/yy hh:mm": day, month, two-digit year, hours, minutes.
    const QString fecha = rows(QStringLiteral("SELECT fecha FROM AUX_ERR"));
    const QDateTime now = QDateTime::currentDateTime();
    const QString form = QStringLiteral("dd/MM/yy HH:mm");
    // The date is the clock at the moment of the error, so the previous minute is accepted too in
    // case a minute boundary falls inside the test.
    EXPECT_TRUE(fecha == now.toString(form) || fecha == now.addSecs(-60).toString(form))
        << fecha.toStdString();
}

// With ignorarDuplicados the batch still fails and rolls back, but no box is shown and the text is
// the server's description without the "2627 : " prefix.
TEST_F(StatementBatchTest, IgnoredDuplicateKeyStillRollsBackButShowsNothing)
{
    exec(QStringLiteral("INSERT INTO T_DATOS (CODIGO, NOMBRE) VALUES ('X', 'previo')"));
    const Resultado r =
        correr({QStringLiteral("INSERT INTO T_DATOS (CODIGO, NOMBRE) VALUES ('X', 'repetido')"),
                QStringLiteral("INSERT INTO T_DATOS (CODIGO, NOMBRE) VALUES ('C', 'tres')")},
               true);
    EXPECT_TRUE(r.hayError);
    EXPECT_EQ(r.nativo, 2627);
    EXPECT_FALSE(r.textoError.isEmpty());
    EXPECT_FALSE(r.textoError.startsWith(QStringLiteral("2627 : ")));  // the server's description alone
    EXPECT_TRUE(boxes_->asked().empty());
    EXPECT_EQ(datos().toStdString(), std::string("X|previo"));
    // The AUX_ERR row keeps the number but leaves Descripcion empty.
    EXPECT_ROWS((QStringLiteral("SELECT Error, Descripcion FROM AUX_ERR")), QStringLiteral("2627|"));
}

// Running continues after a failure; every failing statement but the last of several adds a CR LF
// line to textoError, and a single failure is listed.
TEST_F(StatementBatchTest, ErrorLinesListAllButTheLastOfSeveral)
{
    const QString bueno = QStringLiteral("INSERT INTO T_DATOS (CODIGO, NOMBRE) VALUES ('D', 'cuatro')");
    const QString falla1 = QStringLiteral("INSERT INTO NO_EXISTE_UNO VALUES (1)");
    const QString falla2 = QStringLiteral("UPDATE NO_EXISTE_DOS SET A = 1");
    const QString falla3 = QStringLiteral("DELETE FROM NO_EXISTE_TRES");
    struct Case {
        QStringList sentencias;
        int lineas;
        QStringList listadas, omitidas;
    };
    // Traced: {falla1, bueno} lists UNO; {falla1, bueno, falla2} lists only UNO; {falla1, falla2,
    // bueno, falla3} lists UNO and DOS but not TRES.
    const Case cases[] = {
        {{falla1, bueno}, 1, {QStringLiteral("NO_EXISTE_UNO")}, {}},
        {{falla1, bueno, falla2}, 1, {QStringLiteral("NO_EXISTE_UNO")}, {QStringLiteral("NO_EXISTE_DOS")}},
        {{falla1, falla2, bueno, falla3},
         2,
         {QStringLiteral("NO_EXISTE_UNO"), QStringLiteral("NO_EXISTE_DOS")},
         {QStringLiteral("NO_EXISTE_TRES")}},
    };
    for (const Case& c : cases) {
        // AUX_ERR is emptied for each case, so the count shows one row per failed batch.
        exec(QStringLiteral("DELETE FROM AUX_ERR"));
        const Resultado r = correr(c.sentencias, false, false);
        EXPECT_TRUE(r.hayError);
        EXPECT_EQ(r.textoError.count(QStringLiteral("\r\n")), c.lineas) << r.textoError.toStdString();
        for (const QString& t : c.listadas)
            EXPECT_TRUE(r.textoError.contains(t, Qt::CaseInsensitive)) << t.toStdString();
        for (const QString& t : c.omitidas)
            EXPECT_FALSE(r.textoError.contains(t, Qt::CaseInsensitive)) << t.toStdString();
        EXPECT_TRUE(boxes_->asked().empty());  // show message off
        // Even the valid insert in each batch is rolled back.
        EXPECT_EQ(datos().toStdString(), std::string());
        EXPECT_ROWS((QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")), QStringLiteral("1"));
    }
}

// The child row's missing parent makes COMMIT fail; the first box is answered Retry, the commit
// fails again, and the second box gets Abort or Ignore.
TEST_F(StatementBatchTest, FailedCommitRollsBackOnAbortAndOnIgnore)
{
    exec(QStringLiteral("INSERT INTO T_PADRE (ID) VALUES (1)"));
    for (int respuesta : {vb::vbAbort, vb::vbIgnore}) {
        boxes_->clear();
        boxes_->push(vb::vbRetry);  // the same commit fails again
        boxes_->push(respuesta);
        const Resultado r =
            correr({QStringLiteral("INSERT INTO T_DATOS (CODIGO, NOMBRE) VALUES ('E', 'cinco')"),
                    QStringLiteral("INSERT INTO T_HIJO (ID, PADRE) VALUES (1, 99)")});
        EXPECT_FALSE(r.hayError);
        ASSERT_EQ(boxes_->asked().size(), 2u);
        // The failed commit is reported through the common reporter, with GActualizarDatoScript as
        // the routine.
        EXPECT_TRUE(boxes_->asked().back().title.endsWith(
            QStringLiteral("- GActualizarDatoScript Aviso al operador!!! - 2 ")));
        // Nothing of the batch stays, and the connection is out of the transaction.
        EXPECT_EQ(datos().toStdString(), std::string());
        EXPECT_ROWS((QStringLiteral("SELECT COUNT(*) FROM T_HIJO")), QStringLiteral("0"));
        // A new parent ID per loop pass, 13 or 15 here, avoids a duplicate key, and the insert
        // plus a fresh BeginTrans show that no transaction was left open.
        exec(QStringLiteral("INSERT INTO T_PADRE (ID) VALUES (") + QString::number(respuesta + 10) +
             QStringLiteral(")"));
        EXPECT_TRUE(gDB->Cnn().BeginTrans());
        EXPECT_TRUE(gDB->Cnn().RollbackTrans());
    }
}

// A guard that goes out of scope without Commit rolls its transaction back; after Commit it is
// inactive and the data stays.
TEST_F(StatementBatchTest, GuardRollsBackUnlessCommitted)
{
    {
        TransactionGuard guard(gDB->Cnn());
        ASSERT_TRUE(guard.active());
        exec(QStringLiteral("INSERT INTO T_DATOS (CODIGO, NOMBRE) VALUES ('F', 'seis')"));
    }
    EXPECT_EQ(datos().toStdString(), std::string());
    {
        TransactionGuard guard(gDB->Cnn());
        exec(QStringLiteral("INSERT INTO T_DATOS (CODIGO, NOMBRE) VALUES ('G', 'siete')"));
        EXPECT_TRUE(guard.Commit());
        EXPECT_FALSE(guard.active());
    }
    EXPECT_EQ(datos().toStdString(), std::string("G|siete"));
}

// The user name carries a quote to show that it is stored intact.
TEST_F(StatementBatchTest, AuditRow)
{
    gUsuarioLogeado = QStringLiteral("O'Neil");
    gParametroAdicional = QStringLiteral("1");
    QString complemento;
    AuditarAccion(QStringLiteral("FC"), QString(), complemento, true, false, false,
                  QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
    // An empty complement comes back as "0", and "0" is what the row stores.
    EXPECT_EQ(complemento, QStringLiteral("0"));
    // TC is padded to four characters with leading blanks, and Proceso is the executable name, a
    // blank and gParametroAdicional.
    EXPECT_ROWS(
        (QStringLiteral("SELECT TC, IdComprobante, IdComplemento, Tipo_accion, Usuario, PC, SYSTEMUSER, "
                        "Proceso, ProcesoLote, Cuenta FROM MV_CPTEACCIONES")),
        QStringLiteral("  FC||0|A|O'Neil|") + gInfoEquipo->NombreMaquina() +
            QStringLiteral("|Intento de inicio de sesion fallido|") + platform::ExeName() +
            QStringLiteral(" 1||"));
    // The server's date and time, stored as the embedded engine keeps dates.
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d[ T]\\d\\d:\\d\\d:\\d\\d"));
    // FECHAHORA comes from the server and is stored in ISO form.
    const QString fechaHora = rows(QStringLiteral("SELECT FECHAHORA FROM MV_CPTEACCIONES"));
    EXPECT_TRUE(iso.match(fechaHora).hasMatch()) << fechaHora.toStdString();

    QString otro = QStringLiteral("7");
    // With the third flag and the last argument true the action is "ER", and the account loses its
    // outer blanks.
    AuditarAccion(QStringLiteral("RC"), QStringLiteral("0001"), otro, false, false, true, QStringLiteral("x"),
                  QStringLiteral(" 1120101 "), true);
    EXPECT_ROWS(
        (QStringLiteral("SELECT IdComplemento, Tipo_accion, Cuenta FROM MV_CPTEACCIONES WHERE TC = '  RC'")),
        QStringLiteral("7|ER|1120101"));
    QString baja = QStringLiteral("0");
    // The same flags with the last argument false give "B".
    AuditarAccion(QStringLiteral("RC"), QStringLiteral("0002"), baja, false, false, true, QStringLiteral("x"),
                  QString(), false);
    EXPECT_ROWS((QStringLiteral("SELECT Tipo_accion FROM MV_CPTEACCIONES WHERE IdComprobante = '0002'")),
                QStringLiteral("B"));
    // The audit calls leave gCamposSQL empty.
    EXPECT_TRUE(gCamposSQL.empty());
}

}  // namespace
