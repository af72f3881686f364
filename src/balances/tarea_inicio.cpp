// The unattended run's start: the lock file of the running copy of this program (written at start,
// gone at the normal end), the stop of an older copy, the check of the stored schedule's day, and
// the notification exceptions applied to the customer list.
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryFile>

#include "balances/modelo_clientes.h"
#include "balances/tarea_programada.h"
#include "balances/tarea_programada_impl.h"
#include "core/file_helpers.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/runtime/error_log.h"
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

QString CarpetaBloqueosCopia()
{
    // Found from the account, not from the environment: a run started by cron, one started by
    // hand and a window opened on the desktop need not share TMPDIR, TEMP, TMP or even HOME.
    QString casa;
    struct passwd pw {};
    struct passwd* encontrado = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &encontrado) == 0 && encontrado &&
        encontrado->pw_dir)
        casa = QFile::decodeName(encontrado->pw_dir);
    if (!casa.isEmpty()) {
        const QString carpeta = casa + QStringLiteral("/.local/state/saldos_clientes");
        QDir().mkpath(QFileInfo(carpeta).path());
        if (core::CarpetaPropia(carpeta)) return carpeta;
    }
    // A home folder that cannot take it: a folder of the user's own under /tmp.
    const QString carpeta = QStringLiteral("/tmp/saldos_clientes-") + QString::number(::getuid());
    return core::CarpetaPropia(carpeta) ? carpeta : QString();
}

QString IdentidadBaseDeDatos()
{
    if (!db::gDB.exists() || !db::gDB->gCnn) return QString();
    ado::Connection& cnn = db::gDB->Cnn();
    if (cnn.provider() == ado::Provider::Sqlite) {
        // One file, whatever path named it.
        const QString archivo = cnn.database().databaseName();
        const QString canonico = QFileInfo(archivo).canonicalFilePath();
        return QStringLiteral("sqlite:") + (canonico.isEmpty() ? archivo : canonico);
    }
    return vb::Trim(db::gDB->gProveedor).toLower() + QLatin1Char('|') +
           vb::Trim(db::gDB->gServidor).toLower() + QLatin1Char('|') + vb::Trim(db::gDB->gDBName).toLower();
}

}  // namespace

QString ArchivoBloqueoCopia()
{
    const QString elegido = platform::Setting(QStringLiteral("Tarea/ArchivoBloqueo"));
    if (!vb::Trim(elegido).isEmpty()) return elegido;
    // One lock per program (its folder: copies installed elsewhere are other programs), database
    // and machine, so that every run of the task on one database finds the running one. The
    // file is refused unless it belongs to this user.
    const QString carpeta = CarpetaBloqueosCopia();
    if (carpeta.isEmpty()) return QString();
    const QByteArray clave = (platform::ProgramFolder() + QLatin1Char('\n') + IdentidadBaseDeDatos() +
                              QLatin1Char('\n') + QSysInfo::machineHostName())
                                 .toUtf8();
    return carpeta + QStringLiteral("/copia-") + ProgramaTarea() + QLatin1Char('-') +
           QString::fromLatin1(QCryptographicHash::hash(clave, QCryptographicHash::Sha256).toHex().left(16)) +
           QStringLiteral(".pid");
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
    if (ruta.isEmpty()) return false;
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
    // Asked as SIGTERM asks, so that the copy learns that the task stopped it.
    return platform::AskToEnd(pid);
}

bool InformarDetencionPorTarea(const QString& rutina)
{
    const qint64 otra = platform::EndAskedBy();
    if (!platform::EndRequested() || otra == 0) return false;
    platform::ReportErrorLine(platform::FormatErrorLogLine(
        QDateTime::currentDateTime(), rutina,
        QStringLiteral("Ejecuci\u00F3n detenida por otra ejecuci\u00F3n de la tarea (proceso %1)").arg(otra),
        0));
    return true;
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
