// SIGTERM and SIGINT sent to the running program end it in order: an open session closes as when
// its window is closed (exit 0, the access row gets its exit time), an unattended run stops at its
// next customer (exit 1), and neither leaves its lock file or its private temporary folder. The
// suite's voucher report and FTP programs end in order the same way. A run killed outright leaves
// its private folder to the next start, which removes it.

#include <gtest/gtest.h>

#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include "demo_data.h"
#include "demo_schema.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/runtime/terminator.h"
#include "support/demo_db_test.h"
#include "support/programa_desatendido.h"

namespace {

class FinPorSenalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One small demo company for the whole suite; each test works on a copy.
        plantilla_ = new testing_support::DemoTemplate(testing_support::SmallDemoOptions(20, 200));
    }
    static void TearDownTestSuite()
    {
        delete plantilla_;
        plantilla_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(plantilla_->ok) << plantilla_->error.toStdString();
        testing_support::PrepararCarpeta(plantilla_->dir, dir_, QStringLiteral(SALDOS_CLIENTES_EXE));
        QDir().mkpath(temporal());
    }
    void TearDown() override
    {
        if (proceso_.state() != QProcess::NotRunning) {
            proceso_.kill();
            proceso_.waitForFinished(5000);
        }
    }

    QString base() const { return dir_.filePath(QStringLiteral("DEMO.db")); }
    QString temporal() const { return dir_.filePath(QStringLiteral("tmp")); }
    QString bloqueo() const { return dir_.filePath(QStringLiteral("copia.pid")); }
    // What the run left in the temporary folder (its private folder is "saldos_clientes-XXXXXX").
    QStringList carpetasPrivadas() const
    {
        return QDir(temporal()).entryList({QStringLiteral("saldos_clientes-*")}, QDir::Dirs);
    }
    QString consulta(const QString& sql) const
    {
        QString valor;
        {
            QString error;
            QSqlDatabase db = demo::OpenSqliteFile(base(), QStringLiteral("senal_test"), &error);
            QSqlQuery q(db);
            if (q.exec(sql) && q.next()) valor = q.value(0).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("senal_test"));
        return valor;
    }

    // Whether the program catches the signal (its handlers are installed, or not yet put back).
    bool capturaSenal(int numero) const
    {
        QFile estado(QStringLiteral("/proc/%1/status").arg(proceso_.processId()));
        if (!estado.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& linea : estado.readAll().split('\n'))
            if (linea.startsWith("SigCgt:"))
                return (linea.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (numero - 1))) != 0;
        return false;
    }
    // The open access row of the program's session (its exit time empty) and whether it has one.
    bool sesionAbierta(const QString& programa) const
    {
        return consulta(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE Formulario = '") +
                        programa.toUpper() + QStringLiteral("' AND EGRESO IS NULL")) == QLatin1String("1");
    }
    void iniciarPrograma(const QString& exe, const QStringList& argumentos)
    {
        QProcessEnvironment entorno = testing_support::EntornoDesatendido(dir_);
        entorno.insert(QStringLiteral("TEMP"), temporal());
        entorno.insert(QStringLiteral("TMP"), temporal());
        proceso_.setProcessEnvironment(entorno);
        proceso_.setWorkingDirectory(dir_.path());
        proceso_.start(exe, argumentos);
        ASSERT_TRUE(proceso_.waitForStarted(10000));
    }
    void iniciar(bool desatendido, const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment entorno = testing_support::EntornoDesatendido(dir_);
        entorno.insert(QStringLiteral("TEMP"), temporal());
        entorno.insert(QStringLiteral("TMP"), temporal());
        entorno.insert(QStringLiteral("SALDOS_TAREA_ARCHIVOBLOQUEO"), bloqueo());
        for (const QString& clave : extra.keys()) entorno.insert(clave, extra.value(clave));
        QStringList argumentos{QStringLiteral("@Server=sqlite:") + base() + QStringLiteral(";"),
                               QStringLiteral("@DbName=DEMO;"), QStringLiteral("@Usuario=ADMIN;"),
                               QStringLiteral("@Password=admin;")};
        if (desatendido) argumentos << QStringLiteral("@ParametroAdicional=1;");
        argumentos << QStringLiteral("zelt@");
        proceso_.setProcessEnvironment(entorno);
        proceso_.setWorkingDirectory(dir_.path());
        proceso_.start(QStringLiteral(SALDOS_CLIENTES_EXE), argumentos);
        ASSERT_TRUE(proceso_.waitForStarted(10000));
    }
    // Starts an unattended run whose mail server takes the connection and never answers, and
    // waits until the run waits in its first send (2 s at most, then the send fails).
    void iniciarEnvioQueEspera(QTcpServer& mudo)
    {
        ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
        testing_support::EjecutarSqlEnArchivo(
            base(), QStringLiteral("senal_cuenta"),
            QStringLiteral(
                "UPDATE TA_USUARIOS SET eMail_Server = 'Otro', email_ServerOtro = '127.0.0.1', "
                "email_usuario = 'u@empresa.test', email_Password = 'x', email_de = 'u@empresa.test'"));
        testing_support::EjecutarSqlEnArchivo(base(), QStringLiteral("senal_cuenta"),
                                              QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '") +
                                                  QString::number(mudo.serverPort()) +
                                                  QStringLiteral("' WHERE CLAVE = 'email_puerto'"));
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("SALDOS_MAIL_TIMEOUTSECONDS"), QStringLiteral("2"));
        iniciar(true, extra);
        ASSERT_TRUE(esperar([&] { return mudo.waitForNewConnection(0); }))
            << "the run never reached its first send";
    }
    // Waits (bounded) until `listo` holds while the program still runs.
    bool esperar(const std::function<bool()>& listo)
    {
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < 30000) {
            if (listo()) return true;
            if (proceso_.state() == QProcess::NotRunning) return false;
            QThread::msleep(20);
        }
        return false;
    }
    // Sends the signal and waits for the end; the exit status, -1 when it did not end normally.
    int senal(int numero)
    {
        ::kill(pid_t(proceso_.processId()), numero);
        if (!proceso_.waitForFinished(30000)) return -1;
        return proceso_.exitStatus() == QProcess::NormalExit ? proceso_.exitCode() : -1;
    }

    static inline testing_support::DemoTemplate* plantilla_ = nullptr;
    QTemporaryDir dir_;
    QProcess proceso_;
};

