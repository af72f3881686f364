// The letter run and the unattended run of the balances library, in this process and with no
// window, over a small demo company and a real SMTP server on loopback: no widget is left behind,
// the run's messages share one log-in, every attempt has its send-log row (a refused address, a
// stalled server, a long recipient list), a send log that cannot be written stops the unattended
// run, and the minimum balance is read by one rule.

#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QWidget>

#include "balances/corrida_cartas.h"
#include "balances/corrida_envio.h"
#include "balances/modelo_clientes.h"
#include "balances/modo_envio.h"
#include "balances_test_db.h"
#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/core_test_db.h"
#include "core/file_helpers.h"
#include "demo_data.h"
#include "demo_schema.h"
#include "platform/mail/py_email.h"
#include "platform/report/impresion_qt.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/runtime/settings.h"
#include "platform/suite/impresion.h"
#include "support/loopback_server_test.h"
#include "support/loopback_smtp_server.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace balances;
using namespace core;
using namespace db;

using namespace balances;

namespace {

class CorridaEnvioTest : public LoopbackServerTest<LoopbackSmtpServer, testing_support::SharedDemoDbTest> {
protected:
    static void SetUpTestSuite()
    {
        demo::DemoOptions o;
        o.customers = 50;
        o.vouchers = 500;
        o.baseDate = QDate(2025, 6, 30);
        BuildSuiteDemo(o);
        StartServer();
    }
    static void TearDownTestSuite()
    {
        StopServer();
        SharedDemoDbTest::TearDownTestSuite();
    }
    void BeforeOpen() override { ResetModoEnvioForTests(); }

    void SetUp() override
    {
        LoopbackServerTest::SetUp();
        if (HasFatalFailure()) return;
        gParametroAdicional = QStringLiteral("1");
        entorno_.Preparar(dir_, *server_, [this](const QString& sql) { exec(sql); });
        platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoBloqueo"),
                                     dir_.filePath(QStringLiteral("lock")));
        balances_test::Configurar([this](const QString& sql) { exec(sql); }, QStringLiteral("eMail_De"),
                                  QStringLiteral("cobranzas@empresa.test"));
        recibidosAntes_ = server_->receivedCount();
        loginsAntes_ = server_->authLog().size();
    }
    void TearDown() override
    {
        entorno_.Deshacer();
        core_test::ResetCoreGlobals();
        ResetModoEnvioForTests();
    }

