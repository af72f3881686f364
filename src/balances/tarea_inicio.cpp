// The unattended run's start: the lock of the running copy of this program (held from the start to
// the end of the process), the stop of an older copy, the check of the stored schedule's day, and
// the notification exceptions applied to the customer list.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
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

// The folder of the lock files, made when missing; empty with the reason when none can take them.
QString CarpetaBloqueosCopia(QString* motivo)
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
    QStringList motivos;
    if (!casa.isEmpty()) {
        const QString carpeta = casa + QStringLiteral("/.local/state/saldos_clientes");
        QDir().mkpath(QFileInfo(carpeta).path());
        QString error;
        if (core::CarpetaPropia(carpeta, &error)) return carpeta;
        motivos << error;
    }
    // A home folder that cannot take it: a folder of the user's own under /tmp.
    const QString carpeta = QStringLiteral("/tmp/saldos_clientes-") + QString::number(::getuid());
    QString error;
    if (core::CarpetaPropia(carpeta, &error)) return carpeta;
    motivos << error;
    if (motivo) *motivo = motivos.join(QStringLiteral("; "));
    return QString();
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

QString ArchivoBloqueoCopia(QString* motivo)
{
    const QString elegido = platform::Setting(QStringLiteral("Tarea/ArchivoBloqueo"));
    if (!vb::Trim(elegido).isEmpty()) return elegido;
    // One lock per program (its folder: copies installed elsewhere are other programs), database
    // and machine, so that every run of the task on one database finds the running one. The
    // file is refused unless it belongs to this user.
    const QString carpeta = CarpetaBloqueosCopia(motivo);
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

// The turn file this process wrote its id into as the newest run of the task (see Turno).
QString& TurnoPropio()
{
    static QString ruta;
    return ruta;
}

// Whether the open file is still the one the path names (its holder removes it as it ends).
bool MismoArchivo(int fd, const QByteArray& ruta)
{
    struct stat abierto {
    }, nombrado{};
    return ::fstat(fd, &abierto) == 0 && ::lstat(ruta.constData(), &nombrado) == 0 &&
           abierto.st_dev == nombrado.st_dev && abierto.st_ino == nombrado.st_ino;
}

// What the open file holds: 0 when nothing, the process id when it holds one alone (what a copy of
// this program writes into it); nothing when it holds anything else.
std::optional<qint64> ContenidoBloqueo(int fd)
{
    char texto[32];
    const ssize_t n = ::pread(fd, texto, sizeof texto, 0);
    if (n < 0 || n == ssize_t(sizeof texto)) return std::nullopt;
    const QByteArray t = QByteArray(texto, int(n)).trimmed();
    if (t.isEmpty()) return 0;
    if (!std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }) || t.size() > 18)
        return std::nullopt;
    return t.toLongLong();
}

// Whether the open file may serve as a lock: a plain file of this user with no other name, holding
// nothing or a process id. A file of the user's named by mistake, or reached through a second name
// (a hard link), is never written into nor removed. The reason when it may not.
bool EsArchivoDeBloqueo(int fd, QString* motivo)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        *motivo = QStringLiteral("no es un archivo com\u00FAn");
    else if (st.st_uid != ::getuid())
        *motivo = QStringLiteral("pertenece a otro usuario");
    else if (st.st_nlink > 1)
        *motivo = QStringLiteral("tiene m\u00E1s de un nombre (un enlace duro)");
    else if (!ContenidoBloqueo(fd))
        *motivo =
            QStringLiteral("guarda otros datos que el n\u00FAmero de proceso de una copia de este programa");
    else
        return true;
    return false;
}

// The file open for writing, made (0600) when missing, never truncated; -1 with the reason when it
// cannot be opened or may not serve as a lock (a link planted there is not followed).
int AbrirBloqueo(const QByteArray& ruta, QString* motivo)
{
    const int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int codigo = errno;
        *motivo = codigo == ELOOP    ? QStringLiteral("es un enlace simb\u00F3lico")
                  : codigo == EISDIR ? QStringLiteral("es una carpeta")
                                     : qt_error_string(codigo);
        return -1;
    }
    if (EsArchivoDeBloqueo(fd, motivo)) return fd;
    ::close(fd);
    return -1;
}

