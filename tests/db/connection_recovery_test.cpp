// Recovery from a lost connection on a real embedded database: the reconnect attempt, the
// dispatcher of the recordsets and of AsegurarConexion, and the statement path.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "reconnect_test_support.h"
#include "support/test_support.h"

using namespace db;
using namespace reconnect_testing;

namespace {

// The recordset dispatcher's question is compared whole, title and text, including the server name
// in brackets and every \r\n. Any change to the wording of the dialog makes
// FailedSilentAttemptBringsTheQuestionAndNoEndsTheProgram fail.
const QString kQuestionTitle = QStringLiteral("Conexión a la base de datos");
const QString kQuestionText = QStringLiteral(
    "SE PERDIÓ LA CONEXION CON EL SERVIDOR. (SRV-CENTRAL) \r\n\r\n"
    "¿Querés que intentemos reconectar (Sí) \r\no cerrar la aplicación (No)?");
// The statement path asks with its own text, which differs from kQuestionText.
// StatementAsksAfterFourFailedAttemptsAndNoEndsTheProgram compares it whole.
const QString kStatementQuestionText = QStringLiteral(
    "\r\n\r\n\r\nSe perdio la conexion con la base de datos empresa\r\n"
    " Servidor SRV-CENTRAL\r\n\r\nElija SI para reintentar conectarse\r\n"
    "Elija NO para cerrar la aplicacion\r\n\r\n\r\n");

// Each test gets a FileTarget and a ConnectionRecovery bound to it. The TerminatorScope turns the
// program's end into a thrown ProgramTerminated and keeps the exit codes in `codes`.
class Recovery : public ::testing::Test {
protected:
    // One millisecond between attempts keeps the retry cycles short. One test runs fourteen
    // attempts.
    void SetUp() override { recovery.SetPausaEntreIntentos(std::chrono::milliseconds(1)); }

    // The recordset path as the database object runs it: the dispatcher decides what follows a
    // failed open.
    bool OpenThroughDispatcher(ado::Recordset& rs, const QString& sql)
    {
        // Each kRestablecida repeats the open on the reopened connection. The loop ends only when
        // the open succeeds or the dispatcher gives another answer.
        for (;;) {
            if (rs.Open(sql, &target.Connection())) return true;
            // The counter is passed as an lvalue and the dispatcher changes it. It becomes 1 after
            // a failed silent attempt and goes back to 0 after a reconnect that follows the
            // question.
            switch (recovery.TratarPerdidaConexion(rs.LastError.Number, abrirRecordsetCounter,
                                                   QStringLiteral("AbrirRecordset"))) {
                case ConnectionRecovery::kRestablecida:
                    continue;
                case ConnectionRecovery::kAbandonar:
                    // In these tests this throws ProgramTerminated. If it returned, control would
                    // fall into default and the open would report failure.
                    TerminarPorConexionPerdida();
                // kNoEsPerdida and any other answer end the loop without a retry.
                default:
                    return false;
            }
        }
    }

    // The statement path of EjecutaConsultaSQL; `breakEachTime` loses the link before every run.
    bool RunStatement(const QString& sql, int* runs = nullptr, bool breakEachTime = false)
    {
        // The count lives outside the loop, so it adds up over every loss of one statement. It is
        // handed to ReintentarSentencia each time.
        int reintentos = 0;
        for (;;) {
            // Breaking the link before every run makes each reconnect meet a new loss. This shows
            // how many repeats the statement path allows.
            if (breakEachTime) target.BreakLink();
            if (runs) ++*runs;
            if (target.Connection().Execute(sql)) return true;
            // A statement is not reconnected or repeated when the error is not a lost link, such
            // as a duplicate key, or when it is a transaction statement.
            if (!IsRecoverableStatementLoss(target.Connection().Errors, sql)) return false;
            // ReintentarSentencia does the reconnect. When it returns false, the statement is
            // given up.
            if (!recovery.ReintentarSentencia(reintentos)) return false;
        }
    }

