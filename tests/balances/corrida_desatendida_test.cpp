// The unattended run as the scheduled task starts it: the built program on a copy of the demo
// company (50 customers), sending to a real SMTP server on loopback. Every checked customer with
// an e-mail gets one message with its PDF letter, every attempt has its send-log row, the letters
// lie in the send folder under the customer's code, and the exit status says whether everything
// went out. The program runs that start without the widgets' application object, so a widget
// made anywhere in the run would stop it with Qt's fatal "Cannot create a QWidget".

#include <pwd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include "demo_data.h"
#include "demo_schema.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/runtime/terminator.h"
#include "platform/runtime/text_codec.h"
#include "support/demo_db_test.h"
#include "support/loopback_server_test.h"
#include "support/loopback_smtp_server.h"
#include "support/programa_desatendido.h"
#include "support/test_support.h"

namespace {

using testing_support::Ejecucion;

class CorridaDesatendidaTest : public LoopbackServerTest<LoopbackSmtpServer> {
protected:
    static void SetUpTestSuite()
    {
        // One small demo company for the whole suite; each test works on a copy.
        plantilla_ = new testing_support::DemoTemplate(testing_support::SmallDemoOptions(50, 750));
        StartServer();
    }
    static void TearDownTestSuite()
    {
        StopServer();
        delete plantilla_;
        plantilla_ = nullptr;
    }

    void SetUp() override
    {
        LoopbackServerTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(plantilla_->ok) << plantilla_->error.toStdString();
        testing_support::PrepararCarpeta(plantilla_->dir, dir_, QStringLiteral(SALDOS_CLIENTES_EXE));
        if (HasFatalFailure()) return;
        QDir().mkpath(temporal());
        recibidosAntes_ = server_->receivedCount();
    }

    QString temporal() const { return dir_.filePath(nombreTemporal_); }
    QString base() const { return dir_.filePath(QStringLiteral("DEMO.db")); }

    // The sender account of the company: the loopback server, STARTTLS, its test authority.
    void configurarCuenta(int puerto)
    {
        const std::pair<const char*, QString> claves[] = {
            {"email_server", QStringLiteral("Otro")},
            {"eMail_OtroServer", server_->host()},
            {"email_usuario", QString::fromLatin1(LoopbackSmtpServer::kUser)},
            {"email_password", QString::fromLatin1(LoopbackSmtpServer::kPassword)},
            {"email_puerto", QString::number(puerto)},
            {"eMail_De", QStringLiteral("cobranzas@empresa.test")},
        };
        // The company's account, not the demo user's own.
        ejecutarSql(
            QStringLiteral("UPDATE TA_USUARIOS SET eMail_Server = NULL, email_usuario = NULL, "
                           "email_Password = NULL, email_ServerOtro = NULL, email_de = NULL"));
        logAntes_ = filas(QStringLiteral("SELECT IFNULL(MAX(id), 0) FROM MA_EMAILMOV")).value(0);
        for (const auto& [clave, valor] : claves) {
            ejecutarSql(
                QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(QLatin1String(clave)));
            ejecutarSql(
                QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', "
                               "'%2')")
                    .arg(QLatin1String(clave), valor));
        }
    }

    // The run's environment: the test's folders, the loopback server's authority, and `variables`.
    QProcessEnvironment entorno(const QList<std::pair<QString, QString>>& variables = {}) const
    {
        QProcessEnvironment entorno = testing_support::EntornoDesatendido(dir_);
        for (const auto& [nombre, valor] : variables) entorno.insert(nombre, valor);
        entorno.insert(QStringLiteral("SALDOS_MAIL_CAFILE"), server_->caFile());
        entorno.insert(QStringLiteral("SALDOS_MAIL_IMPLICITTLSPORTS"),
                       QString::number(server_->implicitTlsPort()));
        // The suite's rule: TMP counts when TEMP is set.
        entorno.insert(QStringLiteral("TEMP"), temporal());
        entorno.insert(QStringLiteral("TMP"), temporal());
        return entorno;
    }
    // The scheduled task's command line on the copy.
    QStringList argumentos() const
    {
        return {QStringLiteral("@Server=sqlite:") + base() + QStringLiteral(";"),
                QStringLiteral("@DbName=DEMO;"),
                QStringLiteral("@Usuario=ADMIN;"),
                QStringLiteral("@Password=admin;"),
                QStringLiteral("@ParametroAdicional=1;"),
                QStringLiteral("zelt@")};
    }
    Ejecucion ejecutar(const QList<std::pair<QString, QString>>& variables = {}) const
    {
        return testing_support::EjecutarPrograma(QStringLiteral(SALDOS_CLIENTES_EXE), argumentos(), dir_,
                                                 entorno(variables), 240000);
    }