    // Rows of a query on the file, each row's columns joined by "|": the run ends the session.
    QStringList filas(const QString& sql) const
    {
        QStringList r;
        {
            QString error;
            QSqlDatabase db = demo::OpenSqliteFile(file_, QStringLiteral("corrida_envio_test"), &error);
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << error.toStdString();
            while (q.next()) {
                QStringList c;
                for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString();
                r << c.join(QLatin1Char('|'));
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("corrida_envio_test"));
        return r;
    }
    QList<QJsonObject> recibidos() const { return server_->messages().mid(recibidosAntes_); }
    // Only the named customers have an address: the run's list of letters is theirs.
    void soloConCorreo(const std::vector<std::pair<QString, QString>>& correos)
    {
        exec(QStringLiteral("UPDATE MA_CONTACTOS SET email = '', mailPGCB = 0"));
        exec(QStringLiteral("UPDATE MA_CUENTASADIC SET mail = ''"));
        for (const auto& [codigo, mail] : correos)
            exec(QStringLiteral("UPDATE MA_CUENTASADIC SET mail = ") + DB_Dll::SQLValue(mail) +
                 QStringLiteral(" WHERE CODIGO = ") + DB_Dll::SQLValue(codigo));
    }
    // Customers owing at least 1, the ones the unattended run writes to.
    QStringList deudores(int n)
    {
        const QString lista = testing_support::QueryRows(
            gDB->Cnn(),
            QStringLiteral("SELECT s.cuenta FROM ve_saldoscta s JOIN VT_CLIENTES c ON c.CODIGO = s.cuenta "
                           "WHERE s.saldo >= 1 AND c.Dada_de_Baja = 0 ORDER BY 1 LIMIT %1")
                .arg(n));
        return lista.split(QLatin1Char(';'));
    }

    // The three message templates alike (whichever the days choose): subject and body.
    void plantillas(const QString& asunto, const QString& cuerpo)
    {
        for (int n = 1; n <= 3; ++n) {
            balances_test::Configurar([this](const QString& sql) { exec(sql); },
                                      QStringLiteral("EMAIL_ASUNTO%1").arg(n), asunto);
            exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'EMAIL_MENSAJE%1'").arg(n));
            exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES "
                                "('DATOS', 'EMAIL_MENSAJE%1', ' ', ")
                     .arg(n) +
                 DB_Dll::SQLValue(cuerpo) + QStringLiteral(")"));
        }
    }
    // From the file: the run has ended the session.
    QString razonSocial(const QString& codigo) const
    {
        return filas(QStringLiteral("SELECT TRIM(RAZON_SOCIAL) FROM MA_CUENTASADIC WHERE CODIGO = ") +
                     DB_Dll::SQLValue(codigo))
            .value(0);
    }

    void sinCarpetaDeEnvios(const QString& temporal, const QString& motivo);

    // A customer of its own, with its address and document; its account a title account when asked.
    void cliente(const QString& codigo, const QString& nombre, const QString& mail, bool titulo = false)
    {
        exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES (%1, %1, %2)")
                 .arg(DB_Dll::SQLValue(codigo), titulo ? QStringLiteral("1") : QStringLiteral("0")));
        exec(QStringLiteral(
                 "INSERT INTO MA_CUENTASADIC (CODIGO, TIPO, RAZON_SOCIAL, CALLE, NUMERO, LOCALIDAD, "
                 "IVA, NUMERO_DOCUMENTO, IdVendedor, mail) VALUES (%1, 'C', %2, 'San Martin', "
                 "'1450', 'Rosario', 'RI', '30712345678', '   1', %3)")
                 .arg(DB_Dll::SQLValue(codigo), DB_Dll::SQLValue(nombre), DB_Dll::SQLValue(mail)));
    }
    // An entry of the customer's account: a debit (D) or a credit (H) on an ISO date.
    void asiento(const QString& codigo, const QString& fecha, double importe, const char* lado)
    {
        exec(
            QStringLiteral(
                "INSERT INTO MV_ASIENTOS (CUENTA, FECHA, IMPORTE, [DEBE-HABER], IdVendedor) VALUES "
                "(%1, '%2 00:00:00', %3, '%4', '   1')")
                .arg(DB_Dll::SQLValue(codigo), fecha, QString::number(importe, 'f', 2), QLatin1String(lado)));
    }
    // A voucher of the customer with its entry; a receipt ("CB") pays `paga` (an invoice) in full.
    void comprobante(const QString& codigo, const QString& tc, const QString& id, const QString& fecha,
                     double importe, const QString& paga = QString())
    {
        exec(QStringLiteral("INSERT INTO MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, VENCIMIENTO, IMPORTE, "
                            "IDVENDEDOR) VALUES ('%1', '%2', %3, '%4 00:00:00', '%4 00:00:00', %5, '   1')")
                 .arg(tc, id, DB_Dll::SQLValue(codigo), fecha, QString::number(importe, 'f', 2)));
        asiento(codigo, fecha, importe, tc == QLatin1String("CB") ? "H" : "D");
        if (!paga.isEmpty())
            exec(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, FECHA, TC, IDCOMPROBANTE, TCO_ORIGEN, "
                                "IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES (%1, '%2 00:00:00', '%3', '%4', 'FC', "
                                "'%5', %6)")
                     .arg(DB_Dll::SQLValue(codigo), fecha, tc, id, paga, QString::number(importe, 'f', 2)));
    }
    // The letter run over the list as the unattended run loads it (the customers with an address
    // checked), its letters printed to files and each message sent at once.
    ResultadoCorrida corridaDeCartas(const OpcionesCorrida& o, const EventosCorrida& ev = {})
    {
        messaging::gModoEnvio = 1;
        ModeloClientes modelo;
        FiltroClientes filtro;
        filtro.saldoMinimo = o.saldoMayorA;
        OpcionesCarga carga;
        carga.desatendido = true;
        carga.fechaServidor = FechaServidor();
        CargarFilasClientes(
            filtro, carga, [](qint64, qint64) { return true; },
            [&modelo](FilaCliente&& fila) { modelo.Agregar(std::move(fila)); });
        platform::gImpresion->Destino = platform::ImpresionReportes::DestinoArchivo;
        QString extension = QStringLiteral(".RPT");
        platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"),
                                               ArchivoTemporal(QString(), extension));
        platform::gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), 7);
        FilasCorrida corrida;
        corrida.modelo = &modelo;
        for (int i = 0; i < modelo.rowCount(); ++i) corrida.orden.push_back(i);
        return EjecutarCorridaCartas(o, corrida, ev);
    }
    // The files the run left in its send folders, by name.
    QStringList enviados() const
    {
        QStringList r;
        QDirIterator it(QDir(entorno_.temporal).filePath(QStringLiteral("E-MAILS/ENVIOS")), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            r << it.fileInfo().fileName();
        }
        r.sort();
        return r;
    }
    QString enviado(const QString& nombre) const
    {
        QDirIterator it(QDir(entorno_.temporal).filePath(QStringLiteral("E-MAILS/ENVIOS")), {nombre},
                        QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    balances_test::EntornoCorrida entorno_;
    int recibidosAntes_ = 0;
    qsizetype loginsAntes_ = 0;
};

TEST_F(CorridaEnvioTest, UnattendedRunLeavesNoWindowAndSendsEachLetterOnOneLogIn)
{
    const qsizetype ventanasAntes = QApplication::allWidgets().size();
    // The customers the list checks when the run loads it.
    QStringList conCorreo;
    FiltroClientes filtro;
    filtro.saldoMinimo = QStringLiteral("1");
    OpcionesCarga carga;
    carga.desatendido = true;
    carga.fechaServidor = FechaServidor();
    CargarFilasClientes(
        filtro, carga, [](qint64, qint64) { return true; },
        [&](FilaCliente&& f) {
            if (f.marcada) conCorreo << f.codigo();
        });
    conCorreo.sort();
    ASSERT_GT(conCorreo.size(), 10);
    const QString antes = filas(QStringLiteral("SELECT IFNULL(MAX(id), 0) FROM MA_EMAILMOV")).value(0);

    EXPECT_EQ(EjecutarCorridaDesatendida(), 0);

    // The message form is never made: no window is left over, however many letters went out.
    EXPECT_EQ(QApplication::allWidgets().size(), ventanasAntes);
    EXPECT_FALSE(gDB.exists());  // the run ended the session
    EXPECT_EQ(filas(QStringLiteral("SELECT Cuenta FROM MA_EMAILMOV WHERE id > %1 ORDER BY 1").arg(antes)),
              conCorreo);
    EXPECT_EQ(
        filas(QStringLiteral("SELECT COUNT(*) FROM MA_EMAILMOV WHERE id > %1 AND Status <> 'OK'").arg(antes)),
        QStringList{QStringLiteral("0")});
    EXPECT_EQ(recibidos().size(), conCorreo.size());
    // One connection and one log-in for the whole run; each letter its own transaction.
    EXPECT_EQ(server_->authLog().size(), loginsAntes_ + 1);
    // The forced options, whatever was saved: minimum 1, annulled rows hidden, nothing more.
    const OpcionesCorrida o =
        OpcionesDesatendidas(OpcionesMensaje{}, QDateTime(QDate(2025, 6, 30), QTime(9, 0)));
    EXPECT_EQ(o.destino, DestinoCarta::Mensaje);
    EXPECT_TRUE(o.desatendido);
    EXPECT_EQ(o.saldoMayorA, QStringLiteral("1"));
    EXPECT_EQ(o.noMostrarAnuladas, 1);
    EXPECT_FALSE(o.remitosPendientes || o.detalle || o.imputacion);
    EXPECT_EQ(o.fechaDesde, QString());
    EXPECT_EQ(o.fechaHasta, QStringLiteral("30/06/2025"));
}

// A send log that cannot be written (here from the second customer on) stops the unattended
// run: the answer its error box gets never lets it mail customers who would have no row, and the
// reason the database gave is told.
TEST_F(CorridaEnvioTest, SendLogWritesFailingFromTheSecondCustomerOnStopTheRun)
{
    const QStringList codigos = deudores(4);
    ASSERT_EQ(codigos.size(), 4);
    soloConCorreo({{codigos[0], QStringLiteral("uno@ejemplo.test")},
                   {codigos[1], QStringLiteral("dos@ejemplo.test")},
                   {codigos[2], QStringLiteral("tres@ejemplo.test")},
                   {codigos[3], QStringLiteral("cuatro@ejemplo.test")}});
    plantillas(QStringLiteral("Saldo pendiente de <NOMBRE>"), QStringLiteral("Estimado <NOMBRE>"));
    exec(
        QStringLiteral("CREATE TRIGGER lleno BEFORE INSERT ON MA_EMAILMOV WHEN (SELECT COUNT(*) FROM "
                       "MA_EMAILMOV) >= 1 BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    exec(QStringLiteral("DELETE FROM MA_EMAILMOV"));

    EXPECT_GT(EjecutarCorridaDesatendida(), 0);

    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM MA_EMAILMOV")), QStringList{QStringLiteral("1")});
    // The second customer's mail had gone before its row failed; nobody after it was mailed.
    EXPECT_EQ(recibidos().size(), 2);
    // The write's own error box (answered as unattended: Ignore), then the stop and its reason.
    QStringList avisos;
    for (const auto& b : boxes_->asked()) avisos << b.prompt;
    ASSERT_GE(avisos.size(), 2);
    EXPECT_TRUE(avisos[avisos.size() - 2].contains(QStringLiteral("database or disk is full")))
        << avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(avisos.last().startsWith(QStringLiteral("No se pudo grabar el registro de envios: ")))
        << avisos.last().toStdString();
    EXPECT_TRUE(avisos.last().contains(QStringLiteral("database or disk is full")))
        << avisos.last().toStdString();
    // The stop names the customer who was mailed without a row, the message's subject and the
    // time it went.
    const QString nombre = razonSocial(codigos[1]);
    ASSERT_FALSE(nombre.isEmpty());
    const QRegularExpression linea(
        QStringLiteral("El mensaje al cliente ") +
        QRegularExpression::escape(codigos[1] + QLatin1Char(' ') + nombre) + QStringLiteral(" \\(asunto \"") +
        QRegularExpression::escape(QStringLiteral("Saldo pendiente de ") + nombre) +
        QStringLiteral("\", (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)\\) fue enviado sin su registro"));
    const QRegularExpressionMatch m = linea.match(avisos.last());
    ASSERT_TRUE(m.hasMatch()) << avisos.last().toStdString();
    const QDateTime hora = QDateTime::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    EXPECT_LE(qAbs(hora.secsTo(QDateTime::currentDateTime())), 120) << m.captured(1).toStdString();
    EXPECT_FALSE(avisos.last().contains(codigos[0])) << avisos.last().toStdString();
}

// A customer's data is text in the HTML body, whatever it holds: a name with markup reaches the
// customer's mail escaped, while the markup the user wrote in the template stays markup. The
// plain body and the subject keep the name as it is.
TEST_F(CorridaEnvioTest, AHostileNameReachesTheHtmlBodyAsText)
{
    const QStringList codigos = deudores(1);
    ASSERT_EQ(codigos.size(), 1);
    soloConCorreo({{codigos[0], QStringLiteral("hostil@ejemplo.test")}});
    const QString nombre = QStringLiteral("<script>alert('x')</script> & \"Hijos\"");
    exec(QStringLiteral("UPDATE MA_CUENTASADIC SET RAZON_SOCIAL = ") + DB_Dll::SQLValue(nombre) +
         QStringLiteral(" WHERE CODIGO = ") + DB_Dll::SQLValue(codigos[0]));
    plantillas(QStringLiteral("Saldo de <NOMBRE>"),
               QStringLiteral("<p>Estimado <b><NOMBRE></b>:</p>\r\n<DETALLE>"));

    EXPECT_EQ(EjecutarCorridaDesatendida(), 0);

    const QList<QJsonObject> mails = recibidos();
    ASSERT_EQ(mails.size(), 1);
    const QString html = mails[0][QStringLiteral("html")].toString();
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<p>Estimado <b>&lt;script&gt;alert('x')&lt;/script&gt; &amp; &quot;Hijos&quot;</b>:</p>")))
        << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive)) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("SALDO ACTUAL"))) << html.toStdString();
    EXPECT_TRUE(mails[0][QStringLiteral("text")].toString().contains(QStringLiteral("Estimado <b>") + nombre))
        << mails[0][QStringLiteral("text")].toString().toStdString();
    EXPECT_TRUE(mails[0][QStringLiteral("subject")].toString().contains(QStringLiteral("<script>alert('x')")))
        << mails[0][QStringLiteral("subject")].toString().toStdString();
}