TEST_F(FinPorSenalTest, AnOpenSessionClosesAsItsWindowDoes)
{
    for (int numero : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(numero);
        QFile::remove(bloqueo());
        iniciar(false);
        // The session writes its lock file when its window is about to show.
        ASSERT_TRUE(esperar([&] { return QFileInfo::exists(bloqueo()); }));
        EXPECT_EQ(senal(numero), 0) << proceso_.readAllStandardError().toStdString();
        EXPECT_FALSE(QFileInfo::exists(bloqueo()));
        EXPECT_EQ(carpetasPrivadas(), QStringList());
        // The window's unload ran: the access row has its exit time.
        EXPECT_NE(consulta(QStringLiteral("SELECT EGRESO FROM Control_Acceso WHERE id = (SELECT MAX(id) FROM "
                                          "Control_Acceso)")),
                  QString());
    }
}

TEST_F(FinPorSenalTest, AnUnattendedRunStopsAtItsNextCustomer)
{
    QTcpServer mudo;
    const QString antes = consulta(QStringLiteral("SELECT IFNULL(MAX(id), 0) FROM MA_EMAILMOV"));
    iniciarEnvioQueEspera(mudo);
    if (HasFatalFailure()) return;
    EXPECT_EQ(carpetasPrivadas().size(), 1);  // the first letter is in the run's private folder
    EXPECT_TRUE(QFileInfo::exists(bloqueo()));

    EXPECT_EQ(senal(SIGTERM), platform::ExitCode(platform::ExitStatus::RunFailed))
        << proceso_.readAllStandardError().toStdString();
    // The customer being sent to is logged; no other customer is tried.
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM MA_EMAILMOV WHERE id > ") + antes),
              QStringLiteral("1"));
    EXPECT_FALSE(QFileInfo::exists(bloqueo()));
    EXPECT_EQ(carpetasPrivadas(), QStringList());
    EXPECT_NE(consulta(QStringLiteral("SELECT EGRESO FROM Control_Acceso WHERE id = (SELECT MAX(id) FROM "
                                      "Control_Acceso)")),
              QString());
}

// A run killed outright (kill -9) cannot remove its private temporary folder; the next start of
// the program does, before its window shows.
TEST_F(FinPorSenalTest, TheFolderOfAKilledRunGoesAtTheNextStart)
{
    QTcpServer mudo;
    iniciarEnvioQueEspera(mudo);
    if (HasFatalFailure()) return;
    const QStringList dejadas = carpetasPrivadas();
    ASSERT_EQ(dejadas.size(), 1);
    EXPECT_EQ(senal(SIGKILL), -1);
    EXPECT_EQ(carpetasPrivadas(), dejadas);

    QFile::remove(bloqueo());
    iniciar(false);
    ASSERT_TRUE(esperar([&] { return QFileInfo::exists(bloqueo()); }))
        << proceso_.readAllStandardError().toStdString();
    // Only the open session's own folder, if it made one yet.
    EXPECT_FALSE(carpetasPrivadas().contains(dejadas.first())) << carpetasPrivadas().join(u' ').toStdString();
    EXPECT_EQ(senal(SIGTERM), 0);
    EXPECT_EQ(carpetasPrivadas(), QStringList());
}

