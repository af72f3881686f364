// File helpers: existence tests, streamed copy and private temporary files.

#include "core/file_helpers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>

#include "core/error_reporter.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/file_open.h"

namespace core {

namespace {

bool AbrirParaLeer(const QString& ruta)
{
    if (ruta.isEmpty() || QFileInfo(ruta).isDir()) return false;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    f.close();
    return true;
}

// Creates the file only when no entry of that name exists (no link is followed).
bool CrearExclusivo(const QString& ruta)
{
    QFile archivo(ruta);
    return platform::CreatePrivateFile(archivo);
}

// True when both names reach one file (same device and inode).
bool MismoArchivo(const QString& a, const QString& b)
{
    struct stat sa = {};
    struct stat sb = {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The base of the private temporary folders: the TEMP/TMP rule's folder, without a trailing
// separator.
QString BaseTemporal()
{
    QString base = CarpetaLogErrores();
    while (base.size() > 1 && (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\'))))
        base.chop(1);
    return base;
}

// The start time of a process (field 22 of /proc/<pid>/stat, in clock ticks since boot); 0 when it
// cannot be read. With the id it names one process: an id is reused, the pair is not.
quint64 InicioProceso(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray texto = f.read(4096);
    // The command name (field 2) may hold blanks and parentheses: the fields after it follow the
    // last ")".
    const qsizetype fin = texto.lastIndexOf(')');
    if (fin < 0) return 0;
    const QList<QByteArray> campos = texto.mid(fin + 1).simplified().split(' ');
    constexpr int kInicio = 22 - 3;  // the first field after the name is field 3
    if (campos.size() <= kInicio) return 0;
    bool ok = false;
    const quint64 inicio = campos.at(kInicio).toULongLong(&ok);
    return ok ? inicio : 0;
}

// Whether the process that made a private folder still runs: its id names a process, and that
// process started when the folder's name says (an unknown start counts as the same).
bool ProcesoVivo(qint64 pid, quint64 inicio)
{
    if (pid <= 0) return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return false;
    const quint64 actual = InicioProceso(pid);
    return inicio == 0 || actual == 0 || actual == inicio;
}

}  // namespace

bool CarpetaPropia(const QString& ruta, QString* error)
{
    const auto falla = [error](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    const QFileInfo fi(ruta);
    if (!fi.exists() && !fi.isSymLink() && ::mkdir(QFile::encodeName(ruta).constData(), 0700) != 0 &&
        errno != EEXIST) {
        // The system's reason (a read-only file system, a full disk, no permission) goes with it.
        const int codigo = errno;
        return falla(QStringLiteral("No se pudo crear la carpeta ") + ruta + QStringLiteral(": ") +
                     qt_error_string(codigo));
    }
    struct stat st {};
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid())
        return falla(QStringLiteral("La carpeta ") + ruta + QStringLiteral(" no es del usuario"));
    if ((st.st_mode & 07777) != 0700 && ::chmod(QFile::encodeName(ruta).constData(), 0700) != 0)
        return falla(QStringLiteral("No se pudo proteger la carpeta ") + ruta);
    return true;
}

bool ArchivoExiste(const QString& ruta)
{
    return AbrirParaLeer(ruta);
}

bool ExisteArchivo(const QString& ruta)
{
    QString limpia = ruta;
    limpia.remove(QLatin1Char('"'));
    return AbrirParaLeer(limpia);
}

QString CausaArchivoIlegible(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (!info.exists()) return QStringLiteral("no existe el archivo ") + ruta;
    if (!info.isFile()) return ruta + QStringLiteral(" no es un archivo");
    return QStringLiteral("no se puede leer el archivo ") + ruta;
}

bool CopiarArchivo(const QString& origen, const QString& destino)
{
    if (!ExisteArchivo(origen)) return false;
    // Emptying the destination first would destroy a source that is the same file, whatever
    // name reaches it (the same path, a symbolic link or a hard link).
    if (MismoArchivo(origen, destino)) return true;
    QFile in(origen);
    QFile out(destino);
    if (!in.open(QIODevice::ReadOnly)) return false;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    constexpr qint64 kBloque = 1 << 16;
    QByteArray buffer;
    for (;;) {
        buffer = in.read(kBloque);
        if (buffer.isEmpty()) break;
        if (out.write(buffer) != buffer.size()) return false;
    }
    if (in.error() != QFileDevice::NoError) return false;
    return out.flush() && in.atEnd();
}

QString CarpetaTemporalPrivada()
{
    // One folder per run (and per temporary folder, should TEMP/TMP change during the run), made
    // with mkdtemp (0700) and removed with everything in it at exit. Its name carries the
    // process's id and start time, so that a later start can tell a folder whose run was killed.
    static std::map<QString, std::unique_ptr<QTemporaryDir>> carpetas;
    const QString base = BaseTemporal();
    std::unique_ptr<QTemporaryDir>& carpeta = carpetas[base];
    if (!carpeta || !carpeta->isValid() || !QFileInfo(carpeta->path()).isDir()) {
        QDir().mkpath(base);
        // Named after the program that makes it (saldos_clientes, saldos_presupuestos, ...) and its
        // process, so that a later start can tell a folder whose run is gone.
        carpeta = std::make_unique<QTemporaryDir>(
            base + QLatin1Char('/') + platform::ExeName() +
            QStringLiteral("-%1-%2-XXXXXX").arg(::getpid()).arg(InicioProceso(::getpid())));
        if (!carpeta->isValid()) return QString();
    }
    return carpeta->path();
}

int BorrarCarpetasTemporalesAbandonadas()
{
    // The folders of the suite's programs here, and of this program whatever its name.
    QStringList programas{QStringLiteral("saldos_clientes"), QStringLiteral("saldos_presupuestos"),
                          QStringLiteral("saldos_ftp")};
    if (!programas.contains(platform::ExeName())) programas << platform::ExeName();
    for (QString& p : programas) p = QRegularExpression::escape(p);
    const QRegularExpression nombre(QStringLiteral("^(?:") + programas.join(u'|') +
                                    QStringLiteral(")-([0-9]{1,10})-([0-9]{1,20})-[A-Za-z0-9]{6}$"));
    const QString base = BaseTemporal();
    int borradas = 0;
    for (const QString& entrada : QDir(base).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = nombre.match(entrada);
        if (!m.hasMatch()) continue;
        const QString ruta = base + QLatin1Char('/') + entrada;
        struct stat st = {};
        // Only a folder of this user's own, never a link to one.
        if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::getuid())
            continue;
        bool okPid = false;
        bool okInicio = false;
        const qint64 pid = m.captured(1).toLongLong(&okPid);
        const quint64 inicio = m.captured(2).toULongLong(&okInicio);
        if (!okPid || !okInicio || ProcesoVivo(pid, inicio)) continue;
        if (QDir(ruta).removeRecursively()) ++borradas;
    }
    return borradas;
}

QString ArchivoTemporal(const QString& nombre, QString& extension)
{
    if (!extension.startsWith(QLatin1Char('.'))) extension.prepend(QLatin1Char('.'));
    const QString carpeta = CarpetaTemporalPrivada();
    if (carpeta.isEmpty()) return QString();
    // Names must stay inside the folder.
    QString limpio = nombre;
    limpio.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    QString ext = extension;
    ext.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));

    if (!limpio.isEmpty()) {
        const QString ruta = carpeta + QLatin1Char('/') + limpio + ext;
        // Only this run's folder is touched: an older file of that name is ours.
        QFile::remove(ruta);
        return CrearExclusivo(ruta) ? ruta : QString();
    }
    const QString hora = QTime::currentTime().toString(QStringLiteral("HHmmss"));
    for (int n = 1; n < 1000; ++n) {
        const QString ruta =
            carpeta + QLatin1Char('/') + hora + (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) + ext;
        if (CrearExclusivo(ruta)) return ruta;
    }
    return QString();
}

}  // namespace core
