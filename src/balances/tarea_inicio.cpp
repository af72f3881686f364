// The unattended run's start: the lock file of the running copy of this program (written at start,
// gone at the normal end), the stop of an older copy, the check of the stored schedule's day, and
// the notification exceptions applied to the customer list.
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "balances/modelo_clientes.h"
#include "balances/tarea_programada.h"
#include "balances/tarea_programada_impl.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/vb_runtime.h"

namespace balances {

using namespace tarea;

namespace {

QStringList Codigos(const QString& lista)
{
    QStringList codigos;
    for (const QString& c : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString t = vb::Trim(c).trimmed();
        if (!t.isEmpty()) codigos << t;
    }
    return codigos;
}

// The text of `/proc/<pid>/exe`, empty when it cannot be read.
QString EjecutableDe(qint64 pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
}

}  // namespace

QString ArchivoBloqueoCopia()
{
    // One lock per user, program and program folder: copies installed elsewhere are other programs.
    const QByteArray carpeta =
        QCryptographicHash::hash(platform::ProgramFolder().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(12);
    // The temporary folder, which the crontab entry keeps (TMPDIR): the scheduled run must find
    // the lock of the copy the user opened. The file is refused unless it belongs to this user.
    const QString porDefecto = QDir::tempPath() + QStringLiteral("/saldos_clientes-") +
                               QString::number(::getuid()) + QLatin1Char('-') + ProgramaTarea() +
                               QLatin1Char('-') + QString::fromLatin1(carpeta) + QStringLiteral(".pid");
    return platform::Setting(QStringLiteral("Tarea/ArchivoBloqueo"), porDefecto);
}

namespace {

QString& ArchivoBloqueoPropio()
{
    static QString ruta;
    return ruta;
}

// At the program's normal end (the application object going): the lock this process wrote goes
// with it, unless a newer copy has written its own since.
void LiberarCopiaEnEjecucion()
{
    const QString ruta = ArchivoBloqueoPropio();
    QFile f(ruta);
    if (ruta.isEmpty() || !f.open(QIODevice::ReadOnly)) return;
    bool ok = false;
    const qint64 pid = f.read(32).trimmed().toLongLong(&ok);
    f.close();
    if (ok && pid == QCoreApplication::applicationPid()) QFile::remove(ruta);
}

}  // namespace

bool RegistrarCopiaEnEjecucion()
{
    // The lock holds only this process's id: written whole under its name (a reader never sees
    // half of it), but not synced to disk, since after a crash the process it names is gone anyway.
    const QString ruta = ArchivoBloqueoCopia();
    QTemporaryFile f(ruta + QStringLiteral(".XXXXXX"));
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (!f.open() || f.write(pid) != pid.size() || !f.flush() ||
        ::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(ruta).constData()) != 0)
        return false;
    f.setAutoRemove(false);
    if (ArchivoBloqueoPropio().isEmpty()) qAddPostRoutine(LiberarCopiaEnEjecucion);
    ArchivoBloqueoPropio() = ruta;
    return true;
}

bool DetenerCopiaEnEjecucion()
{
    const QString ruta = ArchivoBloqueoCopia();
    struct stat st {};
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::getuid())
        return false;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    bool ok = false;
    const qint64 pid = f.read(32).trimmed().toLongLong(&ok);
    if (!ok || pid <= 1 || pid == QCoreApplication::applicationPid()) return false;
    // Only a live process of this user that runs this same program: the id may have been reused.
    struct stat proc {};
    if (::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &proc) != 0 ||
        proc.st_uid != ::getuid())
        return false;
    const QString propio = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (EjecutableDe(pid) != propio) return false;
    return ::kill(pid_t(pid), SIGTERM) == 0;
}

bool IniciarCorridaTarea(const QDate& hoy)
{
    const std::optional<DatosTarea> programacion = ProgramacionGuardada();
    if (programacion && !EsDiaDeLaTarea(*programacion, hoy)) return false;
    DetenerCopiaEnEjecucion();
    RegistrarCopiaEnEjecucion();
    return true;
}

void AplicarExcepcionesTarea(ModeloClientes& modelo)
{
    const ExcepcionesTarea e = CargarExcepcionesTarea();
    for (int i = 0; i < modelo.rowCount(); ++i)
        if (ExcluidaPorTarea(modelo.Fila(i), e)) modelo.setMarcada(i, false);
}

bool ExcluidaPorTarea(const FilaCliente& fila, const ExcepcionesTarea& e)
{
    const QString codigo = vb::Trim(fila.codigo());
    for (const QString& c : Codigos(e.clientes))
        if (c.compare(codigo, Qt::CaseInsensitive) == 0) return true;
    const QString vendedor = vb::Trim(fila.columnas[kColVendedor]);
    for (const QString& v : Codigos(e.vendedores))
        if (v.compare(vendedor, Qt::CaseInsensitive) == 0 ||
            (EsEntero(v) && EsEntero(vendedor) && v.toLongLong() == vendedor.toLongLong()))
            return true;
    const QString diasTexto = vb::Trim(fila.columnas[kColDiasAtraso]);
    const qint64 dias = diasTexto.toLongLong();
    if (EsEntero(e.diasMenor) && dias < e.diasMenor.trimmed().toLongLong()) return true;
    double saldoMenor = 0;
    if (!vb::Trim(e.saldoMenor).isEmpty() && vb::TryCDbl(vb::Trim(e.saldoMenor), saldoMenor) &&
        fila.saldo < vb::Currency::fromDouble(saldoMenor))
        return true;
    if (e.soloVencida && dias <= 0) return true;
    return false;
}

}  // namespace balances
