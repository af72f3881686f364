// The unattended run's start: the lock of the running copy of this program (held from the start to
// the end of the process), the stop of an older copy, the check of the stored schedule's day, and
// the notification exceptions applied to the customer list.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <vector>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include "balances/modelo_clientes.h"
#include "balances/tarea_programada.h"
#include "balances/tarea_programada_impl.h"
#include "core/file_helpers.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/runtime/error_log.h"
#include "platform/runtime/message_box.h"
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

// The lock this process holds for its life: the open lock file, exclusively flock()ed. The system
// lets it go when the process ends, however it ends (kill -9 too), so a newer run never finds a
// lock without its holder; and taking it is one step, so two runs can never both take it.
struct CopiaPropia {
    int fd = -1;
    QString ruta;
};

CopiaPropia& Copia()
{
    static CopiaPropia copia;
    return copia;
}

// Whether the open file is still the one the path names (its holder removes it as it ends).
bool MismoArchivo(int fd, const QByteArray& ruta)
{
    struct stat abierto {
    }, nombrado{};
    return ::fstat(fd, &abierto) == 0 && ::lstat(ruta.constData(), &nombrado) == 0 &&
           abierto.st_dev == nombrado.st_dev && abierto.st_ino == nombrado.st_ino;
}

// The lock file open for writing, made (0600) when missing; -1 when it cannot be opened or is not
// a plain file of this user (a link planted there is not followed).
int AbrirBloqueo(const QByteArray& ruta)
{
    const int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// At the program's end (the application object going): the lock file goes while it is still
// held, then the lock with it. A run waiting for it then finds the file gone and makes its own.
void LiberarCopiaEnEjecucion()
{
    CopiaPropia& c = Copia();
    if (c.fd < 0) return;
    const QByteArray ruta = QFile::encodeName(c.ruta);
    if (MismoArchivo(c.fd, ruta)) ::unlink(ruta.constData());
    ::close(c.fd);
    c = CopiaPropia{};
}

enum class Intento { Tomado, Ocupado, Imposible };

// One try at the lock, without waiting: taken, held by another copy, or impossible (no folder,
// not this user's file). Once taken, the file holds this process's id.
Intento IntentarBloqueo(const QString& ruta)
{
    if (ruta.isEmpty()) return Intento::Imposible;
    CopiaPropia& c = Copia();
    if (c.fd >= 0 && c.ruta == ruta) return Intento::Tomado;
    const QByteArray nombre = QFile::encodeName(ruta);
    // A file its holder removed between our open and our lock is stale: open the new one.
    for (int vuelta = 0; vuelta < 20; ++vuelta) {
        const int fd = AbrirBloqueo(nombre);
        if (fd < 0) return Intento::Imposible;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Intento::Ocupado : Intento::Imposible;
        }
        if (!MismoArchivo(fd, nombre)) {
            ::close(fd);
            continue;
        }
        const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
        if (::ftruncate(fd, 0) != 0 ||
            ::pwrite(fd, pid.constData(), std::size_t(pid.size()), 0) != pid.size()) {
            ::close(fd);
            return Intento::Imposible;
        }
        // One lock per process: one taken under another name (a test's) goes first.
        LiberarCopiaEnEjecucion();
        static const bool alFinal = [] {
            qAddPostRoutine(LiberarCopiaEnEjecucion);
            return true;
        }();
        Q_UNUSED(alFinal);
        c.fd = fd;
        c.ruta = ruta;
        return Intento::Tomado;
    }
    return Intento::Imposible;
}

// The process id the lock file names when it is a live process of this user running this same
// program, other than this one; 0 otherwise (the id may have been reused by another program).
// `leido`, when given, gets the id the file holds, whatever process it names.
qint64 CopiaAnotada(const QString& ruta, qint64* leido = nullptr)
{
    struct stat st {};
    if (ruta.isEmpty() || ::lstat(QFile::encodeName(ruta).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::getuid())
        return 0;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    bool ok = false;
    const qint64 pid = f.read(32).trimmed().toLongLong(&ok);
    if (ok && leido) *leido = pid;
    if (!ok || pid <= 1 || pid == QCoreApplication::applicationPid()) return 0;
    struct stat proc {};
    if (::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &proc) != 0 ||
        proc.st_uid != ::getuid())
        return 0;
    const QString propio = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return EjecutableDe(pid) == propio ? pid : 0;
}

}  // namespace

bool RegistrarCopiaEnEjecucion()
{
    return IntentarBloqueo(ArchivoBloqueoCopia()) == Intento::Tomado;
}

bool DetenerCopiaEnEjecucion()
{
    const qint64 pid = CopiaAnotada(ArchivoBloqueoCopia());
    // Asked as SIGTERM asks, so that the copy learns that the task stopped it.
    return pid != 0 && platform::AskToEnd(pid);
}

bool TomarCopiaEnEjecucion(std::chrono::milliseconds limite, qint64* ocupadaPor)
{
    const QString ruta = ArchivoBloqueoCopia();
    const QDeadlineTimer fin(limite);
    // Each copy is asked once: it stops at its next customer, and asking again changes nothing.
    std::set<qint64> pedidas;
    qint64 ultima = 0;
    for (;;) {
        switch (IntentarBloqueo(ruta)) {
            case Intento::Tomado:
                return true;
            case Intento::Imposible:
                // No lock to be had (no folder of the user's own): the run goes on unguarded.
                return true;
            case Intento::Ocupado:
                break;
        }
        // The holder may not have written its id yet: it is read again at every turn.
        if (const qint64 pid = CopiaAnotada(ruta, &ultima); pid != 0 && pedidas.insert(pid).second)
            platform::AskToEnd(pid);
        if (platform::EndRequested() || fin.hasExpired()) {
            if (ocupadaPor) *ocupadaPor = ultima;
            return false;
        }
        QThread::msleep(50);
    }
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

InicioTarea IniciarCorridaTarea(const QDate& hoy)
{
    const std::optional<DatosTarea> programacion = ProgramacionGuardada();
    if (programacion && !EsDiaDeLaTarea(*programacion, hoy)) return InicioTarea::NoEsDia;
    qint64 ocupada = 0;
    if (TomarCopiaEnEjecucion(kEsperaCopiaEnEjecucion, &ocupada)) return InicioTarea::Iniciada;
    // Stopped itself while it waited (a newer run, a signal): the end says so.
    if (platform::EndRequested()) return InicioTarea::NoIniciada;
    platform::MsgBox(
        QStringLiteral("La ejecuci\u00F3n anterior de la tarea (proceso %1) no termin\u00F3 en %2 minutos: "
                       "esta ejecuci\u00F3n no env\u00EDa nada.")
            .arg(ocupada)
            .arg(std::chrono::duration_cast<std::chrono::minutes>(kEsperaCopiaEnEjecucion).count()),
        vb::vbCritical, QStringLiteral("Aviso al operador"));
    return InicioTarea::NoIniciada;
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
