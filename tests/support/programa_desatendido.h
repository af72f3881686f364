#pragma once
// The built program run unattended by the tests, as the suite and the scheduled task start it:
// on a copy of a demo company in a folder of the test's own, with the settings, configuration
// and data folders of that folder, and a time bound, since a program that waited for a user
// would never end.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "demo_data.h"

namespace testing_support {

struct Ejecucion {
    int salida = -1;
    bool terminada = false;
    QString errores;
};

// The program folder of the run: "programa" under the test's folder.
inline QString CarpetaPrograma(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("programa"));
}

// Copies the demo company's files (the company and its companion) from the template folder into
// the test's folder, makes the program folder and puts the balance letter's report in it, taken
// from beside the program.
inline void PrepararCarpeta(const QTemporaryDir& plantilla, const QTemporaryDir& dir, const QString& programa)
{
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(CarpetaPrograma(dir));
    for (const char* nombre : {"DEMO.db", "JGP_CPTCHQFTSMH.db"}) {
        const QString n = QString::fromLatin1(nombre);
        ASSERT_TRUE(QFile::copy(plantilla.filePath(n), dir.filePath(n))) << nombre;
    }
    const QString carta = QFileInfo(programa).absolutePath() + QStringLiteral("/RP_CartaCtaCte.RPT");
    ASSERT_TRUE(
        QFile::copy(carta, QDir(CarpetaPrograma(dir)).filePath(QStringLiteral("RP_CartaCtaCte.RPT"))));
}

// The run's environment: the system's, the offscreen platform, and the program, settings,
// configuration and data folders of the test's folder. Callers add their own.
inline QProcessEnvironment EntornoDesatendido(const QTemporaryDir& dir)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("SALDOS_PROGRAM_DIR"), CarpetaPrograma(dir));
    entorno.insert(QStringLiteral("SALDOS_SETTINGS_FILE"), dir.filePath(QStringLiteral("saldos.conf")));
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    // Where the error log goes when the program folder refuses it.
    entorno.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("datos")));
    return entorno;
}

// Runs the program in the test's folder; a run still going after `limiteMs` is killed and
// counts as not ended.
inline Ejecucion EjecutarPrograma(const QString& programa, const QStringList& argumentos,
                                  const QTemporaryDir& dir, const QProcessEnvironment& entorno, int limiteMs)
{
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.setWorkingDirectory(dir.path());
    proceso.start(programa, argumentos);
    Ejecucion e;
    if (!proceso.waitForStarted(10000)) return e;
    e.terminada = proceso.waitForFinished(limiteMs);
    if (!e.terminada) {
        proceso.kill();
        proceso.waitForFinished(5000);
    }
    e.salida = proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
    e.errores = QString::fromLocal8Bit(proceso.readAllStandardError());
    return e;
}

// Runs a statement on a SQLite file through a connection of its own (`conexion`), closed after.
inline void EjecutarSqlEnArchivo(const QString& archivo, const QString& conexion, const QString& sql)
{
    {
        QString error;
        QSqlDatabase db = demo::OpenSqliteFile(archivo, conexion, &error);
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(conexion);
}

}  // namespace testing_support
