// The start of a window program: a settings file that cannot be read is said once, in a box that
// names it and the reason, and the program goes on with every key at its default.

#include <gtest/gtest.h>

#include <memory>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/runtime/message_box.h"
#include "platform/runtime/settings.h"
#include "platform/widgets/program_start.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

namespace {

TEST(ProgramStartTest, AnUnreadableSettingsFileIsSaidOnceInABoxAndTheDefaultsApply)
{
    QTemporaryDir dir;
    const QByteArray antes = qgetenv("SALDOS_SETTINGS_FILE");
    auto cajas = std::make_shared<platform::ScriptedAnswerer>();
    platform::SetMessageBoxAnswerer(cajas);

    // A readable file: nothing to say.
    qputenv("SALDOS_SETTINGS_FILE", dir.filePath(QStringLiteral("saldos.conf")).toUtf8());
    platform::WriteSetting(QStringLiteral("Mail/TimeoutSeconds"), QStringLiteral("5"));
    EXPECT_FALSE(platform::WarnOfUnreadableSettings(platform::SettingsFileProblem()));
    EXPECT_TRUE(cajas->asked().empty());

    // A folder in its place, which nobody can read as a file, root included.
    const QString carpeta = dir.filePath(QStringLiteral("carpeta.conf"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    qputenv("SALDOS_SETTINGS_FILE", carpeta.toUtf8());
    EXPECT_TRUE(platform::WarnOfUnreadableSettings(platform::SettingsFileProblem()));
    ASSERT_EQ(cajas->asked().size(), 1u);
    EXPECT_EQ(cajas->asked()[0].prompt, QStringLiteral("El archivo de configuraci\u00F3n ") + carpeta +
                                            QStringLiteral(" no se puede leer: es una carpeta.\r\nSe usan "
                                                           "los valores por omisi\u00F3n."));
    EXPECT_EQ(cajas->asked()[0].icon(), vb::vbExclamation);
    EXPECT_EQ(platform::Setting(QStringLiteral("Mail/TimeoutSeconds"), QStringLiteral("60")),
              QStringLiteral("60"));
    EXPECT_EQ(cajas->asked().size(), 1u);  // reading the keys says nothing more

    qputenv("SALDOS_SETTINGS_FILE", antes);
    platform::SetMessageBoxAnswerer(std::make_shared<platform::ScriptedAnswerer>());
}

// The same through the start of a window program, run as a program of its own (on the offscreen
// platform, the program locale from the settings file alone): a settings file that cannot be read
// (a folder, a named pipe, which must not hold the start) is said in one box before the start goes
// on with the defaults; a plain file applies, and the null device reads as an empty file.
TEST(ProgramStartTest, TheStartSaysAnUnreadableSettingsFileOnceInABoxAndGoesOnWithTheDefaults)
{
    QTemporaryDir dir;
    const QString archivo =
        testing_support::WriteFile(dir.filePath(QStringLiteral("saldos.conf")), "[General]\nLocale=en_US\n");
    const QString carpeta = dir.filePath(QStringLiteral("carpeta.conf"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString tuberia = testing_support::MakeNoPlainFiles(dir.path()).pipe;
    ASSERT_FALSE(tuberia.isEmpty());
    const struct {
        QString path;
        QString reason;  // empty: no box
        QString locale;
    } cases[] = {
        {archivo, QString(), QStringLiteral("en_US")},
        {QStringLiteral("/dev/null"), QString(), QStringLiteral("es_AR")},
        {carpeta, QStringLiteral("es una carpeta"), QStringLiteral("es_AR")},
        {tuberia, QStringLiteral("es una tuber\u00EDa con nombre (FIFO), no un archivo com\u00FAn"),
         QStringLiteral("es_AR")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        entorno.insert(QStringLiteral("SALDOS_SETTINGS_FILE"), c.path);
        entorno.remove(QStringLiteral("SALDOS_LOCALE"));
        QProcess inicio;
        inicio.setProcessEnvironment(entorno);
        inicio.start(QStringLiteral(PROGRAM_START_PROBE), {});
        ASSERT_TRUE(inicio.waitForStarted(10000));
        if (!inicio.waitForFinished(60000)) {
            inicio.kill();
            inicio.waitForFinished(5000);
            ADD_FAILURE() << "the start did not end: " << inicio.readAllStandardOutput().toStdString();
            continue;
        }
        QString esperado;
        if (!c.reason.isEmpty())
            esperado = QStringLiteral("caja|Aviso al operador|El archivo de configuraci\u00F3n ") + c.path +
                       QStringLiteral(" no se puede leer: ") + c.reason +
                       QStringLiteral(".\r\nSe usan los valores por omisi\u00F3n.\n");
        esperado += c.locale + QStringLiteral("\niniciado\n");
        EXPECT_EQ(QString::fromUtf8(inicio.readAllStandardOutput()), esperado)
            << inicio.readAllStandardError().toStdString();
        EXPECT_EQ(inicio.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(inicio.exitCode(), 0);
    }
}

}  // namespace