enum class Intento { Tomado, Ocupado, Imposible };

// How long a try at a lock may wait for its holder: until a deadline (expired: one try), and, for a
// run waiting its turn, no longer once the program has been asked to end.
struct Espera {
    QDeadlineTimer hasta;
    bool hastaPedidoDeFin = false;
    bool termino() const { return hasta.hasExpired() || (hastaPedidoDeFin && platform::EndRequested()); }
};

// Opens the file and locks it exclusively, waiting for the lock as `espera` says. A file its holder
// removed between our open and our lock is stale: the new one is opened. Held, the file is looked
// at again: what it is and holds may have changed meanwhile.
Intento AbrirYBloquear(const QByteArray& nombre, const Espera& espera, int* fd, QString* motivo)
{
    for (int vuelta = 0; vuelta < 20; ++vuelta) {
        const int abierto = AbrirBloqueo(nombre, motivo);
        if (abierto < 0) return Intento::Imposible;
        int hecho;
        for (;;) {
            hecho = ::flock(abierto, LOCK_EX | LOCK_NB);
            if (hecho == 0) break;
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK || espera.termino()) break;
            QThread::msleep(5);
        }
        if (hecho != 0) {
            const int error = errno;
            ::close(abierto);
            if (error == EWOULDBLOCK) return Intento::Ocupado;
            *motivo = qt_error_string(error);
            return Intento::Imposible;
        }
        if (MismoArchivo(abierto, nombre)) {
            if (!EsArchivoDeBloqueo(abierto, motivo)) {
                ::close(abierto);
                return Intento::Imposible;
            }
            *fd = abierto;
            return Intento::Tomado;
        }
        ::close(abierto);
    }
    *motivo = QStringLiteral("otro proceso lo reemplaza sin cesar");
    return Intento::Imposible;
}

// The process id the open file holds; 0 when it holds none.
qint64 PidEn(int fd)
{
    return ContenidoBloqueo(fd).value_or(0);
}

// Called only on a file held and found fit (AbrirYBloquear): it held nothing or a process id.
bool EscribirPid(int fd)
{
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.constData(), std::size_t(pid.size()), 0) == pid.size();
}

// Removes the file the path names while it is still the open one and holds this process's id: only
// a file this process made or wrote its id into goes.
void QuitarSiPropio(int fd, const QByteArray& ruta)
{
    if (MismoArchivo(fd, ruta) && PidEn(fd) == QCoreApplication::applicationPid()) ::unlink(ruta.constData());
}

// The id when it is a live process of this user running this same program, other than this one; 0
// otherwise (the id may have been reused by another program).
qint64 CopiaViva(qint64 pid)
{
    if (pid <= 1 || pid == QCoreApplication::applicationPid()) return 0;
    struct stat proc {};
    if (::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &proc) != 0 ||
        proc.st_uid != ::getuid())
        return 0;
    const QString propio = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return EjecutableDe(pid) == propio ? pid : 0;
}

// The turn of the task's runs on one lock: the file beside the lock names the run of the task that
// started last, waiting or working. Each run writes itself there as it starts, and only the run it
// names may ask the holder of the lock to end; so the newest start stops every older copy, and an
// older one, still waiting, never stops a newer one that took the lock before it. The file is read
// and written under a lock of its own, held only for that moment.
class Turno {
public:
    // Held on return when abierto(); else `motivo` says why, and retenido() when another process
    // held the file's lock for the whole wait (one stopped while it held it keeps it for good).
    Turno(const QString& ruta, const Espera& espera, QString* motivo) : nombre_(QFile::encodeName(ruta))
    {
        intento_ = AbrirYBloquear(nombre_, espera, &fd_, motivo);
        if (intento_ != Intento::Tomado) fd_ = -1;
    }
    ~Turno()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Turno(const Turno&) = delete;
    Turno& operator=(const Turno&) = delete;
    bool abierto() const { return fd_ >= 0; }
    bool retenido() const { return intento_ == Intento::Ocupado; }
    qint64 pid() const { return PidEn(fd_); }
    bool esPropio() const { return pid() == QCoreApplication::applicationPid(); }
    bool anotarse() { return EscribirPid(fd_); }
    // The file goes (the newest run is ending), still held: a run opening it meanwhile makes anew.
    void quitar() { QuitarSiPropio(fd_, nombre_); }

private:
    QByteArray nombre_;
    int fd_ = -1;
    Intento intento_ = Intento::Imposible;
};