// Each customer's fault ends in that customer's own row, and the run goes on with the next one.
TEST_F(CorridaEnvioTest, EveryAttemptHasItsRowAndTheRunGoesOn)
{
    platform::SetSettingOverride(QStringLiteral("Mail/TimeoutSeconds"), QStringLiteral("2"));
    QStringList larga;
    while (larga.join(QLatin1Char(';')).size() < 10000)
        larga << QStringLiteral("destinatario.%1.de.una.lista.muy.larga@clientes.ejemplo.test")
                     .arg(larga.size());
    const QStringList codigos = deudores(4);
    ASSERT_EQ(codigos.size(), 4);
    const struct {
        QString mail;
        QString estado;  // the row's status
    } casos[] = {
        {QStringLiteral("cliente@ejemplo.test\r\nRCPT TO:<otro@ejemplo.test>"),
         QStringLiteral(
             "ERROR AL ENVIAR: No se ha podido agregar los destinatarios el correo con los parametros "
             "indicados, verifiquelo y vuelva a intentarlo (la direcci\u00F3n del destinatario "
             "\"cliente@ejemplo.test<CR><LF>RCPT TO:<otro@ejemplo.test>\" tiene caracteres de control (CR, "
             "LF))")},
        {QStringLiteral("demorar@ejemplo.test"),
         QStringLiteral(
             "ERROR AL ENVIAR: No se pudo enviar el correo, verifique la configuracion de la cuenta "
             "(el servidor no respondi\u00F3 en 2 s)")},
        {larga.join(QLatin1Char(';')), QStringLiteral("OK")},
        {QStringLiteral("normal@ejemplo.test"), QStringLiteral("OK")},
    };
    std::vector<std::pair<QString, QString>> correos;
    for (int i = 0; i < 4; ++i) correos.emplace_back(codigos[i], casos[i].mail);
    soloConCorreo(correos);

    EXPECT_EQ(EjecutarCorridaDesatendida(), 2);

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QStringList fila =
            filas(QStringLiteral("SELECT Status, Para FROM MA_EMAILMOV WHERE Cuenta = '%1'").arg(codigos[i]));
        ASSERT_EQ(fila.size(), 1);
        EXPECT_EQ(fila[0].section(QLatin1Char('|'), 0, 0), casos[i].estado);
        // The recipient list is logged whole, as the list holds it.
        EXPECT_EQ(fila[0].section(QLatin1Char('|'), 1), casos[i].mail + QLatin1Char(' '));
    }
    bool larguisima = false;
    for (const QJsonObject& m : recibidos())
        if (m[QStringLiteral("rcpt_tos")].toArray().size() == larga.size()) larguisima = true;
    EXPECT_TRUE(larguisima);
}