    // Rows of a query on the copy, each row's columns joined by "|".
    QStringList filas(const QString& sql) const
    {
        QStringList r;
        {
            QString error;
            QSqlDatabase db = demo::OpenSqliteFile(base(), QStringLiteral("corrida_test"), &error);
            QSqlQuery q(db);
            if (!q.exec(sql))
                ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            while (q.next()) {
                QStringList c;
                for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString();
                r << c.join(QLatin1Char('|'));
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("corrida_test"));
        return r;
    }
    void ejecutarSql(const QString& sql) const
    {
        testing_support::EjecutarSqlEnArchivo(base(), QStringLiteral("corrida_test"), sql);
    }
    // Every file under the send folders of the temporary folder, by name.
    QStringList archivosEnviados() const
    {
        QStringList r;
        QDirIterator it(QDir(temporal()).filePath(QStringLiteral("E-MAILS/ENVIOS")), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) r << QFileInfo(it.next()).fileName();
        r.sort();
        return r;
    }
    QList<QJsonObject> recibidos() const { return server_->messages().mid(recibidosAntes_); }

    // The program folder's error log, as the run left it (in the suite's code page).
    QString errorLog() const
    {
        return platform::ReadAnsiFile(
                   QDir(testing_support::CarpetaPrograma(dir_)).filePath(QStringLiteral("KQERR.LOG")))
            .value_or(QString());
    }

    // A run that refused to send: it ended with 1, and neither a mail nor a send-log row came of it.
    void sinEnviarNada(const Ejecucion& e) const
    {
        ASSERT_TRUE(e.terminada);
        EXPECT_EQ(e.salida, platform::ExitCode(platform::ExitStatus::RunFailed)) << e.errores.toStdString();
        EXPECT_TRUE(recibidos().isEmpty());
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM MA_EMAILMOV WHERE id > ") + logAntes_),
                  QStringList{QStringLiteral("0")});
    }
    // The run with a settings file that cannot be read, for the reason given.
    void configuracionIlegible(const QString& ruta, const QString& motivo)
    {
        configurarCuenta(server_->startTlsPort());
        const Ejecucion e = ejecutar({{QStringLiteral("SALDOS_SETTINGS_FILE"), ruta}});
        sinEnviarNada(e);
        const QString nombrado = ruta + QStringLiteral(" no se puede leer: ") + motivo;
        EXPECT_TRUE(e.errores.contains(QStringLiteral("El archivo de configuraci\u00F3n ") + nombrado +
                                       QStringLiteral(". Esta ejecuci\u00F3n no env\u00EDa nada.")))
            << e.errores.toStdString();
        // (The error log is in the Windows code page: its ASCII part.)
        EXPECT_TRUE(errorLog().contains(nombrado)) << errorLog().toStdString();
    }

    static inline testing_support::DemoTemplate* plantilla_ = nullptr;
    QTemporaryDir dir_;
    QString nombreTemporal_ = QStringLiteral("tmp");
    int recibidosAntes_ = 0;
    QString logAntes_;
};

TEST_F(CorridaDesatendidaTest, EveryCheckedCustomerGetsItsLetterAndTheRunExitsZero)
{
    configurarCuenta(server_->startTlsPort());
    const Ejecucion e = ejecutar();
    ASSERT_TRUE(e.terminada);
    EXPECT_EQ(e.salida, 0) << e.errores.toStdString();
    // No window was made, offscreen or not.
    EXPECT_FALSE(e.errores.contains(QStringLiteral("QWidget"))) << e.errores.toStdString();

    // One log row per attempt, every one sent, one per customer.
    const QStringList log =
        filas(QStringLiteral("SELECT Cuenta, Status, Para, Adjunto FROM MA_EMAILMOV WHERE id > ") +
              logAntes_ + QStringLiteral(" ORDER BY id"));
    ASSERT_FALSE(log.isEmpty());
    QSet<QString> cuentas;
    for (const QString& fila : log) {
        const QStringList c = fila.split(QLatin1Char('|'));
        EXPECT_EQ(c[1], QStringLiteral("OK")) << fila.toStdString();
        EXPECT_TRUE(c[3].endsWith(c[0] + QStringLiteral("1.PDF"))) << fila.toStdString();
        cuentas.insert(c[0]);
    }
    EXPECT_EQ(cuentas.size(), log.size());

    // The unattended run checks the customers owing at least 1 with an address.
    const QStringList conMail = filas(QStringLiteral(
        "SELECT c.CODIGO FROM VT_CLIENTES c JOIN ve_saldoscta s ON s.cuenta = c.codigo "
        "WHERE c.Dada_de_Baja = 0 AND s.saldo >= 1 AND TRIM(IFNULL(c.MAIL, '')) <> '' ORDER BY 1"));
    for (const QString& codigo : conMail) EXPECT_TRUE(cuentas.contains(codigo)) << codigo.toStdString();

    // One mail each, with the letter as a PDF named by the customer's code.
    const QList<QJsonObject> mails = recibidos();
    ASSERT_EQ(mails.size(), log.size());
    QSet<QString> adjuntos;
    for (const QJsonObject& m : mails) {
        const QJsonArray a = m.value(QStringLiteral("attachments")).toArray();
        ASSERT_EQ(a.size(), 1) << QJsonDocument(m).toJson().toStdString();
        const QJsonObject pdf = a.first().toObject();
        EXPECT_EQ(pdf.value(QStringLiteral("content_type")).toString(), QStringLiteral("application/pdf"));
        EXPECT_GT(pdf.value(QStringLiteral("size")).toInt(), 1000);
        adjuntos.insert(pdf.value(QStringLiteral("filename")).toString());
    }

    // The send folder keeps the printed letter and its PDF of each customer.
    QStringList esperados;
    for (const QString& c : cuentas) {
        esperados << c + QStringLiteral("1.PDF") << c + QStringLiteral("1.RPT");
        EXPECT_TRUE(adjuntos.contains(c + QStringLiteral("1.PDF"))) << c.toStdString();
    }
    esperados.sort();
    EXPECT_EQ(archivosEnviados(), esperados);
    // Only its owner may enter the folders of the letters.
    const QFileInfo emails(QDir(temporal()).filePath(QStringLiteral("E-MAILS")));
    EXPECT_EQ(emails.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
              QFile::Permissions());
}

