// The database object on the embedded engine when its connection is lost behind its back: the
// recordsets and statements reconnect by themselves, ask when that fails, and end the program
// when the user gives up.

#include <gtest/gtest.h>

#include <QFile>

#include "db_test_support.h"
#include "reconnect_test_support.h"
#include "support/test_support.h"

using namespace db;

using reconnect_testing::TerminatorScope;

namespace {

// Fixture over the shared object. Each test closes its link and, where needed, takes its file
// away, then checks what the next call does.
class DbReconexion : public ::testing::Test {
protected:
    // Closes the Qt database under gDB without telling it, so the next recordset or statement has
    // to find the loss itself.
    void BreakLink() { gDB->Cnn().database().close(); }
    void ServerDown()
    {
        // Renaming the file makes every reopen fail, which puts the object on its path of asking
        // the user.
        ASSERT_TRUE(QFile::rename(shared.data().file(), shared.data().file() + QStringLiteral(".off")));
    }

    // Constructed with true, the same argument the lookup cases pass as their administrator flag.
    db_test::SharedDb shared{true};
    // Collects the exit codes that are asked for, which the tests compare against the expected
    // one.
    TerminatorScope terminator;
};

TEST_F(DbReconexion, AbrirRecordsetReopensSilentlyAndRepeatsTheQuery)
{
    auto boxes = testing_support::ScriptBoxes();
    BreakLink();
    ado::Recordset rs;
    // The first attempt finds the link closed. The object reopens without a box and repeats the
    // query, so the row is read.
    gDB->AbrirRecordset(QStringLiteral("SELECT Nombre FROM MA_CUENTAS WHERE Codigo = '001'"), rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Value(QStringLiteral("Nombre")).toString(), QStringLiteral("Perez"));
    EXPECT_TRUE(gDB->gOpenFlag);
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(DbReconexion, AbrirRecordsetAsksWhenTheServerIsGoneAndNoEndsTheProgram)
{
    // The single box is answered No, which ends the program. Here that shows up as a
    // ProgramTerminated exception plus the ConnectionLost code in terminator.
    auto boxes = testing_support::ScriptBoxes({vb::vbNo});
    BreakLink();
    ServerDown();
    ado::Recordset rs;
    EXPECT_THROW(gDB->AbrirRecordset(QStringLiteral("SELECT Nombre FROM MA_CUENTAS"), rs),
                 platform::ProgramTerminated);
    ASSERT_EQ(boxes->asked().size(), 1u);
    EXPECT_EQ(boxes->asked()[0].title, QStringLiteral("Conexión a la base de datos"));
    EXPECT_EQ(terminator.codes, std::vector<int>{platform::ExitCode(platform::ExitStatus::ConnectionLost)});
}

// A lookup that wants no error box still gets its connection back and its answer.
TEST_F(DbReconexion, DatosTablaIgnoringErrorsStillReconnects)
{
    auto boxes = testing_support::ScriptBoxes();
    BreakLink();
    // The trailing true, true arguments ask for no error box, yet the lookup reconnects and still
    // returns "Perez".
    EXPECT_EQ(gDB->DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("001"), QStringLiteral("Nombre"),
                              QStringLiteral("Codigo"), 8, QString(), true, true)
                  .toString(),
              QStringLiteral("Perez"));
    EXPECT_TRUE(boxes->asked().empty());
    // A bad statement gives the empty text without a box.
    EXPECT_EQ(gDB->DatosTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("001"), QStringLiteral("Nombre"),
                              QStringLiteral("Codigo"), 8, QString(), true, true)
                  .toString(),
              QString());
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(DbReconexion, EjecutaConsultaSQLIsRepeatedAfterASilentReconnect)
{
    auto boxes = testing_support::ScriptBoxes();
    BreakLink();
    qint64 affected = 0;
    // A plain update is repeated after the silent reconnect. The affected count of 1 and the new
    // name come from that repeated run.
    gDB->EjecutaConsultaSQL(QStringLiteral("UPDATE MA_CUENTAS SET Nombre = 'Gomez' WHERE Codigo = '001'"),
                            &affected);
    EXPECT_EQ(gDB->Cnn().Errors.Count(), 0);
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(db_test::NombreCuenta(QStringLiteral("001")), QStringLiteral("Gomez"));
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(DbReconexion, TransactionBatchIsNeverRepeated)
{
    auto boxes = testing_support::ScriptBoxes();
    BreakLink();
    // A text that begins a transaction is not run again after the reconnect. So the lost-link
    // error stays first in the collection and row 001 keeps its old name.
    gDB->EjecutaConsultaSQL(
        QStringLiteral("BEGIN TRANSACTION UPDATE MA_CUENTAS SET Nombre = 'Gomez' WHERE Codigo = '001' "
                       "COMMIT TRANSACTION"));
    ASSERT_GT(gDB->Cnn().Errors.Count(), 0);
    EXPECT_EQ(gDB->Cnn().Errors[0].NativeError, ado::kNativeLostLink);
    EXPECT_EQ(db_test::NombreCuenta(QStringLiteral("001")), QStringLiteral("Perez"));
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(DbReconexion, EjecutaConsultaSQLAsksAfterFourFailedAttemptsAndNoEndsTheProgram)
{
    // Unlike the recordset path, the box here has the title "AVISO AL OPERADOR"; the No answer
    // leads to the same exit code.
    auto boxes = testing_support::ScriptBoxes({vb::vbNo});
    BreakLink();
    ServerDown();
    EXPECT_THROW(gDB->EjecutaConsultaSQL(QStringLiteral("UPDATE MA_CUENTAS SET Nombre = 'x'")),
                 platform::ProgramTerminated);
    ASSERT_EQ(boxes->asked().size(), 1u);
    EXPECT_EQ(boxes->asked()[0].title, QStringLiteral("AVISO AL OPERADOR"));
    EXPECT_EQ(terminator.codes, std::vector<int>{platform::ExitCode(platform::ExitStatus::ConnectionLost)});
}

}  // namespace