// A send folder that cannot be made: no letter is written anywhere else (not in the working
// folder), no message leaves without its letter, each customer's row names the folder and why,
// the folder's box comes first, and the run counts every customer as failed.
void CorridaEnvioTest::sinCarpetaDeEnvios(const QString& temporal, const QString& motivo)
{
    const QStringList codigos = deudores(2);
    ASSERT_EQ(codigos.size(), 2);
    soloConCorreo(
        {{codigos[0], QStringLiteral("uno@ejemplo.test")}, {codigos[1], QStringLiteral("dos@ejemplo.test")}});
    exec(QStringLiteral("DELETE FROM MA_EMAILMOV"));
    qputenv("TEMP", temporal.toLocal8Bit());
    qputenv("TMP", temporal.toLocal8Bit());
    const QString trabajo = dir_.filePath(QStringLiteral("trabajo"));
    QDir().mkpath(trabajo);
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(trabajo));
    const int fallidos = EjecutarCorridaDesatendida();
    QDir::setCurrent(antes);

    EXPECT_EQ(fallidos, 2);
    EXPECT_TRUE(recibidos().isEmpty());
    EXPECT_EQ(QDir(trabajo).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    const QStringList log =
        filas(QStringLiteral("SELECT Cuenta, Status, Adjunto FROM MA_EMAILMOV ORDER BY 1"));
    ASSERT_EQ(log.size(), 2);
    for (const QString& fila : log) {
        EXPECT_TRUE(fila.section(u'|', 1, 1).startsWith(QStringLiteral("ERROR AL ENVIAR: ")))
            << fila.toStdString();
        EXPECT_TRUE(fila.section(u'|', 1, 1).contains(motivo)) << fila.toStdString();
        EXPECT_EQ(fila.section(u'|', 2), QString()) << fila.toStdString();
    }
    ASSERT_FALSE(boxes_->asked().empty());
    EXPECT_TRUE(boxes_->asked().front().prompt.contains(motivo))
        << boxes_->asked().front().prompt.toStdString();
}

