/*
 * Provides the sales form's MSComm serial port over a POSIX terminal device. setCommPort picks the
 * port number while the port is closed. setPortOpen(true) maps that number to a device through the
 * setting "PuertosSerie/COM<n>", opens it non-blocking, checks that it is a terminal, takes an
 * advisory lock and exclusive mode, and sets 9600 8N1 raw. setPortOpen(false) and the destructor
 * undo all of this. Output writes the whole buffer, waiting for room within one time budget, and
 * failures come back as VbError values with Source "MSComm"; nothing is shown here.
 */
#include "printing/voucher_print/ms_comm.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>

#include "platform/runtime/settings.h"

namespace printing {

// The sales form, built on first use; the ticket printing takes its MSComm1 from here.
platform::OnFirstUse<FrmMvVentas> gFrmMvVentas;

namespace {

vb::VbError Error(qint64 number, const QString& description)
{
    vb::VbError e;
    e.Number = number;
    e.Description = description;
    e.Source = QStringLiteral("MSComm");
    return e;
}

QString Motivo(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

int EsperaEscrituraMs()
{
    bool ok = false;
    const int ms =
        platform::Setting(QStringLiteral("PuertosSerie/EsperaMs"), QStringLiteral("5000")).toInt(&ok);
    // A missing, non-numeric, zero or negative setting falls back to 5000 ms.
    return ok && ms > 0 ? ms : 5000;
}

// 9600 8N1, raw, no handshaking of either kind.
bool Configurar(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    // CLOCAL ignores the modem lines, so a printer without carrier can still be written.
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    // VMIN and VTIME set to 0 make a read return at once with whatever has arrived.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

MSComm::~MSComm()
{
    setPortOpen(false);
}

QString MSComm::Dispositivo(int port)
{
    // COM1 maps to /dev/ttyS0 unless the setting names another device.
    return platform::Setting(QStringLiteral("PuertosSerie/COM") + QString::number(port),
                             QStringLiteral("/dev/ttyS") + QString::number(port - 1));
}

vb::VbError MSComm::setCommPort(int port)
{
    // The number cannot change while the port is open.
    if (PortOpen()) return Error(kComErrPuertoAbierto, QStringLiteral("El puerto ya está abierto"));
    if (port < 1 || port > 255)
        return Error(kComErrPuertoInvalido, QStringLiteral("Número de puerto no válido"));
    port_ = port;
    return {};
}

vb::VbError MSComm::setPortOpen(bool open)
{
    if (!open) {
        if (fd_ >= 0) {
            // Exclusive mode is released before the descriptor closes.
            ioctl(fd_, TIOCNXCL);
            ::close(fd_);  // also drops the lock
            fd_ = -1;
        }
        return {};
    }
    if (PortOpen()) return Error(kComErrPuertoAbierto, QStringLiteral("El puerto ya está abierto"));

    const QString device = Dispositivo(port_);
    const QString nombre =
        QStringLiteral("COM") + QString::number(port_) + QStringLiteral(" (") + device + QStringLiteral(")");
    // Non-blocking, so that neither a missing carrier nor a full buffer can hold the program.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        // A device held in exclusive mode by another program refuses a new opener with EBUSY.
        if (code == EBUSY)
            return Error(kComErrPuertoAbierto, QStringLiteral("El puerto ") + nombre +
                                                   QStringLiteral(" está en uso por otro programa"));
        return Error(kComErrPuertoInvalido, QStringLiteral("No se puede abrir el puerto ") + nombre +
                                                QStringLiteral(": ") + Motivo(code));
    }
    if (!isatty(fd)) {
        ::close(fd);
        return Error(kComErrPuertoInvalido,
                     QStringLiteral("El dispositivo ") + device + QStringLiteral(" no es un puerto serie"));
    }
    // The lock is non-blocking, so a port locked by another program fails at once instead of
    // waiting.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK)
            return Error(kComErrPuertoAbierto, QStringLiteral("El puerto ") + nombre +
                                                   QStringLiteral(" está en uso por otro programa"));
        return Error(kComErrPuertoAbierto, QStringLiteral("No se puede tomar el puerto ") + nombre +
                                               QStringLiteral(": ") + Motivo(code));
    }
    // Programs that open the device without asking for the lock are kept out as well.
    ioctl(fd, TIOCEXCL);
    if (!Configurar(fd)) {
        // errno is saved before ioctl and close can overwrite it.
        const int code = errno;
        ioctl(fd, TIOCNXCL);
        ::close(fd);
        return Error(kComErrPuertoInvalido, QStringLiteral("No se puede configurar el puerto ") + nombre +
                                                QStringLiteral(": ") + Motivo(code));
    }
    fd_ = fd;
    return {};
}

vb::VbError MSComm::Output(const QByteArray& bytes)
{
    if (!PortOpen()) return Error(kComErrPuertoCerrado, QStringLiteral("El puerto no está abierto"));
    // One wait budget covers the whole buffer, not each write: with 5000 ms and 4200 already
    // spent, poll waits at most 800 ms.
    const int espera = EsperaEscrituraMs();
    QElapsedTimer reloj;
    reloj.start();
    qsizetype enviado = 0;
    while (enviado < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + enviado, size_t(bytes.size() - enviado));
        if (n > 0) {
            enviado += n;
            continue;
        }
        // A write interrupted by a signal is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return Error(kComErrEscritura,
                         QStringLiteral("Error al escribir en el puerto: ") + Motivo(errno));
        const qint64 resto = espera - reloj.elapsed();
        pollfd p{fd_, POLLOUT, 0};
        // Only a timeout or a spent budget ends the write here; a poll that fails instead loops
        // back and writes again.
        if (resto <= 0 || poll(&p, 1, int(resto)) == 0)
            return Error(kComErrEscritura, QStringLiteral("El puerto no recibió los datos a tiempo"));
    }
    return {};
}

}  // namespace printing