// A customer whose letter would name nobody (its balance all dated after today, so below the
// letter's minimum up to today) gets neither a letter nor a mail: its send-log row and the error log
// say why, every other customer still gets its letter, and the run fails.
TEST_F(CorridaDesatendidaTest, ACustomerWhoseLetterWouldNameNobodyIsNotMailedAndFailsTheRun)
{
    configurarCuenta(server_->startTlsPort());
    ejecutarSql(
        QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('ZZFUTURO', 'Saldo Futuro')"));
    ejecutarSql(
        QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, TIPO, RAZON_SOCIAL, IdVendedor, mail) VALUES "
                       "('ZZFUTURO', 'C', 'Saldo Futuro SA', '   1', 'futuro@ejemplo.test')"));
    ejecutarSql(
        QStringLiteral("INSERT INTO MV_ASIENTOS (CUENTA, FECHA, IMPORTE, [DEBE-HABER]) VALUES "
                       "('ZZFUTURO', '2099-01-02 00:00:00', 500, 'D')"));

    const Ejecucion e = ejecutar();
    ASSERT_TRUE(e.terminada);
    EXPECT_EQ(e.salida, platform::ExitCode(platform::ExitStatus::RunFailed)) << e.errores.toStdString();

    const QString motivo = QStringLiteral(
        "La carta del cliente ZZFUTURO quedar\u00EDa sin su nombre ni su saldo y no se imprime ni se "
        "env\u00EDa: su saldo actual, 0,00, es menor que el saldo m\u00EDnimo de la carta, 1,00");
    const QStringList log =
        filas(QStringLiteral("SELECT Cuenta, Status, Adjunto FROM MA_EMAILMOV WHERE id > ") + logAntes_ +
              QStringLiteral(" ORDER BY id"));
    ASSERT_GT(log.size(), 2);
    int enviadas = 0;
    for (const QString& fila : log) {
        if (fila.startsWith(QStringLiteral("ZZFUTURO|"))) {
            EXPECT_EQ(fila, QStringLiteral("ZZFUTURO|ERROR AL ENVIAR: ") + motivo + u'|');
            continue;
        }
        EXPECT_EQ(fila.section(u'|', 1, 1), QStringLiteral("OK")) << fila.toStdString();
        ++enviadas;
    }
    EXPECT_EQ(enviadas, log.size() - 1);
    EXPECT_EQ(recibidos().size(), enviadas);
    for (const QJsonObject& m : recibidos())
        EXPECT_FALSE(QJsonDocument(m).toJson().contains("futuro@ejemplo.test"));
    for (const QString& f : archivosEnviados()) EXPECT_FALSE(f.startsWith(QStringLiteral("ZZFUTURO")));
    // The error log is written in the suite's code page: its plain part is enough here.
    EXPECT_TRUE(errorLog().contains(QStringLiteral("La carta del cliente ZZFUTURO")))
        << errorLog().toStdString();
    EXPECT_TRUE(errorLog().contains(QStringLiteral("su saldo actual, 0,00"))) << errorLog().toStdString();
}

// A relay on loopback in front of the mail server: it holds its first connection unanswered (a
// server that stalls) until released, and passes every later one through.
class RelevoQueRetiene : public QObject {
public:
    explicit RelevoQueRetiene(quint16 destino) : destino_(destino)
    {
        servidor_.listen(QHostAddress::LocalHost);
        connect(&servidor_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* cliente = servidor_.nextPendingConnection()) {
                cliente->setParent(this);
                if (!retenida_) {
                    retenida_ = cliente;
                    continue;
                }
                auto* arriba = new QTcpSocket(this);
                connect(cliente, &QTcpSocket::readyRead, arriba,
                        [cliente, arriba] { arriba->write(cliente->readAll()); });
                connect(arriba, &QTcpSocket::readyRead, cliente,
                        [cliente, arriba] { cliente->write(arriba->readAll()); });
                connect(cliente, &QTcpSocket::disconnected, arriba, &QTcpSocket::disconnectFromHost);
                connect(arriba, &QTcpSocket::disconnected, cliente, &QTcpSocket::disconnectFromHost);
                arriba->connectToHost(QHostAddress::LocalHost, destino_);
            }
        });
    }
    quint16 puerto() const { return servidor_.serverPort(); }
    bool retiene() const { return retenida_ != nullptr; }
    // The held connection is cut: the send waiting on it fails at once.
    void soltar()
    {
        if (retenida_) retenida_->abort();
    }

private:
    quint16 destino_;
    QTcpServer servidor_;
    QPointer<QTcpSocket> retenida_;
};

// Waits, serving this thread's events (the relay, the processes), until `listo` holds.
bool EsperarSirviendo(const std::function<bool()>& listo, int limiteMs)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!listo()) {
        if (reloj.elapsed() > limiteMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return true;
}

// The lock file of a running copy: the file of this user's lock folders that holds its id.
QString ArchivoDeBloqueoCon(qint64 pid)
{
    struct passwd* pw = ::getpwuid(::getuid());
    const QStringList carpetas{
        QFile::decodeName(pw ? pw->pw_dir : "") + QStringLiteral("/.local/state/saldos_clientes"),
        QStringLiteral("/tmp/saldos_clientes-") + QString::number(::getuid())};
    for (const QString& carpeta : carpetas)
        for (const QFileInfo& fi : QDir(carpeta).entryInfoList({QStringLiteral("*.pid")}, QDir::Files)) {
            QFile f(fi.filePath());
            if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == QByteArray::number(pid))
                return fi.filePath();
        }
    return QString();
}

// Counts the times a file is opened, by anyone, from its creation on.
class AperturasDe {
public:
    explicit AperturasDe(const QString& archivo) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0) ::inotify_add_watch(fd_, QFile::encodeName(archivo).constData(), IN_OPEN);
    }
    ~AperturasDe()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    AperturasDe(const AperturasDe&) = delete;
    AperturasDe& operator=(const AperturasDe&) = delete;
    int cuantas()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t i = 0; i < n;
                 i += ssize_t(sizeof(inotify_event)) + reinterpret_cast<inotify_event*>(buffer + i)->len)
                ++vistas_;
        return vistas_;
    }

private:
    int fd_;
    int vistas_ = 0;
};