TEST_F(CorridaEnvioTest, ATemporaryFolderBelowAPlainFileWritesAndSendsNoLetter)
{
    const QString archivo = dir_.filePath(QStringLiteral("archivo"));
    ASSERT_TRUE(QFile(archivo).open(QIODevice::WriteOnly));
    sinCarpetaDeEnvios(archivo + QStringLiteral("/tmp"),
                       QStringLiteral("No existe la carpeta temporal ") + archivo + QStringLiteral("/tmp"));
}

// A link in the place of the send folders' first level (someone else's folder) is not written
// through, nor is the working folder written instead.
TEST_F(CorridaEnvioTest, ASendFolderThatIsALinkWritesAndSendsNoLetter)
{
    const QString temporal = dir_.filePath(QStringLiteral("con_enlace"));
    const QString ajena = dir_.filePath(QStringLiteral("ajena"));
    QDir().mkpath(temporal);
    QDir().mkpath(ajena);
    ASSERT_TRUE(QFile::link(ajena, temporal + QStringLiteral("/E-MAILS")));
    sinCarpetaDeEnvios(
        temporal, QStringLiteral("La carpeta ") + temporal + QStringLiteral("/E-MAILS no es del usuario"));
    EXPECT_EQ(QDir(ajena).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// A request to end (SIGTERM: the next run of the task stopping this one) that comes while a
// customer's letter is being made lets that letter go no further: no mail, no send-log row, and
// the run ends there. It may come once the letter is composed or while the mail component is made
// (the mail and TLS libraries take a while to load): then the mail server is not even reached. Or
// it comes while the server is reached and logged in to: the log-in is held by the server until
// the signal is sent, and the message still does not go. The request stays for the rest of a
// process, so each run goes in a copy of this test program.
TEST_F(CorridaEnvioTest, AStopAskedWhileALetterIsMadeSendsNothingMore)
{
    const QString momento = qEnvironmentVariable("SALDOS_PARADA_EN_CARTA");
    if (momento.isEmpty()) {
        for (const QString& cuando :
             {QStringLiteral("compuesta"), QStringLiteral("componente"), QStringLiteral("ingreso")}) {
            SCOPED_TRACE(cuando.toStdString());
            QProcess copia;
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            entorno.insert(QStringLiteral("SALDOS_PARADA_EN_CARTA"), cuando);
            copia.setProcessEnvironment(entorno);
            copia.setProcessChannelMode(QProcess::MergedChannels);
            copia.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral(
                            "--gtest_filter=CorridaEnvioTest.AStopAskedWhileALetterIsMadeSendsNothingMore")});
            ASSERT_TRUE(copia.waitForFinished(300000));
            const QString salida = QString::fromLocal8Bit(copia.readAll());
            EXPECT_EQ(copia.exitCode(), 0) << salida.toStdString();
            EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
        }
        return;
    }
    const QStringList codigos = deudores(3);
    ASSERT_EQ(codigos.size(), 3);
    soloConCorreo({{codigos[0], QStringLiteral("uno@ejemplo.test")},
                   {codigos[1], QStringLiteral("dos@ejemplo.test")},
                   {codigos[2], QStringLiteral("tres@ejemplo.test")}});
    plantillas(QStringLiteral("Saldo de <NOMBRE>"), QStringLiteral("Estimado <NOMBRE>"));
    exec(QStringLiteral("DELETE FROM MA_EMAILMOV"));
    const qsizetype conexiones = server_->connectionLog().size();

    // The run as the unattended run makes it, its letters to files and sent at once.
    platform::EndInOrderOnSignals();
    // The request comes once the first letter is printed and its message composed, while the
    // mail component of its send is made, or while its send logs in.
    const bool alComponer = momento == QStringLiteral("compuesta");
    const bool alIngresar = momento == QStringLiteral("ingreso");
    int compuestos = 0;
    EventosCorrida ev;
    ev.soloMensaje = [&compuestos, alComponer](bool) {
        if (++compuestos == 1 && alComponer) ::raise(SIGTERM);
    };
    int componentes = 0;
    if (momento == QStringLiteral("componente"))
        mail::SetCargadorBiblioteca([&componentes] {
            ++componentes;
            ::raise(SIGTERM);
            return true;
        });
    // This thread waits in the log-in for the server's answer: another one sends the signal.
    std::atomic<bool> corridaTerminada = false;
    bool senalEnIngreso = false;
    std::thread ingreso;
    if (alIngresar) {
        ASSERT_TRUE(server_->HoldNextLogIn());
        ingreso = std::thread([&] {
            balances_test::Esperar([&] { return server_->LogInHeld() || corridaTerminada; });
            senalEnIngreso = server_->LogInHeld();
            if (senalEnIngreso) ::kill(::getpid(), SIGTERM);
            server_->ReleaseLogIn();
        });
    }

    const ResultadoCorrida r =
        corridaDeCartas(OpcionesDesatendidas(CargarOpcionesMensaje(), FechaServidor()), ev);
    mail::SetCargadorBiblioteca({});
    corridaTerminada = true;
    if (ingreso.joinable()) ingreso.join();

    EXPECT_TRUE(platform::EndRequested());
    EXPECT_EQ(compuestos, 1);
    EXPECT_EQ(componentes, momento == QStringLiteral("componente") ? 1 : 0);
    EXPECT_EQ(senalEnIngreso, alIngresar);
    EXPECT_EQ(r.fallidos, 1);
    EXPECT_TRUE(recibidos().isEmpty());
    // Stopped in its log-in, the send had connected and logged in; stopped before, it had not.
    EXPECT_EQ(server_->connectionLog().size(), conexiones + (alIngresar ? 1 : 0));
    EXPECT_EQ(server_->authLog().size(), loginsAntes_ + (alIngresar ? 1 : 0));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM MA_EMAILMOV")), QStringList{QStringLiteral("0")});
}