// Why a run gave up the turn file: its lock was held the whole wait.
QString TurnoRetenido()
{
    return QStringLiteral("otro proceso lo mantuvo bloqueado durante toda la espera");
}

// How long a run that leaves waits for the turn file's lock to take its name out of it.
constexpr std::chrono::seconds kEsperaTurnoAlSalir{2};

QString RutaTurno(const QString& ruta)
{
    return ruta + QStringLiteral(".turno");
}

// This process leaves the turn: its file goes when it still names this process.
void DejarTurno()
{
    QString& propio = TurnoPropio();
    // Gone already (a newer run that ended took it with it): not made again only to be left.
    if (propio.isEmpty() || !QFileInfo::exists(propio)) {
        propio.clear();
        return;
    }
    // Not for longer than a moment: a file left naming this process names none once it has ended.
    QString motivo;
    Turno turno(propio, Espera{QDeadlineTimer(kEsperaTurnoAlSalir)}, &motivo);
    if (turno.abierto()) turno.quitar();
    propio.clear();
}

// At the program's end (the application object going): the lock file goes while it is still
// held, then the lock with it. A run waiting for it then finds the file gone and makes its own.
void LiberarCopiaEnEjecucion()
{
    DejarTurno();
    CopiaPropia& c = Copia();
    if (c.fd < 0) return;
    QuitarSiPropio(c.fd, QFile::encodeName(c.ruta));
    ::close(c.fd);
    c = CopiaPropia{};
}

// One try at the lock, without waiting: taken, held by another copy, or impossible (no folder,
// not this user's file: the reason in `motivo`). Once taken, the file holds this process's id.
Intento IntentarBloqueo(const QString& ruta, QString* motivo)
{
    CopiaPropia& c = Copia();
    if (c.fd >= 0 && c.ruta == ruta) return Intento::Tomado;
    int fd = -1;
    const Intento intento = AbrirYBloquear(QFile::encodeName(ruta), Espera{QDeadlineTimer(0)}, &fd, motivo);
    if (intento != Intento::Tomado) return intento;
    if (!EscribirPid(fd)) {
        *motivo = qt_error_string(errno);
        ::close(fd);
        return Intento::Imposible;
    }
    // One lock per process: one taken under another name (a test's) goes first.
    if (c.fd >= 0) {
        QuitarSiPropio(c.fd, QFile::encodeName(c.ruta));
        ::close(c.fd);
    }
    static const bool alFinal = [] {
        qAddPostRoutine(LiberarCopiaEnEjecucion);
        return true;
    }();
    Q_UNUSED(alFinal);
    c.fd = fd;
    c.ruta = ruta;
    return Intento::Tomado;
}

// The process id the lock file names when it is a live copy of this program (CopiaViva); 0
// otherwise. `leido`, when given, gets the id the file holds, whatever process it names.
qint64 CopiaAnotada(const QString& ruta, qint64* leido = nullptr)
{
    if (ruta.isEmpty()) return 0;
    // Read only from a plain file of this user; a link planted there is not followed, and a pipe
    // planted there does not hold the open.
    const int fd =
        ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st {};
    const qint64 pid =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() ? PidEn(fd) : 0;
    ::close(fd);
    if (pid != 0 && leido) *leido = pid;
    return CopiaViva(pid);
}

// The run's message: the lock file (empty: no folder could take it, which the reason names) and why.
QString NoSePuedeBloquear(const QString& ruta, const QString& motivo)
{
    const QString archivo =
        ruta.isEmpty() ? QStringLiteral("El archivo de bloqueo de la tarea no se puede crear")
                       : QStringLiteral("El archivo de bloqueo de la tarea %1 no se puede usar").arg(ruta);
    return archivo + QStringLiteral(": ") + motivo +
           QStringLiteral(". Esta ejecuci\u00F3n no env\u00EDa nada.");
}

}  // namespace