    FileTarget target;
    // This member is built from `target`, so it must stay declared after `target`: members are
    // initialised in declaration order.
    ConnectionRecovery recovery{target};
    TerminatorScope terminator;
    // The dispatcher raises and resets this value; the tests read it afterwards.
    int abrirRecordsetCounter = 0;  // the object's silent-retry counter of AbrirRecordset
};

// ---- ReintentaConectar ----

TEST_F(Recovery, ReintentaConectarReopensALinkLostBehindTheObjectsBack)
{
    // Without scripted answers the boxes are only recorded. The last check makes sure none was
    // shown.
    auto boxes = testing_support::ScriptBoxes();
    ASSERT_TRUE(target.OpenNow());
    // This is set to 90 only to show that the reconnect replaces it with 10.
    target.Connection().CommandTimeout = 90;
    // BreakLink drops the link under the connection object without closing it. The next Execute
    // therefore fails and returns nullptr.
    target.BreakLink();
    EXPECT_EQ(target.Connection().Execute(QStringLiteral("SELECT B FROM T")), nullptr);

    EXPECT_TRUE(recovery.ReintentaConectar());
    EXPECT_TRUE(target.openFlag);
    EXPECT_TRUE(target.Connection().Execute(QStringLiteral("SELECT B FROM T")));
    // The attempt opens a copy of the text with the short time-out; the object's text stays.
    EXPECT_EQ(target.Connection().ConnectionString, target.text + QStringLiteral(";Connect Timeout=5"));
    // Only the connection's own string gets the appended time-out; the target's stored text is
    // unchanged.
    EXPECT_EQ(target.ConnString(), target.text);
    EXPECT_EQ(target.Connection().ConnectionTimeout, 5);
    EXPECT_EQ(target.Connection().CommandTimeout, 10);
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(Recovery, ReintentaConectarKeepsAConnectTimeoutAlreadyGiven)
{
    // A connect time-out already in the text, even in lower case, stops a second one being
    // appended. The opened string equals the text, yet ConnectionTimeout still reads 5.
    target.text += QStringLiteral("connect timeout=7;");
    ASSERT_TRUE(target.OpenNow());
    EXPECT_TRUE(recovery.ReintentaConectar());
    EXPECT_EQ(target.Connection().ConnectionString, target.text);
    EXPECT_EQ(target.Connection().ConnectionTimeout, 5);
    EXPECT_EQ(target.Connection().CommandTimeout, 10);
}

TEST_F(Recovery, ReintentaConectarWithoutAnyTextReturnsFalseWithoutTrying)
{
    // With no text at all, ReintentaConectar returns false at once: the connection stays closed
    // and LastError stays 0.
    target.text.clear();
    // This call only makes sure the connection object exists so its state can be read.
    target.Connection();
    EXPECT_FALSE(recovery.ReintentaConectar());
    EXPECT_FALSE(target.openFlag);
    EXPECT_EQ(target.Connection().State(), ado::adStateClosed);
    EXPECT_EQ(target.Connection().LastError.Number, 0);
}

TEST_F(Recovery, ReintentaConectarFailsWhileTheServerIsDown)
{
    ASSERT_TRUE(target.OpenNow());
    // While the server is down the attempt fails and openFlag is cleared. After ServerUp the same
    // recovery object reconnects, so a failed attempt does not block later ones.
    target.ServerDown();
    EXPECT_FALSE(recovery.ReintentaConectar());
    EXPECT_FALSE(target.openFlag);
    target.ServerUp();
    EXPECT_TRUE(recovery.ReintentaConectar());
}

// ---- The dispatcher (recordsets) ----

TEST_F(Recovery, OtherErrorsAreNoLostConnection)
{
    auto boxes = testing_support::ScriptBoxes();
    ASSERT_TRUE(target.OpenNow());
    ado::Recordset rs;
    // A missing table is not a lost connection: there is no attempt, the counter stays 0 and no
    // box is shown.
    EXPECT_FALSE(OpenThroughDispatcher(rs, QStringLiteral("SELECT NADA FROM NINGUNA")));
    EXPECT_EQ(target.attempts, 0);
    EXPECT_EQ(abrirRecordsetCounter, 0);
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(Recovery, BrokenLinkIsReopenedSilentlyAndTheQueryRepeated)
{
    auto boxes = testing_support::ScriptBoxes();
    ASSERT_TRUE(target.OpenNow());
    target.BreakLink();
    ado::Recordset rs;
    // One silent reopen lets the repeated query read the row "uno". The counter stays 0 because
    // the silent attempt succeeded.
    ASSERT_TRUE(OpenThroughDispatcher(rs, QStringLiteral("SELECT B FROM T")));
    EXPECT_EQ(rs.Value(QStringLiteral("B")).toString(), QStringLiteral("uno"));
    EXPECT_EQ(target.attempts, 1);
    EXPECT_EQ(abrirRecordsetCounter, 0);
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(Recovery, FailedSilentAttemptBringsTheQuestionAndNoEndsTheProgram)
{
    auto boxes = testing_support::ScriptBoxes({vb::vbNo});
    ASSERT_TRUE(target.OpenNow());
    target.BreakLink();
    target.ServerDown();
    ado::Recordset rs;
    // The silent attempt fails, so the counter becomes 1 and the question follows. The No answer
    // gives kAbandonar, and TerminarPorConexionPerdida throws with the ConnectionLost code.
    EXPECT_THROW(OpenThroughDispatcher(rs, QStringLiteral("SELECT B FROM T")), platform::ProgramTerminated);
    EXPECT_EQ(terminator.codes, std::vector<int>{platform::ExitCode(platform::ExitStatus::ConnectionLost)});
    EXPECT_EQ(target.attempts, 1);
    EXPECT_EQ(abrirRecordsetCounter, 1);
    // One question, and nothing after the No.
    ASSERT_EQ(boxes->asked().size(), 1u);
    EXPECT_EQ(boxes->asked()[0].title, kQuestionTitle);
    EXPECT_EQ(boxes->asked()[0].prompt, kQuestionText);
    EXPECT_EQ(boxes->asked()[0].style, vb::vbYesNo + vb::vbCritical);
    // After the question has been answered it no longer counts as on the screen, so a later loss
    // may ask again.
    EXPECT_FALSE(recovery.PreguntaEnPantalla());
}

TEST_F(Recovery, ThirdLossWithoutAReconnectGoesStraightToTheQuestion)
{
    ASSERT_TRUE(target.OpenNow());
    target.BreakLink();
    // With two silent attempts already spent, the question comes before any attempt. Recorder
    // proves this by seeing 0 attempts when it is asked.
    int counter = 2;  // two silent attempts already spent by earlier failures
    int attemptsAtQuestion = -1;
    // The answer comes while the server is up again: the first attempt of the cycle succeeds.
    class Recorder : public platform::MessageBoxAnswerer {
    public:
        explicit Recorder(int& seen, const FileTarget& t) : seen_(seen), target_(t) {}
        int answer(const platform::MessageBoxRequest&) override
        {
            seen_ = target_.attempts;
            return vb::vbYes;
        }
        int& seen_;
        const FileTarget& target_;
    };
    platform::SetMessageBoxAnswerer(std::make_shared<Recorder>(attemptsAtQuestion, target));
    EXPECT_EQ(recovery.TratarPerdidaConexion(ado::kErrUnspecified, counter, QStringLiteral("AbrirRecordset")),
              ConnectionRecovery::kRestablecida);
    // Yes is answered while the server is up, so the first attempt succeeds: one attempt in all,
    // counter back to 0 and no reconnect window left open.
    EXPECT_EQ(attemptsAtQuestion, 0);
    EXPECT_EQ(target.attempts, 1);
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(target.Connection().Execute(QStringLiteral("SELECT B FROM T")));
    EXPECT_EQ(VisibleReconnectWindow(), nullptr);
    // This swaps out the Recorder, which holds references to this test's locals, before those
    // locals are destroyed.
    testing_support::ScriptBoxes();
}

TEST_F(Recovery, NoSecondQuestionWhileOneIsOnTheScreen)
{
    ASSERT_TRUE(target.OpenNow());
    target.ServerDown();
    // While the question is up another handler loses the connection too.
    class Nested : public platform::MessageBoxAnswerer {
    public:
        explicit Nested(ConnectionRecovery& r) : r_(r) {}
        int answer(const platform::MessageBoxRequest&) override
        {
            ++asked;
            int otherCounter = 2;
            // This nested loss arrives while the outer question is still up. It must get
            // kNoEsPerdida and no second box.
            nestedAnswer =
                r_.TratarPerdidaConexion(ado::kErrInvalidConnection, otherCounter, QStringLiteral("Otra"));
            return vb::vbNo;
        }
        ConnectionRecovery& r_;
        int asked = 0;
        long nestedAnswer = -1;
    };
    auto nested = std::make_shared<Nested>(recovery);
    platform::SetMessageBoxAnswerer(nested);
    int counter = 2;
    // The outer call returns kAbandonar on No and does not end the program itself; in
    // OpenThroughDispatcher that step belongs to the caller.
    EXPECT_EQ(
        recovery.TratarPerdidaConexion(ado::kErrObjectClosed, counter, QStringLiteral("AbrirRecordset")),
        ConnectionRecovery::kAbandonar);
    EXPECT_EQ(nested->asked, 1);
    EXPECT_EQ(nested->nestedAnswer, ConnectionRecovery::kNoEsPerdida);
    EXPECT_FALSE(recovery.PreguntaEnPantalla());
    // This clears the Nested answerer, which refers to this test's `recovery`.
    testing_support::ScriptBoxes();
}

// ---- AsegurarConexion ----

TEST_F(Recovery, AsegurarConexionOpensAClosedConnection)
{
    auto boxes = testing_support::ScriptBoxes();
    // On a connection never opened, AsegurarConexion opens it directly. `attempts` stays 0, so a
    // plain open is not counted as a reconnect attempt.
    EXPECT_TRUE(recovery.AsegurarConexion());
    EXPECT_TRUE(target.openFlag);
    EXPECT_EQ(target.Connection().State(), ado::adStateOpen);
    EXPECT_EQ(target.attempts, 0);
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(Recovery, AsegurarConexionYesThenCerrarSistemaEndsTheProgram)
{
    auto boxes = testing_support::ScriptBoxes({vb::vbYes});
    target.ServerDown();
    // Attempt 1 is the silent one; the reconnect window's attempts follow the question.
    target.onAttempt = [](int attempt) {
        if (attempt == 3) {
            frmReconectar* w = VisibleReconnectWindow();
            ASSERT_NE(w, nullptr);
            QTest::mouseClick(w->cmdCancelar, Qt::LeftButton);
        }
    };
    EXPECT_THROW(recovery.AsegurarConexion(), platform::ProgramTerminated);
    EXPECT_EQ(terminator.codes, std::vector<int>{platform::ExitCode(platform::ExitStatus::ConnectionLost)});
    // Cancelling ends the run at three attempts, with one question and no window left.
    EXPECT_EQ(target.attempts, 3);
    EXPECT_EQ(boxes->asked().size(), 1u);
    EXPECT_EQ(VisibleReconnectWindow(), nullptr);
}

TEST_F(Recovery, AsegurarConexionSucceedsWhenTheServerComesBackDuringTheCycles)
{
    auto boxes = testing_support::ScriptBoxes({vb::vbYes});
    target.ServerDown();
    target.onAttempt = [this](int attempt) {
        // The server comes back at the fourteenth attempt. AsegurarConexion then returns true with
        // openFlag set and no exit code.
        if (attempt == 14)  // in the reconnect window's second cycle
            target.ServerUp();
    };
    EXPECT_TRUE(recovery.AsegurarConexion());
    EXPECT_TRUE(target.openFlag);
    EXPECT_EQ(target.attempts, 14);
    EXPECT_TRUE(terminator.codes.empty());
    EXPECT_EQ(VisibleReconnectWindow(), nullptr);
}

// ---- The statement path ----

TEST_F(Recovery, StatementOnABrokenLinkIsRepeatedAfterASilentReconnect)
{
    auto boxes = testing_support::ScriptBoxes();
    ASSERT_TRUE(target.OpenNow());
    target.BreakLink();
    int runs = 0;
    // The first run fails, one silent reconnect follows, and the second run inserts. The later
    // count of 2 shows the insert took effect only once beside the table's one existing row.
    EXPECT_TRUE(RunStatement(QStringLiteral("INSERT INTO T (A, B) VALUES (2, 'dos')"), &runs));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(target.attempts, 1);
    auto rs = target.Connection().Execute(QStringLiteral("SELECT COUNT(*) AS N FROM T"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value(QStringLiteral("N")).toInt(), 2);
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(Recovery, StatementIsRepeatedAtMostTwiceAfterSuccessfulReconnects)
{
    auto boxes = testing_support::ScriptBoxes();
    ASSERT_TRUE(target.OpenNow());
    int runs = 0;
    // Three runs and three reconnects: the third reconnect still happens, but ReintentarSentencia
    // then returns false, so no fourth run follows.
    EXPECT_FALSE(RunStatement(QStringLiteral("INSERT INTO T (A, B) VALUES (2, 'dos')"), &runs, true));
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(target.attempts, 3);
    // The statement given up still shows its failure, though the reconnect reset the collection.
    ASSERT_GT(target.Connection().Errors.Count(), 0);
    EXPECT_EQ(target.Connection().Errors[0].NativeError, ado::kNativeLostLink);
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(Recovery, TransStatementsAreNeverRetried)
{
    auto boxes = testing_support::ScriptBoxes();
    ASSERT_TRUE(target.OpenNow());
    target.BreakLink();
    int runs = 0;
    // A statement holding a transaction fails on the broken link after one run and no reconnect
    // attempt, leaving the lost-link error in Errors.
    EXPECT_FALSE(RunStatement(
        QStringLiteral("BEGIN TRANSACTION INSERT INTO T (A, B) VALUES (2, 'dos') COMMIT TRANSACTION"),
        &runs));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(target.attempts, 0);
    ASSERT_GT(target.Connection().Errors.Count(), 0);
    EXPECT_EQ(target.Connection().Errors[0].NativeError, ado::kNativeLostLink);
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(Recovery, ConstraintViolationNeverStartsAReconnect)
{
    auto boxes = testing_support::ScriptBoxes();
    ASSERT_TRUE(target.OpenNow());
    int runs = 0;
    // A = 1 repeats the key of the row already in T. The duplicate-key error returns after one run
    // without touching the connection.
    EXPECT_FALSE(RunStatement(QStringLiteral("INSERT INTO T (A, B) VALUES (1, 'otra vez')"), &runs));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(target.attempts, 0);
    ASSERT_GT(target.Connection().Errors.Count(), 0);
    EXPECT_EQ(target.Connection().Errors[0].NativeError, ado::kNativeDuplicateKey);
    EXPECT_TRUE(boxes->asked().empty());
}

TEST_F(Recovery, StatementAsksAfterFourFailedAttemptsAndNoEndsTheProgram)
{
    ASSERT_TRUE(target.OpenNow());
    target.BreakLink();
    target.ServerDown();
    std::vector<int> attemptsAtQuestions;
    class Recorder : public platform::ScriptedAnswerer {
    public:
        Recorder(std::vector<int>& seen, const FileTarget& t)
            : ScriptedAnswerer{vb::vbYes, vb::vbNo}, seen_(seen), target_(t)
        {
        }
        int answer(const platform::MessageBoxRequest& r) override
        {
            // Recording `attempts` when each question comes shows how many reconnects came first.
            seen_.push_back(target_.attempts);
            return ScriptedAnswerer::answer(r);
        }
        std::vector<int>& seen_;
        const FileTarget& target_;
    };
    auto boxes = std::make_shared<Recorder>(attemptsAtQuestions, target);
    platform::SetMessageBoxAnswerer(boxes);
    EXPECT_THROW(RunStatement(QStringLiteral("UPDATE T SET B = 'x'")), platform::ProgramTerminated);
    // Four attempts before the first question; Yes buys one more, then the question again.
    EXPECT_EQ(attemptsAtQuestions, (std::vector<int>{4, 5}));
    ASSERT_EQ(boxes->asked().size(), 2u);
    EXPECT_EQ(boxes->asked()[0].title, QStringLiteral("AVISO AL OPERADOR"));
    EXPECT_EQ(boxes->asked()[0].prompt, kStatementQuestionText);
    // 20 is vbYesNo (4) plus vbCritical (16).
    EXPECT_EQ(boxes->asked()[0].style, 20);
    EXPECT_EQ(terminator.codes, std::vector<int>{platform::ExitCode(platform::ExitStatus::ConnectionLost)});
    EXPECT_EQ(VisibleReconnectWindow(), nullptr);  // this path shows no progress window
    // This drops the Recorder, which refers to this test's locals.
    testing_support::ScriptBoxes();
}

}  // namespace