// Annulled vouchers hidden (the form's default) and a start date after the customer's one unpaid
// invoice: the two receipts in the dates are paid in full, so no voucher row is left to list. The
// letter mailed still names the customer, with its address and document, and states the current
// balance that the message's text states, as the customer reads it in the PDF.
TEST_F(CorridaEnvioTest, ALetterWithNoVoucherLeftInItsDatesNamesTheCustomerAndStatesItsBalance)
{
    soloConCorreo({});
    const QString codigo = QStringLiteral("ZZRECIBOS");
    cliente(codigo, QStringLiteral("Ferreteria Los Recibos SRL"), QStringLiteral("recibos@ejemplo.test"));
    comprobante(codigo, QStringLiteral("FC"), QStringLiteral("000990000001A"), QStringLiteral("2025-05-02"),
                1000);
    comprobante(codigo, QStringLiteral("FC"), QStringLiteral("000990000002A"), QStringLiteral("2025-05-20"),
                2500);
    comprobante(codigo, QStringLiteral("FC"), QStringLiteral("000990000003A"), QStringLiteral("2025-06-06"),
                284838.70);
    comprobante(codigo, QStringLiteral("CB"), QStringLiteral("000990000001X"), QStringLiteral("2025-06-10"),
                1000, QStringLiteral("000990000001A"));
    comprobante(codigo, QStringLiteral("CB"), QStringLiteral("000990000002X"), QStringLiteral("2025-06-12"),
                2500, QStringLiteral("000990000002A"));
    plantillas(QStringLiteral("Saldo de <NOMBRE>"), QStringLiteral("Estimado <NOMBRE>:\r\n<DETALLE>"));
    exec(QStringLiteral("DELETE FROM MA_EMAILMOV"));
    // The unattended run's options (annulled vouchers hidden), from the start date on.
    OpcionesCorrida o = OpcionesDesatendidas(CargarOpcionesMensaje(), FechaServidor());
    o.fechaDesde = QStringLiteral("07/06/2025");

    const ResultadoCorrida r = corridaDeCartas(o);

    EXPECT_EQ(r.fallidos, 0);
    ASSERT_EQ(recibidos().size(), 1);
    EXPECT_TRUE(recibidos()[0][QStringLiteral("text")].toString().contains(QStringLiteral("284.838,70")));
    const QString pdf = enviado(codigo + QStringLiteral("1.PDF"));
    ASSERT_FALSE(pdf.isEmpty()) << enviados().join(QLatin1Char(' ')).toStdString();
    const QString carta = testing_support::TextoPdf(pdf).replace(
        QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    EXPECT_TRUE(carta.contains(QStringLiteral("Se\u00F1ores"))) << carta.toStdString();
    EXPECT_TRUE(carta.contains(QStringLiteral("Ferreteria Los Recibos SRL\nSan Martin 1450\nRosario\n")))
        << carta.toStdString();
    EXPECT_TRUE(carta.contains(QStringLiteral("CUIT / Documento: 30712345678 - IVA: RI")))
        << carta.toStdString();
    EXPECT_TRUE(carta.contains(QStringLiteral("Cliente N\u00B0 ZZRECIBOS"))) << carta.toStdString();
    EXPECT_TRUE(carta.contains(QStringLiteral("Saldo actual 284.838,70"))) << carta.toStdString();
    // The paid receipts stay out, as the box asks.
    EXPECT_FALSE(carta.contains(QStringLiteral("CB X"))) << carta.toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT Cuenta, Status FROM MA_EMAILMOV")),
              QStringList{codigo + QStringLiteral("|OK")});
}

