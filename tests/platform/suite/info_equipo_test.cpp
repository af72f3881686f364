/*
 * Checks the shared gInfoEquipo object against the real machine. Its identity follows the USER
 * environment variable, and it still yields a name when USER is unset. Its temporary folder
 * exists. Opening nothing fails. A program launched through AbrirArchivo receives its parameter
 * text split into separate arguments, with double quotes grouping words and no shell reading the
 * text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/suite/info_equipo.h"
#include "support/qstring_printer.h"

using namespace platform;

namespace {

TEST(InfoEquipo, IdentityIsTheLoginNameAndStable)
{
    const QByteArray saved = qgetenv("USER");
    qputenv("USER", "operador");
    EXPECT_EQ(gInfoEquipo->Identidad(), QStringLiteral("operador"));
    EXPECT_EQ(gInfoEquipo->Identidad(), gInfoEquipo->Identidad());
    // With USER unset, the identity must still come out non-empty from some other source.
    qunsetenv("USER");
    EXPECT_FALSE(gInfoEquipo->Identidad().isEmpty());
    qputenv("USER", saved);
    EXPECT_FALSE(gInfoEquipo->NombreMaquina().isEmpty());
}

TEST(InfoEquipo, TemporaryFolderHasNoTrailingSeparator)
{
    const QString temp = gInfoEquipo->CarpetaTemporal();
    EXPECT_TRUE(QDir(temp).exists());
    EXPECT_FALSE(temp.endsWith(QLatin1Char('/')));
}

TEST(InfoEquipo, NothingToOpenIsNoSuccess)
{
    EXPECT_FALSE(gInfoEquipo->AbrirArchivo(0, QString(), QString(), QString(), QString(), 1));
    EXPECT_FALSE(gInfoEquipo->AbrirArchivo(0, QString(), QStringLiteral("/no/such/file.pdf"), QString(),
                                           QString(), 1));
}

TEST(InfoEquipo, ProgramsGetTheirParametersAsArgumentsWithoutAShell)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("eco.sh"));
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$PWD/args.tmp\"\n"
            "mv \"$PWD/args.tmp\" \"$PWD/args.txt\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QString marker = dir.filePath(QStringLiteral("hecho"));
    EXPECT_TRUE(gInfoEquipo->AbrirArchivo(0, QStringLiteral("open"), script,
                                          QStringLiteral("uno \"dos tres\" ;touch ") + marker, dir.path(),
                                          6));
    // The launch does not wait for the program to finish, so the test polls for up to 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(out); }, 10000));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("uno\ndos tres\n;touch\n") + marker + QLatin1Char('\n'));
    EXPECT_FALSE(QFile::exists(marker));
}

}  // namespace