// Two runs of the task on one database, each with a temporary folder of its own (TMPDIR, TEMP and
// TMP differ, as between a run started by cron and one started by hand): the second finds the
// first and stops it, the stopped one says so in "KQERR.LOG", on its error output and in its exit
// status, and every customer gets one letter. The first run is held in its first send (its mail
// never answered); the second, which cannot take the lock while the first holds it, asks it to end
// and waits (it is seen trying the lock file again and again); only then is the held send let go.
// The second sends only after the first has ended: every row of the first comes before the
// second's.
TEST_F(CorridaDesatendidaTest, ASecondRunOnTheDatabaseStopsTheFirstWhateverItsTemporaryFolder)
{
    RelevoQueRetiene relevo(quint16(server_->startTlsPort()));
    ASSERT_GT(relevo.puerto(), 0);
    configurarCuenta(relevo.puerto());
    // Each customer's letter goes to an address of its own, so that two letters show.
    ejecutarSql(QStringLiteral("UPDATE MA_CONTACTOS SET mailPGCB = 0"));
    ejecutarSql(
        QStringLiteral("UPDATE MA_CUENTASADIC SET mail = 'c' || TRIM(CODIGO) || '@clientes.test' "
                       "WHERE TRIM(IFNULL(mail, '')) <> ''"));
    QProcess primera, segunda;
    auto arrancar = [&](QProcess& p, const QString& carpeta) {
        const QString tmp = dir_.filePath(carpeta);
        QDir().mkpath(tmp);
        QProcessEnvironment entorno = testing_support::EntornoDesatendido(dir_);
        entorno.insert(QStringLiteral("SALDOS_MAIL_CAFILE"), server_->caFile());
        entorno.insert(QStringLiteral("SALDOS_MAIL_IMPLICITTLSPORTS"),
                       QString::number(server_->implicitTlsPort()));
        for (const char* variable : {"TMPDIR", "TEMP", "TMP"})
            entorno.insert(QString::fromLatin1(variable), tmp);
        p.setProcessEnvironment(entorno);
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral(SALDOS_CLIENTES_EXE), argumentos());
        return p.waitForStarted(10000);
    };
    auto terminar = [](QProcess& p) {
        if (p.state() == QProcess::NotRunning) return;
        p.kill();
        p.waitForFinished(5000);
    };
    struct Fin {
        std::function<void()> f;
        ~Fin() { f(); }
    } fin{[&] {
        relevo.soltar();
        terminar(primera);
        terminar(segunda);
    }};
    auto terminada = [](QProcess& p) { return [&p] { return p.state() == QProcess::NotRunning; }; };

    ASSERT_TRUE(arrancar(primera, QStringLiteral("tmp_tarea")));
    ASSERT_TRUE(EsperarSirviendo([&] { return relevo.retiene() || primera.state() == QProcess::NotRunning; },
                                 120000));
    ASSERT_TRUE(relevo.retiene()) << primera.readAllStandardError().toStdString();
    const QString bloqueo = ArchivoDeBloqueoCon(primera.processId());
    ASSERT_FALSE(bloqueo.isEmpty());
    AperturasDe aperturas(bloqueo);
    ASSERT_TRUE(arrancar(segunda, QStringLiteral("tmp_a_mano")));
    const qint64 pidSegunda = segunda.processId();
    // Trying the lock and reading the holder's id, more than once: the first has been asked.
    ASSERT_TRUE(EsperarSirviendo([&] { return aperturas.cuantas() >= 4; }, 120000));
    EXPECT_EQ(segunda.state(), QProcess::Running);
    relevo.soltar();
    ASSERT_TRUE(EsperarSirviendo(terminada(primera), 240000));
    ASSERT_TRUE(EsperarSirviendo(terminada(segunda), 240000));

    const QString erroresSegunda = QString::fromLocal8Bit(segunda.readAllStandardError());
    EXPECT_EQ(segunda.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda.exitCode(), 0) << erroresSegunda.toStdString();
    const QString erroresPrimera = QString::fromLocal8Bit(primera.readAllStandardError());
    EXPECT_EQ(primera.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(primera.exitCode(), platform::ExitCode(platform::ExitStatus::RunStopped))
        << erroresPrimera.toStdString();
    const QString aviso =
        QStringLiteral("Ejecuci\u00F3n detenida por otra ejecuci\u00F3n de la tarea (proceso %1)")
            .arg(pidSegunda);
    EXPECT_TRUE(erroresPrimera.contains(aviso)) << erroresPrimera.toStdString();
    QFile log(QDir(testing_support::CarpetaPrograma(dir_)).filePath(QStringLiteral("KQERR.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray linea = QByteArray("Form_Load Mensaje ") + aviso.toLatin1();
    EXPECT_TRUE(log.readAll().contains(linea));

    // Every customer that got a letter got exactly one: one "OK" row and one mail each.
    const QStringList enviados = filas(QStringLiteral("SELECT Cuenta FROM MA_EMAILMOV WHERE id > ") +
                                       logAntes_ + QStringLiteral(" AND Status = 'OK' ORDER BY Cuenta"));
    ASSERT_GT(enviados.size(), 10);
    EXPECT_EQ(QSet<QString>(enviados.begin(), enviados.end()).size(), enviados.size())
        << enviados.join(u' ').toStdString();
    const QList<QJsonObject> mails = recibidos();
    EXPECT_EQ(mails.size(), enviados.size());
    QSet<QString> destinos;
    for (const QJsonObject& m : mails) {
        const QString para = m.value(QStringLiteral("to")).toString();
        EXPECT_FALSE(destinos.contains(para)) << "two letters to " << para.toStdString();
        destinos.insert(para);
    }
    // The stopped run tried no customer after the one it was sending to, and that try came before
    // the second run's first send.
    const QStringList fallidas = filas(QStringLiteral("SELECT id FROM MA_EMAILMOV WHERE id > ") + logAntes_ +
                                       QStringLiteral(" AND Status <> 'OK'"));
    EXPECT_LE(fallidas.size(), 1);
    const int primeraEnviada = filas(QStringLiteral("SELECT MIN(id) FROM MA_EMAILMOV WHERE id > ") +
                                     logAntes_ + QStringLiteral(" AND Status = 'OK'"))
                                   .value(0)
                                   .toInt();
    for (const QString& id : fallidas) EXPECT_LT(id.toInt(), primeraEnviada);
}

// A stop that comes while the run's first letter logs in to the mail server (the server holds the
// log-in until the stop is asked): that letter does not go and has no send-log row, no other
// customer is tried, and the run ends with 1. A plain SIGTERM, or the request of a newer run of
// the task, which the run names on its error output and in "KQERR.LOG".
TEST_F(CorridaDesatendidaTest, AStopWhileTheFirstLetterLogsInSendsNothing)
{
    configurarCuenta(server_->startTlsPort());
    for (const bool deLaTarea : {false, true}) {
        SCOPED_TRACE(deLaTarea ? "request of the task" : "SIGTERM");
        const qsizetype conexiones = server_->connectionLog().size();
        const qsizetype ingresos = server_->authLog().size();
        ASSERT_TRUE(server_->HoldNextLogIn());
        QProcess corrida;
        corrida.setProcessEnvironment(entorno());
        corrida.setWorkingDirectory(dir_.path());
        corrida.start(QStringLiteral(SALDOS_CLIENTES_EXE), argumentos());
        ASSERT_TRUE(corrida.waitForStarted(10000));
        const auto terminada = [&corrida] { return corrida.state() == QProcess::NotRunning; };
        EsperarSirviendo([&] { return server_->LogInHeld() || terminada(); }, 240000);
        const bool enIngreso = server_->LogInHeld();
        if (enIngreso) {
            if (deLaTarea)
                EXPECT_TRUE(platform::AskToEnd(corrida.processId()));
            else
                ::kill(pid_t(corrida.processId()), SIGTERM);
        }
        ASSERT_TRUE(server_->ReleaseLogIn());
        ASSERT_TRUE(EsperarSirviendo(terminada, 240000));
        const QString errores = QString::fromLocal8Bit(corrida.readAllStandardError());
        ASSERT_TRUE(enIngreso) << "the run never logged in: " << errores.toStdString();

        EXPECT_EQ(corrida.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(corrida.exitCode(), platform::ExitCode(platform::ExitStatus::RunStopped))
            << errores.toStdString();
        EXPECT_TRUE(recibidos().isEmpty());
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM MA_EMAILMOV WHERE id > ") + logAntes_),
                  QStringList{QStringLiteral("0")});
        EXPECT_EQ(server_->connectionLog().size(), conexiones + 1);
        EXPECT_EQ(server_->authLog().size(), ingresos + 1);
        const QString aviso =
            QStringLiteral("Ejecuci\u00F3n detenida por otra ejecuci\u00F3n de la tarea (proceso %1)")
                .arg(QCoreApplication::applicationPid());
        EXPECT_EQ(errores.contains(aviso), deLaTarea) << errores.toStdString();
        EXPECT_EQ(errorLog().contains(QStringLiteral("Form_Load Mensaje ") + aviso), deLaTarea)
            << errorLog().toStdString();
    }
}

// A lock that cannot be taken would leave the run unguarded beside another run: it sends nothing,
// says which file and why in "KQERR.LOG" and on its error output, and ends with 1. Here a folder
// where the lock file should be, a file of the user's that the setting names by mistake, and a
// second name of such a file at the lock path: those files keep their text and their names.
TEST_F(CorridaDesatendidaTest, ALockThatCannotBeTakenSendsNothingAndSaysWhy)
{
    configurarCuenta(server_->startTlsPort());
    const QString carpeta = dir_.filePath(QStringLiteral("bloqueo.pid"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString notas = dir_.filePath(QStringLiteral("notas.txt"));
    const QString cuentas = dir_.filePath(QStringLiteral("cuentas.txt"));
    for (const QString& archivo : {notas, cuentas}) {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("cobrar el lunes\n");
    }
    const QString segundoNombre = dir_.filePath(QStringLiteral("enlace_duro.pid"));
    ASSERT_EQ(::link(QFile::encodeName(cuentas).constData(), QFile::encodeName(segundoNombre).constData()),
              0);
    const std::pair<QString, QString> casos[] = {
        {carpeta, QStringLiteral("es una carpeta")},
        {notas,
         QStringLiteral("guarda otros datos que el n\u00FAmero de proceso de una copia de este programa")},
        {segundoNombre, QStringLiteral("tiene m\u00E1s de un nombre (un enlace duro)")},
    };
    for (const auto& [ruta, razon] : casos) {
        SCOPED_TRACE(ruta.toStdString());
        const Ejecucion e = ejecutar({{QStringLiteral("SALDOS_TAREA_ARCHIVOBLOQUEO"), ruta}});
        ASSERT_TRUE(e.terminada);
        EXPECT_EQ(e.salida, 1) << e.errores.toStdString();
        const QString motivo = ruta + QStringLiteral(" no se puede usar: ") + razon;
        EXPECT_TRUE(e.errores.contains(motivo)) << e.errores.toStdString();
        EXPECT_TRUE(errorLog().contains(motivo)) << errorLog().toStdString();
    }
    EXPECT_TRUE(recibidos().isEmpty());
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM MA_EMAILMOV WHERE id > ") + logAntes_),
              QStringList{QStringLiteral("0")});
    for (const QString& archivo : {notas, cuentas, segundoNombre}) {
        QFile f(archivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << archivo.toStdString();
        EXPECT_EQ(f.readAll(), QByteArray("cobrar el lunes\n")) << archivo.toStdString();
    }
}

// A settings file that cannot be read would leave its values unapplied (the mail's authorities and
// time-outs, the task's lock, so that two runs could take two locks): the run sends nothing, names
// the file and the reason in "KQERR.LOG" and on its error output, and ends with 1. A folder in its
// place cannot be read by root either; a file of mode 000 only by another user than root. Nor is
// what is no plain file, its links followed: a named pipe, which nobody writes, must not hold the
// run.
TEST_F(CorridaDesatendidaTest, AnUnreadableSettingsFileSendsNothingAndSaysWhy)
{
    const QString carpeta = dir_.filePath(QStringLiteral("carpeta.conf"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const testing_support::NoPlainFiles entradas = testing_support::MakeNoPlainFiles(dir_.path());
    ASSERT_TRUE(entradas.made());
    const QString fifo = QStringLiteral("es una tuber\u00EDa con nombre (FIFO), no un archivo com\u00FAn");
    const std::pair<QString, QString> casos[] = {
        {carpeta, QStringLiteral("es una carpeta")},
        {entradas.pipe, fifo},
        {entradas.linkToPipe, fifo},
        {entradas.socket, QStringLiteral("es un socket, no un archivo com\u00FAn")},
    };
    for (const auto& [ruta, motivo] : casos) {
        SCOPED_TRACE(ruta.toStdString());
        configuracionIlegible(ruta, motivo);
    }
}

// The null device as the settings file reads as an empty one: the run sends as with no file.
TEST_F(CorridaDesatendidaTest, TheNullDeviceAsSettingsFileSendsAsWithNoFile)
{
    configurarCuenta(server_->startTlsPort());
    const Ejecucion e = ejecutar({{QStringLiteral("SALDOS_SETTINGS_FILE"), QStringLiteral("/dev/null")}});
    ASSERT_TRUE(e.terminada);
    EXPECT_EQ(e.salida, 0) << e.errores.toStdString();
    const QStringList log = filas(QStringLiteral("SELECT Status FROM MA_EMAILMOV WHERE id > ") + logAntes_);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("OK")), log.size());
    EXPECT_EQ(recibidos().size(), log.size());
}

TEST_F(CorridaDesatendidaTest, ASettingsFileClosedByItsModeSendsNothingAndSaysWhy)
{
    const QString archivo = dir_.filePath(QStringLiteral("cerrado.conf"));
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Mail]\nTimeoutSeconds=30\n");
    }
    ASSERT_TRUE(QFile::setPermissions(archivo, QFileDevice::Permissions()));
    if (QFile(archivo).open(QIODevice::ReadOnly)) GTEST_SKIP() << "this user reads a file of mode 000 (root)";
    configuracionIlegible(archivo, QStringLiteral("Permission denied"));
}

TEST_F(CorridaDesatendidaTest, ServerDownLogsAFailurePerCustomerAndExitsNonZero)
{
    // A port where nobody listens.
    int puerto = 0;
    {
        QTcpServer libre;
        ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
        puerto = libre.serverPort();
    }
    configurarCuenta(puerto);
    const Ejecucion e = ejecutar();
    ASSERT_TRUE(e.terminada);  // nothing blocks
    EXPECT_EQ(e.salida, platform::ExitCode(platform::ExitStatus::RunFailed)) << e.errores.toStdString();
    const QStringList log = filas(QStringLiteral("SELECT Cuenta, Status FROM MA_EMAILMOV WHERE id > ") +
                                  logAntes_ + QStringLiteral(" ORDER BY id"));
    ASSERT_GT(log.size(), 1);  // the run went on after the first failure
    QSet<QString> cuentas;
    for (const QString& fila : log) {
        EXPECT_NE(fila.section(QLatin1Char('|'), 1), QStringLiteral("OK")) << fila.toStdString();
        cuentas.insert(fila.section(QLatin1Char('|'), 0, 0));
    }
    EXPECT_EQ(cuentas.size(), log.size());
    EXPECT_TRUE(recibidos().isEmpty());
}

// The account's sender address ending in a line break: no customer's message reaches the server
// (no connection, no log-in a server would count against the account), each customer's row and the
// error log name the address and its characters, and the run fails.
TEST_F(CorridaDesatendidaTest, ASenderAddressWithALineBreakTriesNoLogIn)
{
    configurarCuenta(server_->startTlsPort());
    ejecutarSql(
        QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = VALOR || char(13) || char(10) WHERE CLAVE = "
                       "'email_usuario'"));
    const qsizetype conexiones = server_->connectionLog().size();
    const qsizetype logins = server_->authLog().size();
    const Ejecucion e = ejecutar();
    ASSERT_TRUE(e.terminada);
    EXPECT_EQ(e.salida, platform::ExitCode(platform::ExitStatus::RunFailed)) << e.errores.toStdString();
    EXPECT_EQ(server_->connectionLog().size(), conexiones);
    EXPECT_EQ(server_->authLog().size(), logins);
    EXPECT_TRUE(recibidos().isEmpty());
    const QString motivo =
        QStringLiteral(
            "No se pudo enviar el correo, verifique la configuracion de la cuenta (la direcci\u00F3n "
            "del remitente \"") +
        QString::fromLatin1(LoopbackSmtpServer::kUser) +
        QStringLiteral("<CR><LF>\" tiene caracteres de control (CR, LF))");
    const QStringList log = filas(QStringLiteral("SELECT Status FROM MA_EMAILMOV WHERE id > ") + logAntes_);
    ASSERT_GT(log.size(), 1);
    EXPECT_EQ(log, QStringList(log.size(), QStringLiteral("ERROR AL ENVIAR: ") + motivo));
    // (The error log is in the Windows code page: its ASCII part.)
    EXPECT_TRUE(errorLog().contains(motivo.mid(motivo.indexOf(u'"'))) &&
                errorLog().contains(QStringLiteral("No se pudo enviar el correo")))
        << errorLog().toStdString();
}

// The temporary folder named "tmp;b": each letter's path holds a ";", and is still one path.
TEST_F(CorridaDesatendidaTest, ATemporaryFolderWithASemicolonStillSendsEveryLetterWithItsPdf)
{
    nombreTemporal_ = QStringLiteral("tmp;b");
    QDir().mkpath(temporal());
    configurarCuenta(server_->startTlsPort());
    const Ejecucion e = ejecutar();
    ASSERT_TRUE(e.terminada);
    EXPECT_EQ(e.salida, 0) << e.errores.toStdString();
    const QStringList log =
        filas(QStringLiteral("SELECT Cuenta, Status, Adjunto FROM MA_EMAILMOV WHERE id > ") + logAntes_ +
              QStringLiteral(" ORDER BY id"));
    ASSERT_FALSE(log.isEmpty());
    for (const QString& fila : log) {
        const QStringList c = fila.split(QLatin1Char('|'));
        EXPECT_EQ(c[1], QStringLiteral("OK")) << fila.toStdString();
        EXPECT_TRUE(c[2].startsWith(temporal() + u'/')) << fila.toStdString();
        EXPECT_TRUE(QFile::exists(c[2])) << fila.toStdString();
    }
    const QList<QJsonObject> mails = recibidos();
    ASSERT_EQ(mails.size(), log.size());
    for (const QJsonObject& m : mails)
        EXPECT_EQ(m.value(QStringLiteral("attachments")).toArray().size(), 1)
            << QJsonDocument(m).toJson().toStdString();
}

// One customer with two addresses, one of which the server refuses: the other gets the letter,
// the row names the refused address, and the run ends with the status that says not every
// message went out whole.
TEST_F(CorridaDesatendidaTest, APartlyRefusedRecipientListIsNamedAndFailsTheRun)
{
    configurarCuenta(server_->startTlsPort());
    const QString codigo =
        filas(QStringLiteral("SELECT c.CODIGO FROM VT_CLIENTES c JOIN ve_saldoscta s ON s.cuenta = c.codigo "
                             "WHERE c.Dada_de_Baja = 0 AND s.saldo >= 1 AND TRIM(IFNULL(c.MAIL, '')) <> '' "
                             "ORDER BY 1 LIMIT 1"))
            .value(0);
    ASSERT_FALSE(codigo.isEmpty());
    ejecutarSql(QStringLiteral("UPDATE MA_CUENTASADIC SET mail = 'sigue@ejemplo.test;rechazado@ejemplo.test' "
                               "WHERE CODIGO = '%1'")
                    .arg(codigo));
    const Ejecucion e = ejecutar();
    ASSERT_TRUE(e.terminada);
    EXPECT_EQ(e.salida, platform::ExitCode(platform::ExitStatus::RunFailed)) << e.errores.toStdString();
    const QStringList log = filas(QStringLiteral("SELECT Cuenta, Status FROM MA_EMAILMOV WHERE id > ") +
                                  logAntes_ + QStringLiteral(" ORDER BY id"));
    int ok = 0;
    for (const QString& fila : log) {
        if (fila.section(u'|', 0, 0) != codigo) {
            ok += fila.section(u'|', 1) == QStringLiteral("OK");
            continue;
        }
        EXPECT_EQ(fila.section(u'|', 1),
                  QStringLiteral(
                      "ERROR AL ENVIAR: El correo no llego a todos los destinatarios (no se entreg\u00F3 "
                      "a rechazado@ejemplo.test (550 5.1.1 Destinatario desconocido))"));
    }
    EXPECT_EQ(ok, log.size() - 1);
    EXPECT_EQ(recibidos().size(), log.size());  // the customer's other address got it
    EXPECT_TRUE(errorLog().contains(QStringLiteral("rechazado@ejemplo.test (550 5.1.1")))
        << errorLog().toStdString();
}

// A recipient list whose part after its last ";" holds only a line break or a tab (a MAIL typed or
// pasted so), or contacts whose e-mail is only such characters, names nobody there: the letter goes
// to the real address, its row says "OK" and the run ends with 0. A control character inside an
// address is still refused and named, and the run fails.
TEST_F(CorridaDesatendidaTest, APartOfTabsOrLineBreaksOnlyNamesNobodyAndTheLetterGoes)
{
    configurarCuenta(server_->startTlsPort());
    const QString codigo =
        filas(QStringLiteral("SELECT c.CODIGO FROM VT_CLIENTES c JOIN ve_saldoscta s ON s.cuenta = c.codigo "
                             "WHERE c.Dada_de_Baja = 0 AND s.saldo >= 1 ORDER BY 1 LIMIT 1"))
            .value(0);
    ASSERT_FALSE(codigo.isEmpty());
    struct Caso {
        const char* nombre;
        QString mail;           // the customer's MAIL, as an SQL expression
        QStringList contactos;  // its contacts' e-mails, as SQL expressions
        QString destinatario;   // the one address the mail goes to
        QString estado;         // the send-log row's status
        int salida;
    };
    const QString ok = QStringLiteral("OK");
    const Caso casos[] = {
        {"MAIL ending in a line break",
         QStringLiteral("'cliente@ejemplo.test;' || char(13) || char(10)"),
         {},
         QStringLiteral("cliente@ejemplo.test"),
         ok,
         0},
        {"MAIL ending in a tab",
         QStringLiteral("'cliente@ejemplo.test;' || char(9)"),
         {},
         QStringLiteral("cliente@ejemplo.test"),
         ok,
         0},
        {"contacts of a tab and of a line break",
         QStringLiteral("''"),
         {QStringLiteral("char(9)"), QStringLiteral("'contacto@ejemplo.test'"),
          QStringLiteral("char(13) || char(10)")},
         QStringLiteral("contacto@ejemplo.test"),
         ok,
         0},
        {"a tab inside an address",
         QStringLiteral("'cliente@ejemplo.test;otro@ejem' || char(9) || 'plo.test'"),
         {},
         QStringLiteral("cliente@ejemplo.test"),
         QStringLiteral(
             "ERROR AL ENVIAR: El correo no llego a todos los destinatarios (no se entreg\u00F3 a la "
             "direcci\u00F3n del destinatario \"otro@ejem<TAB>plo.test\" tiene caracteres de control "
             "(TAB))"),
         platform::ExitCode(platform::ExitStatus::RunFailed)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // This customer alone has an address.
        ejecutarSql(QStringLiteral("UPDATE MA_CUENTASADIC SET mail = ''"));
        ejecutarSql(QStringLiteral("UPDATE MA_CONTACTOS SET email = '', mailPGCB = 0"));
        ejecutarSql(
            QStringLiteral("UPDATE MA_CUENTASADIC SET mail = %1 WHERE CODIGO = '%2'").arg(caso.mail, codigo));
        for (const QString& email : caso.contactos)
            ejecutarSql(
                QStringLiteral("INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, email, CuentaRel, mailPGCB) "
                               "VALUES ('Contacto', %1, '%2', 1)")
                    .arg(email, codigo));
        logAntes_ = filas(QStringLiteral("SELECT IFNULL(MAX(id), 0) FROM MA_EMAILMOV")).value(0);
        recibidosAntes_ = server_->receivedCount();

        const Ejecucion e = ejecutar();
        ASSERT_TRUE(e.terminada);
        EXPECT_EQ(e.salida, caso.salida) << e.errores.toStdString();
        EXPECT_EQ(filas(QStringLiteral("SELECT Cuenta, Status FROM MA_EMAILMOV WHERE id > ") + logAntes_),
                  QStringList{codigo + QLatin1Char('|') + caso.estado});
        const QList<QJsonObject> mails = recibidos();
        ASSERT_EQ(mails.size(), 1);
        EXPECT_EQ(mails[0].value(QStringLiteral("rcpt_tos")).toArray(), QJsonArray{caso.destinatario});
        EXPECT_EQ(mails[0].value(QStringLiteral("to_addresses")).toArray(), QJsonArray{caso.destinatario});
        ejecutarSql(QStringLiteral("DELETE FROM MA_CONTACTOS WHERE CuentaRel = '%1' AND Nombre_y_Apellido = "
                                   "'Contacto'")
                        .arg(codigo));
    }
}

// A temporary folder on a full disk: no letter can be written, so no message leaves without it;
// each customer's row and the error log say why, with the system's reason and the file.
TEST_F(CorridaDesatendidaTest, AFullDiskSendsNoLetterlessMailAndSaysWhy)
{
    if (QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=8k"), QStringLiteral("tmpfs"), temporal()}) != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    configurarCuenta(server_->startTlsPort());
    const Ejecucion e = ejecutar();
    QProcess::execute(QStringLiteral("umount"), {temporal()});
    ASSERT_TRUE(e.terminada);
    EXPECT_EQ(e.salida, platform::ExitCode(platform::ExitStatus::RunFailed)) << e.errores.toStdString();
    EXPECT_TRUE(recibidos().isEmpty());
    const QStringList log =
        filas(QStringLiteral("SELECT Cuenta, Status, Adjunto FROM MA_EMAILMOV WHERE id > ") + logAntes_ +
              QStringLiteral(" ORDER BY id"));
    ASSERT_FALSE(log.isEmpty());
    const QString motivo = QStringLiteral(
        "No se ha podido Adjuntar al correo con los parametros indicados, verifiquelo y vuelva a intentarlo "
        "(");
    for (const QString& fila : log) {
        const QStringList c = fila.split(u'|');
        EXPECT_TRUE(c[1].startsWith(QStringLiteral("ERROR AL ENVIAR: ") + motivo)) << fila.toStdString();
        EXPECT_TRUE(c[1].contains(QStringLiteral("No space left on device"))) << fila.toStdString();
        EXPECT_TRUE(c[1].contains(temporal() + u'/')) << fila.toStdString();
        EXPECT_EQ(c[2], QString()) << fila.toStdString();
    }
    EXPECT_TRUE(errorLog().contains(motivo)) << errorLog().toStdString();
    EXPECT_TRUE(errorLog().contains(QStringLiteral("No space left on device"))) << errorLog().toStdString();
    // The letter was found and could not be written: the log says that, never that it was missing.
    EXPECT_FALSE(errorLog().contains(QStringLiteral("No se encontr"))) << errorLog().toStdString();
}

// No letter report in the program folder: the system's notice (which promises the default report
// in its place) is followed by the line that says no letter is printed or sent, and which file is
// missing; nothing is sent and the run ends with 1.
TEST_F(CorridaDesatendidaTest, AMissingLetterReportSaysThatNoLetterIsSent)
{
    configurarCuenta(server_->startTlsPort());
    const QString carta =
        QDir(testing_support::CarpetaPrograma(dir_)).filePath(QStringLiteral("RP_CartaCtaCte.RPT"));
    ASSERT_TRUE(QFile::remove(carta));
    const Ejecucion e = ejecutar();
    sinEnviarNada(e);
    const QString aviso = QStringLiteral(
        "No existe el reporte configurado RP_CartaCtaCte.RPT -Se tomara en su lugar el RP_CARTACTACTE ");
    const QString porQue = QStringLiteral(" ninguna carta: no existe el archivo ") + carta + u'.';
    for (const QString& salida : {e.errores, errorLog()}) {
        EXPECT_TRUE(salida.contains(aviso + QStringLiteral("No se imprime ni se env")))
            << salida.toStdString();
        EXPECT_TRUE(salida.contains(porQue)) << salida.toStdString();
    }
}

// The program folder's letter cut short, in the middle of a line (its last line still reads as a
// whole one) or at a line's end (whole lines, the letter's last bands missing): no letter is made
// from it, no message leaves, and the run fails, its error log naming the file, the line and the
// cut.
TEST_F(CorridaDesatendidaTest, ALetterReportCutShortMakesNoLetterAndFailsTheRun)
{
    configurarCuenta(server_->startTlsPort());
    const QString carta =
        QDir(testing_support::CarpetaPrograma(dir_)).filePath(QStringLiteral("RP_CartaCtaCte.RPT"));
    QFile f(carta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray entera = f.readAll();
    f.close();
    const QByteArray enMedio = entera.left(entera.indexOf("| Comprobante") + 8);
    ASSERT_TRUE(enMedio.endsWith("| Compro"));
    const QByteArray enFinDeLinea = entera.left(entera.indexOf("[Pie de reporte]"));
    ASSERT_TRUE(enFinDeLinea.endsWith("\n\n"));
    for (const QByteArray& cortada : {enMedio, enFinDeLinea}) {
        SCOPED_TRACE(cortada.right(20).toStdString());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(cortada);
        f.close();

        const Ejecucion e = ejecutar();
        ASSERT_TRUE(e.terminada);
        EXPECT_EQ(e.salida, platform::ExitCode(platform::ExitStatus::RunFailed)) << e.errores.toStdString();
        EXPECT_TRUE(recibidos().isEmpty());
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM MA_EMAILMOV WHERE id > ") + logAntes_),
                  QStringList{QStringLiteral("0")});
        EXPECT_TRUE(archivosEnviados().isEmpty());
        const QString linea = QStringLiteral("El reporte RP_CartaCtaCte.RPT no se puede leer: linea %1: ")
                                  .arg(cortada.trimmed().count('\n') + 1);
        EXPECT_TRUE(errorLog().contains(linea + QStringLiteral("falta la linea [Fin]")))
            << errorLog().toStdString();
        EXPECT_TRUE(errorLog().contains(QStringLiteral("el archivo parece cortado")))
            << errorLog().toStdString();
    }
}

}  // namespace