// A letter that would still name nobody (its selection picks no row) is neither written nor sent:
// a balance that is all after today (below the letter's minimum up to today) and a title account
// with no voucher (the ledger makes no row of a title account). Each one's row in the send log says why, the
// run goes on with the next customer, and both count as not sent.
TEST_F(CorridaEnvioTest, ALetterThatWouldNameNobodyIsNotSentAndItsRowSaysWhy)
{
    const QStringList deudor = deudores(1);
    ASSERT_EQ(deudor.size(), 1);
    soloConCorreo({{deudor[0], QStringLiteral("deudor@ejemplo.test")}});
    cliente(QStringLiteral("ZZFUTURO"), QStringLiteral("Saldo Futuro SA"),
            QStringLiteral("futuro@ejemplo.test"));
    asiento(QStringLiteral("ZZFUTURO"), QStringLiteral("2099-01-02"), 500, "D");
    cliente(QStringLiteral("ZZTITULO"), QStringLiteral("Cuenta Titulo SA"),
            QStringLiteral("titulo@ejemplo.test"), true);
    asiento(QStringLiteral("ZZTITULO"), QStringLiteral("2025-06-01"), 700, "D");
    exec(QStringLiteral("DELETE FROM MA_EMAILMOV"));

    EXPECT_EQ(EjecutarCorridaDesatendida(), 2);

    const QString prefijo = QStringLiteral(
        "ERROR AL ENVIAR: La carta del cliente %1 quedar\u00EDa sin su nombre "
        "ni su saldo y no se imprime ni se env\u00EDa: ");
    const QStringList esperado = {
        deudor[0] + QStringLiteral("|OK|") + deudor[0] + QStringLiteral("1.PDF"),
        QStringLiteral("ZZFUTURO|") + prefijo.arg(QStringLiteral("ZZFUTURO")) +
            QStringLiteral("su saldo actual, 0,00, es menor que el saldo m\u00EDnimo de la carta, 1,00|"),
        QStringLiteral("ZZTITULO|") + prefijo.arg(QStringLiteral("ZZTITULO")) +
            QStringLiteral("su cuenta corriente no tiene ninguna fila (la cuenta no est\u00E1 en el plan de "
                           "cuentas o es una cuenta t\u00EDtulo, y no tiene comprobantes en las fechas de la "
                           "carta)|"),
    };
    QStringList log =
        filas(QStringLiteral("SELECT Cuenta, Status, Adjunto FROM MA_EMAILMOV ORDER BY Cuenta"));
    for (QString& fila : log)
        fila = fila.section(QLatin1Char('|'), 0, 1) + QLatin1Char('|') +
               QFileInfo(fila.section(QLatin1Char('|'), 2)).fileName();
    EXPECT_EQ(log, esperado);
    ASSERT_EQ(recibidos().size(), 1);
    EXPECT_EQ(recibidos()[0][QStringLiteral("rcpt_tos")].toArray().at(0).toString(),
              QStringLiteral("deudor@ejemplo.test"));
    // No letter of theirs was written.
    for (const QString& f : enviados()) EXPECT_FALSE(f.startsWith(QStringLiteral("ZZ"))) << f.toStdString();
}