bool RegistrarCopiaEnEjecucion()
{
    QString motivo;
    const QString ruta = ArchivoBloqueoCopia(&motivo);
    return !ruta.isEmpty() && IntentarBloqueo(ruta, &motivo) == Intento::Tomado;
}

bool TomarCopiaEnEjecucion(std::chrono::milliseconds limite, qint64* ocupadaPor, QString* imposible)
{
    const QDeadlineTimer fin(limite);
    // The turn file's lock is waited for as the lock itself: not past the run's wait, nor once asked.
    const Espera turnoEspera{fin, true};
    QString motivo;
    const QString ruta = ArchivoBloqueoCopia(&motivo);
    const auto noSePuede = [&](const QString& archivo) {
        if (imposible) *imposible = NoSePuedeBloquear(archivo, motivo);
        return false;
    };
    if (ruta.isEmpty()) return noSePuede(QString());
    // The lock file first: when it cannot be used, that is what the message names.
    if (const int fd = AbrirBloqueo(QFile::encodeName(ruta), &motivo); fd >= 0)
        ::close(fd);
    else
        return noSePuede(ruta);
    // Each copy is asked once: it stops at its next customer, and asking again changes nothing.
    std::set<qint64> pedidas;
    const auto pedir = [&pedidas](qint64 pid) {
        if (pid != 0 && pedidas.insert(pid).second) platform::AskToEnd(pid);
    };
    // Gone without the lock: the copies it asked are left to go on, unless someone else asked too.
    // Only a process still running this program: an id whose process ended may be another's now.
    const auto retirarse = [&pedidas] {
        for (const qint64 pid : pedidas)
            if (CopiaViva(pid) == pid) platform::WithdrawAskToEnd(pid);
        DejarTurno();
    };
    // This run is the newest: the run that was (waiting or working) is asked to end.
    {
        Turno turno(RutaTurno(ruta), turnoEspera, &motivo);
        if (!turno.abierto()) {
            if (!turno.retenido()) return noSePuede(RutaTurno(ruta));
            if (platform::EndRequested()) return false;
            motivo = TurnoRetenido();
            return noSePuede(RutaTurno(ruta));
        }
        const qint64 anterior = CopiaViva(turno.pid());
        if (!turno.anotarse()) {
            motivo = qt_error_string(errno);
            return noSePuede(RutaTurno(ruta));
        }
        TurnoPropio() = RutaTurno(ruta);
        pedir(anterior);
    }
    qint64 ultima = 0;
    bool turnoRetenido = false;
    for (;;) {
        switch (IntentarBloqueo(ruta, &motivo)) {
            case Intento::Tomado:
                // Asked to end as it took it (a newer run): it goes at once, to that run.
                if (!platform::EndRequested()) return true;
                LiberarCopiaEnEjecucion();
                return false;
            case Intento::Imposible:
                retirarse();
                return noSePuede(ruta);
            case Intento::Ocupado:
                break;
        }
        {
            // Only while this is the newest run: a newer one has the say, and may hold the lock.
            // The holder may not have written its id yet: it is read again at every turn.
            Turno turno(RutaTurno(ruta), turnoEspera, &motivo);
            turnoRetenido = turno.retenido();
            if (turno.abierto() && turno.esPropio()) pedir(CopiaAnotada(ruta, &ultima));
        }
        if (platform::EndRequested() || fin.hasExpired()) break;
        QThread::msleep(50);
    }
    retirarse();
    if (turnoRetenido && !platform::EndRequested()) {
        motivo = TurnoRetenido();
        return noSePuede(RutaTurno(ruta));
    }
    if (ocupadaPor) *ocupadaPor = ultima;
    return false;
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
    QString imposible;
    if (TomarCopiaEnEjecucion(kEsperaCopiaEnEjecucion, &ocupada, &imposible)) return InicioTarea::Iniciada;
    // Without its lock a run could send beside another: it sends nothing, and says why.
    if (!imposible.isEmpty()) {
        platform::MsgBox(imposible, vb::vbCritical, QStringLiteral("Aviso al operador"));
        return InicioTarea::NoIniciada;
    }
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
