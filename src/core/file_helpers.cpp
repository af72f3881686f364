// File helpers: existence tests, streamed copy and private temporary files.

#include "core/file_helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

}  // namespace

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
    // with mkdtemp (0700) and removed with everything in it at exit.
    static std::map<QString, std::unique_ptr<QTemporaryDir>> carpetas;
    QString base = CarpetaLogErrores();
    while (base.size() > 1 && (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\'))))
        base.chop(1);
    std::unique_ptr<QTemporaryDir>& carpeta = carpetas[base];
    if (!carpeta || !carpeta->isValid() || !QFileInfo(carpeta->path()).isDir()) {
        QDir().mkpath(base);
        // Named after the program that makes it (saldos_clientes, saldos_presupuestos, ...).
        carpeta = std::make_unique<QTemporaryDir>(base + QLatin1Char('/') + platform::ExeName() +
                                                  QStringLiteral("-XXXXXX"));
        if (!carpeta->isValid()) return QString();
    }
    return carpeta->path();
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