// The unattended run makes no status bar, but the bar's data step is still done: the workstation's
// cash register gets its row when it has none.
TEST_F(CorridaEnvioTest, TheUnattendedRunWritesTheMissingCashRegisterRow)
{
    soloConCorreo({});
    exec(QStringLiteral("DELETE FROM TA_CAJAS"));
    gCaja = QStringLiteral("7");
    EjecutarCorridaDesatendida();
    EXPECT_EQ(filas(QStringLiteral("SELECT IDCAJAS, DESCRIPCION FROM TA_CAJAS")),
              QStringList{QStringLiteral("   7|CAJA 7")});
}

// "1.500,50" is the same minimum for the list and for the letter's selection.
TEST(SaldoMinimo, OneRuleForTheListAndTheLetter)
{
    for (const char* texto : {"1.500,50", "1500 pesos", "12,5", "12.5", "1.500", "-3", "0"}) {
        SCOPED_TRACE(texto);
        FiltroClientes filtro;
        filtro.saldoMinimo = QString::fromLatin1(texto);
        const QString lista = CondicionClientes(filtro).section(QStringLiteral("saldo >= "), 1).trimmed();
        const QString carta = FormulaSeleccionCarta(QStringLiteral("PC|1"), QString::fromLatin1(texto), 0)
                                  .section(QStringLiteral(">= "), 1)
                                  .trimmed();
        if (carta.isEmpty())
            EXPECT_EQ(lista.toDouble(), 0.0);
        else
            EXPECT_EQ(carta.toDouble(), lista.toDouble())
                << lista.toStdString() << " / " << carta.toStdString();
    }
}

}  // namespace