// The first signal asks for the ordered end; one more, while that end is still waiting for the
// send under way, ends the process at once.
TEST_F(FinPorSenalTest, ASecondSignalEndsAtOnce)
{
    QTcpServer mudo;
    iniciarEnvioQueEspera(mudo);
    if (HasFatalFailure()) return;
    const pid_t pid = pid_t(proceso_.processId());
    ::kill(pid, SIGTERM);
    // The first signal is handled once the process no longer catches SIGINT (its handler puts the
    // default action back).
    ASSERT_TRUE(esperar([&] { return !capturaSenal(SIGINT); }));
    ::kill(pid, SIGINT);
    ASSERT_TRUE(proceso_.waitForFinished(30000));
    EXPECT_EQ(proceso_.exitStatus(), QProcess::CrashExit);
}

// Several runs of the task waiting for this one each ask it once to end: the requests after the
// first do not kill it, it still ends in order (its send log row, its lock file gone, its status)
// and says which run stopped it.
TEST_F(FinPorSenalTest, FurtherRequestsOfTheTaskLetTheRunEndInOrder)
{
    QTcpServer mudo;
    iniciarEnvioQueEspera(mudo);
    if (HasFatalFailure()) return;
    const QString antes = consulta(QStringLiteral("SELECT IFNULL(MAX(id), 0) FROM MA_EMAILMOV"));
    const qint64 pid = proceso_.processId();
    ASSERT_TRUE(platform::AskToEnd(pid));
    ASSERT_TRUE(esperar([&] { return !capturaSenal(SIGINT); }));
    ASSERT_TRUE(platform::AskToEnd(pid));
    ASSERT_TRUE(platform::AskToEnd(pid));
    ASSERT_TRUE(proceso_.waitForFinished(60000));
    const QString errores = QString::fromLocal8Bit(proceso_.readAllStandardError());
    EXPECT_EQ(proceso_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proceso_.exitCode(), platform::ExitCode(platform::ExitStatus::RunStopped))
        << errores.toStdString();
    EXPECT_TRUE(errores.contains(QStringLiteral("(proceso %1)").arg(QCoreApplication::applicationPid())))
        << errores.toStdString();
    EXPECT_FALSE(QFileInfo::exists(bloqueo()));
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM MA_EMAILMOV WHERE id > ") + antes),
              QStringLiteral("1"));
}

// The voucher report program's session closes as when its window is closed: exit 0, the access
// row gets its exit time, no private temporary folder stays.
TEST_F(FinPorSenalTest, TheVoucherReportProgramClosesItsSession)
{
    for (int numero : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(numero);
        iniciarPrograma(QStringLiteral(SALDOS_PRESUPUESTOS_EXE),
                        {QStringLiteral("@Server=sqlite:") + base() + QStringLiteral(";"),
                         QStringLiteral("@DbName=DEMO;"), QStringLiteral("@Usuario=ADMIN;"),
                         QStringLiteral("@Password=admin;"), QStringLiteral("@ParametroAdicional=PR;"),
                         QStringLiteral("zelt@")});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(esperar([&] { return sesionAbierta(QStringLiteral("saldos_presupuestos")); }))
            << proceso_.readAllStandardError().toStdString();
        EXPECT_EQ(senal(numero), 0) << proceso_.readAllStandardError().toStdString();
        EXPECT_FALSE(sesionAbierta(QStringLiteral("saldos_presupuestos")));
        EXPECT_EQ(carpetasPrivadas(), QStringList());
    }
}

// The FTP program closes its window and ends with status 0 instead of being killed.
TEST_F(FinPorSenalTest, TheFtpProgramEndsInOrder)
{
    for (int numero : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(numero);
        iniciarPrograma(QStringLiteral(SALDOS_FTP_EXE), {});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(esperar([&] { return capturaSenal(numero); }));
        EXPECT_EQ(senal(numero), 0) << proceso_.readAllStandardError().toStdString();
        EXPECT_EQ(carpetasPrivadas(), QStringList());
    }
}

}  // namespace
