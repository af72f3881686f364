#pragma once
// The demo company (300 customers, a fixed "today") on a real SQLite file, opened as gDB, with
// three customers made for the list's edge cases: "ZZSINCONTACTO" (no contact, no MAIL),
// "ZZDOSCONTACTOS" (two balance-letter contacts) and "ZZSINCPTES" (a balance without unpaid
// vouchers).

#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "balances/modo_envio.h"
#include "platform/report/impresion_qt.h"
#include "platform/runtime/settings.h"
#include "support/demo_db_test.h"
#include "support/loopback_smtp_server.h"

namespace balances_test {

inline const QDate kHoy(2025, 6, 30);

class DemoDbTest : public testing_support::SharedDemoDbTest {
protected:
    void BeforeOpen() override { balances::ResetModoEnvioForTests(); }
    void SetUp() override
    {
        SharedDemoDbTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* codigo : {"ZZSINCONTACTO", "ZZDOSCONTACTOS", "ZZSINCPTES"}) {
            const QString c = QString::fromLatin1(codigo);
            exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('%1', 'Cliente %1')")
                     .arg(c));
            exec(QStringLiteral(
                     "INSERT INTO MA_CUENTASADIC (CODIGO, TIPO, RAZON_SOCIAL, CALLE, NUMERO, PISO, "
                     "LOCALIDAD, IdVendedor, mail) VALUES ('%1', 'C', 'Cliente %1', 'Mitre', '100', "
                     "NULL, 'Rosario', '   1', '')")
                     .arg(c));
            exec(
                QStringLiteral("INSERT INTO MV_ASIENTOS (CUENTA, FECHA, IMPORTE, [DEBE-HABER]) VALUES ('%1', "
                               "'2025-06-01 00:00:00', 1234.56, 'D')")
                    .arg(c));
        }
        exec(
            QStringLiteral("INSERT INTO MA_CONTACTOS (email, CuentaRel, mailPGCB) VALUES "
                           "('a@x.example', 'ZZDOSCONTACTOS', 1), ('b@x.example', 'ZZDOSCONTACTOS', 1), "
                           "('noletter@x.example', 'ZZDOSCONTACTOS', 0)"));
    }
    void TearDown() override
    {
        core_test::ResetCoreGlobals();
        balances::ResetModoEnvioForTests();
    }
};

// A configuration value of group "DATOS", set again (`exec` runs SQLite text on the test's file).
inline void Configurar(const std::function<void(const QString&)>& exec, const QString& clave,
                       const QString& valor)
{
    exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
    exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', '%2')")
             .arg(clave, valor));
}

// What a letter run in this process needs around the open demo database: the letter report in a
// program folder of the test's own, a temporary folder for TEMP and TMP, the session's user and
// workstation, the loopback mail server's authority, the company's mail account on that server
// (not the demo user's own) and the print component over the open connection.
class EntornoCorrida {
public:
    void Preparar(const QTemporaryDir& dir, const LoopbackSmtpServer& server,
                  const std::function<void(const QString&)>& exec)
    {
        core::gUnidadNegocio = QStringLiteral("   1");
        core::gUsuarioLogeado = QStringLiteral("ADMIN");
        db::gDB->gUsuario = QStringLiteral("ADMIN");
        core::gPuesto = QStringLiteral("PRUEBA|1");
        ASSERT_TRUE(QFile::copy(QStringLiteral(SALDOS_SOURCE_DIR "/reports/RP_CartaCtaCte.RPT"),
                                programa.file(QStringLiteral("RP_CartaCtaCte.RPT"))));
        temporal = dir.filePath(QStringLiteral("tmp"));
        QDir().mkpath(temporal);
        qputenv("TEMP", temporal.toLocal8Bit());
        qputenv("TMP", temporal.toLocal8Bit());
        platform::ClearSettingOverrides();
        server.UseForMail();
        Configurar(exec, QStringLiteral("email_server"), QStringLiteral("Otro"));
        Configurar(exec, QStringLiteral("eMail_OtroServer"), server.host());
        Configurar(exec, QStringLiteral("email_usuario"), QString::fromLatin1(LoopbackSmtpServer::kUser));
        Configurar(exec, QStringLiteral("email_password"),
                   QString::fromLatin1(LoopbackSmtpServer::kPassword));
        Configurar(exec, QStringLiteral("email_puerto"), QString::number(server.startTlsPort()));
        exec(QStringLiteral(
            "UPDATE TA_USUARIOS SET eMail_Server = NULL, email_usuario = NULL, email_Password = NULL, "
            "email_ServerOtro = NULL, email_de = NULL"));
        report::InstalarImpresion([] { return db::gDB->gCnn.get(); });
    }
    void Deshacer()
    {
        platform::gImpresion.setFactory({});
        platform::gImpresion.Release();
        report::SetPreviewHook({});
        report::SetConnectionProvider({});
        platform::ClearSettingOverrides();
        qunsetenv("TEMP");
        qunsetenv("TMP");
    }

    testing_support::ProgramFolderScope programa;
    QString temporal;
};

// The text of the running copy's lock file (its holder's process id), empty when there is none.
inline QByteArray TextoBloqueo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// Waits until `listo` holds, looking every 50 ms. False when it still does not after two minutes:
// the bound only keeps a broken test from hanging (a loaded machine starts processes slowly).
inline bool Esperar(const std::function<bool()>& listo)
{
    for (int i = 0; i < 2400; ++i) {
        if (listo()) return true;
        QThread::msleep(50);
    }
    return listo();
}

// Starts a running copy of this program that holds the lock `bloqueo` (this test program again,
// running only the test TareaBloqueo.CopiaQueEspera, which takes the lock and waits 120 s; with
// `sorda` it ignores SIGTERM, as a copy hung in a send would not end), and waits until the lock
// file names it. False when it did not start or never took the lock.
inline bool IniciarCopiaQueEspera(QProcess& copia, const QString& bloqueo, bool sorda = false)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("SALDOS_TAREA_COPIA_ESPERA"), QStringLiteral("1"));
    if (sorda) entorno.insert(QStringLiteral("SALDOS_TAREA_COPIA_SORDA"), QStringLiteral("1"));
    entorno.insert(QStringLiteral("SALDOS_TAREA_ARCHIVOBLOQUEO"), bloqueo);
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    copia.setProcessEnvironment(entorno);
    copia.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TareaBloqueo.CopiaQueEspera")});
    if (!copia.waitForStarted()) return false;
    const QByteArray pid = QByteArray::number(copia.processId());
    return Esperar([&] { return TextoBloqueo(bloqueo) == pid; });
}

}  // namespace balances_test
