// File helpers on real files: the two existence tests, the streamed copy and the private
// temporary files.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/file_helpers.h"
#include "platform/runtime/app_info.h"
#include "support/test_support.h"

using namespace core;

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

QByteArray Pattern(qint64 size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) b[i] = char((i * 7 + i / 251) & 0xFF);
    return b;
}

TEST(FileHelpersTest, ExistenceTestsAndQuotes)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("a b.txt")), "x");
    const QString quoted = QLatin1Char('"') + file + QLatin1Char('"');
    EXPECT_TRUE(ExisteArchivo(quoted));
    EXPECT_FALSE(ArchivoExiste(quoted));
    EXPECT_TRUE(ArchivoExiste(file));
    EXPECT_FALSE(ArchivoExiste(dir.filePath(QStringLiteral("falta.txt"))));
    EXPECT_FALSE(ExisteArchivo(dir.path()));  // a folder is no file
    EXPECT_FALSE(ArchivoExiste(QString()));
}

TEST(FileHelpersTest, CopiesWholeFiles)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        qint64 size;
    } cases[] = {{"vacio", 0}, {"cuarenta", 40000}, {"exacto", 32768}, {"grande", 3 * 1024 * 1024 + 17}};
    for (const auto& c : cases) {
        const QByteArray data = Pattern(c.size);
        const QString src = WriteFile(dir.filePath(QString::fromLatin1(c.name)), data);
        // An existing longer destination ends up holding exactly the source's bytes.
        const QString dst = WriteFile(dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".copia")),
                                      QByteArray(c.size + 5000, 'z'));
        EXPECT_TRUE(CopiarArchivo(src, dst)) << c.name;
        EXPECT_EQ(ReadFile(dst), data) << c.name;
    }
    EXPECT_FALSE(CopiarArchivo(dir.filePath(QStringLiteral("falta")), dir.filePath(QStringLiteral("nueva"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nueva"))));
    // A copy onto itself, under whatever name reaches the file, leaves it whole.
    const QString self = WriteFile(dir.filePath(QStringLiteral("mismo")), "contenido");
    const QString symlink = dir.filePath(QStringLiteral("enlace"));
    const QString hardlink = dir.filePath(QStringLiteral("duro"));
    ASSERT_TRUE(QFile::link(self, symlink));
    ASSERT_EQ(::link(QFile::encodeName(self).constData(), QFile::encodeName(hardlink).constData()), 0);
    const QString dotted = dir.path() + QStringLiteral("/./mismo");
    for (const QString& other : {self, symlink, hardlink, dotted}) {
        EXPECT_TRUE(CopiarArchivo(self, other)) << other.toStdString();
        EXPECT_TRUE(CopiarArchivo(other, self)) << other.toStdString();
        EXPECT_EQ(ReadFile(self), QByteArray("contenido")) << other.toStdString();
    }
}

TEST(FileHelpersTest, TemporaryFilesArePrivateAndExclusive)
{
    QString ext = QStringLiteral("pdf");
    const QString timed = ArchivoTemporal(QString(), ext);
    EXPECT_EQ(ext, QStringLiteral(".pdf"));  // the caller's variable gets the dot
    ASSERT_FALSE(timed.isEmpty());
    EXPECT_TRUE(QFileInfo(timed).fileName().contains(QRegularExpression(QStringLiteral("^\\d{6}\\.pdf$"))))
        << timed.toStdString();
    EXPECT_TRUE(QFile::exists(timed));

    // The folder is private to the user and lies under the temporary folder of the run; it is
    // named after the program that made it (here the test program), not always the main one.
    const QString folder = CarpetaTemporalPrivada();
    EXPECT_EQ(QFileInfo(timed).absolutePath(), folder);
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(platform::ExeName() + QLatin1Char('-')))
        << folder.toStdString();
    EXPECT_NE(platform::ExeName(), QStringLiteral("saldos_clientes"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(timed).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);

    // A second name in the same second does not reuse the first.
    const QString again = ArchivoTemporal(QString(), ext);
    EXPECT_NE(again, timed);
    EXPECT_TRUE(QFile::exists(timed));

    // A given name and extension are kept; an older file of ours of that name is replaced.
    QString rpt = QStringLiteral(".RPT");
    const QString carta = ArchivoTemporal(QStringLiteral("carta"), rpt);
    EXPECT_EQ(QFileInfo(carta).fileName(), QStringLiteral("carta.RPT"));
    WriteFile(carta, "viejo");
    const QString carta2 = ArchivoTemporal(QStringLiteral("carta"), rpt);
    EXPECT_EQ(carta2, carta);
    EXPECT_EQ(QFileInfo(carta2).size(), 0);

    // A name cannot leave the folder.
    QString txt = QStringLiteral("txt");
    const QString escape = ArchivoTemporal(QStringLiteral("../fuera"), txt);
    EXPECT_EQ(QFileInfo(escape).absolutePath(), folder);
}

// Puts the environment back as it was when the scope ends.
class EnvScope {
public:
    explicit EnvScope(const char* name)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
    }
    ~EnvScope()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(FileHelpersTest, TemporaryFolderFollowsTheTempTmpRule)
{
    EnvScope temp("TEMP"), tmp("TMP");
    QTemporaryDir base;
    qputenv("TEMP", "cualquiera");
    qputenv("TMP", (QStringLiteral(" ") + base.path() + QStringLiteral(" ")).toUtf8());  // blanks trimmed
    QString ext = QStringLiteral("pdf");
    const QString underTmp = ArchivoTemporal(QStringLiteral("informe"), ext);
    EXPECT_EQ(QFileInfo(QFileInfo(underTmp).absolutePath()).absolutePath(),
              QFileInfo(base.path()).absoluteFilePath());

    // TEMP set and TMP empty, or TEMP unset: the workstation's temporary folder.
    qputenv("TMP", "");
    const QString workstation =
        QFileInfo(QFileInfo(ArchivoTemporal(QStringLiteral("a"), ext)).absolutePath()).absolutePath();
    EXPECT_EQ(workstation, QFileInfo(QDir::tempPath()).absoluteFilePath());
    qunsetenv("TEMP");
    qputenv("TMP", base.path().toUtf8());
    EXPECT_EQ(QFileInfo(QFileInfo(ArchivoTemporal(QStringLiteral("b"), ext)).absolutePath()).absolutePath(),
              workstation);
}

// At start the private folders that killed runs left go, and nothing else: a folder goes only
// when it is this user's own, named as ours, and the process its name gives is gone (no process
// of that id, or one that started at another time: the id was reused).
TEST(FileHelpersTest, FoldersOfRunsThatAreGoneAreRemovedAtStart)
{
    EnvScope temp("TEMP"), tmp("TMP");
    QTemporaryDir base;
    qputenv("TEMP", base.path().toUtf8());
    qputenv("TMP", base.path().toUtf8());

    // This process's own folder gives its id and start time as the name carries them.
    const QString propia = CarpetaTemporalPrivada();
    ASSERT_EQ(QFileInfo(propia).absolutePath(), QFileInfo(base.path()).absoluteFilePath());
    const QRegularExpressionMatch m =
        QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(platform::ExeName()) +
                           QStringLiteral("-(\\d+)-(\\d+)-[A-Za-z0-9]{6}$"))
            .match(QFileInfo(propia).fileName());
    ASSERT_TRUE(m.hasMatch()) << propia.toStdString();
    EXPECT_EQ(m.captured(1).toLongLong(), QCoreApplication::applicationPid());
    const quint64 inicio = m.captured(2).toULongLong();
    ASSERT_GT(inicio, 0u);

    // The id of a process that has ended.
    QProcess corto;
    corto.start(QStringLiteral("sleep"), {QStringLiteral("0.2")});
    ASSERT_TRUE(corto.waitForStarted(10000));
    const QString finado = QString::number(corto.processId());
    ASSERT_TRUE(corto.waitForFinished(10000));
    const QString pid = QString::number(QCoreApplication::applicationPid());

    // A folder outside, which a planted link points at.
    QTemporaryDir afuera;
    WriteFile(afuera.filePath(QStringLiteral("dato")), "no se toca");

    enum class Clase { Carpeta, Archivo, Enlace, Ajena };
    const struct {
        QString nombre;
        Clase clase;
        bool queda;
    } casos[] = {
        {QStringLiteral("saldos_clientes-%1-123-aB3dE9").arg(finado), Clase::Carpeta, false},
        {QStringLiteral("saldos_presupuestos-%1-123-pR3sU9").arg(finado), Clase::Carpeta, false},
        // This process's id with another start time: the id was reused.
        {QStringLiteral("saldos_clientes-%1-%2-Xy12Zw").arg(pid).arg(inicio + 7), Clase::Carpeta, false},
        {QStringLiteral("saldos_clientes-%1-%2-Qq77Rr").arg(pid).arg(inicio), Clase::Carpeta, true},
        {QStringLiteral("saldos_clientes-aB3dE9"), Clase::Carpeta, true},  // no id in the name
        {QStringLiteral("otro_programa-%1-123-aB3dE9").arg(finado), Clase::Carpeta, true},
        {QStringLiteral("saldos_clientes-%1-123-aB3dE9.bak").arg(finado), Clase::Carpeta, true},
        {QStringLiteral("saldos_clientes-%1-124-Archiv").arg(finado), Clase::Archivo, true},
        {QStringLiteral("saldos_clientes-%1-125-Enlace").arg(finado), Clase::Enlace, true},
        // Another user's, when the test may give it away (as root).
        {QStringLiteral("saldos_clientes-%1-126-Ajena0").arg(finado), Clase::Ajena, true},
    };
    bool hayAjena = false;
    for (const auto& c : casos) {
        const QString ruta = base.filePath(c.nombre);
        if (c.clase == Clase::Archivo) {
            WriteFile(ruta, "archivo");
        } else if (c.clase == Clase::Enlace) {
            ASSERT_TRUE(QFile::link(afuera.path(), ruta));
        } else {
            ASSERT_TRUE(QDir().mkpath(ruta + QStringLiteral("/sub")));
            WriteFile(ruta + QStringLiteral("/sub/carta.PDF"), "%PDF");
        }
        if (c.clase == Clase::Ajena) {
            const QByteArray r = QFile::encodeName(ruta);
            hayAjena = ::lchown(r.constData(), 65534, 65534) == 0;
            if (!hayAjena) QDir(ruta).removeRecursively();
        }
    }

    EXPECT_EQ(BorrarCarpetasTemporalesAbandonadas(), 3);
    for (const auto& c : casos) {
        if (c.clase == Clase::Ajena && !hayAjena) continue;
        SCOPED_TRACE(c.nombre.toStdString());
        const QFileInfo fi(base.filePath(c.nombre));
        EXPECT_EQ(fi.exists() || fi.isSymLink(), c.queda);
    }
    EXPECT_TRUE(QFileInfo(propia).isDir());
    EXPECT_EQ(ReadFile(afuera.filePath(QStringLiteral("dato"))), QByteArray("no se toca"));
    // Once more: nothing else goes.
    EXPECT_EQ(BorrarCarpetasTemporalesAbandonadas(), 0);
}

}  // namespace
