#pragma once
// Kitchen-ticket fixtures: assignment records written byte by byte as the suite's set-up
// programs lay them out, and a pseudo-terminal standing in for the serial ticket printer.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include "platform/runtime/settings.h"
#include "platform/runtime/text_codec.h"
#include "platform/suite/info_equipo.h"
#include "printing/voucher_print/ms_comm.h"

namespace comandera_test {

// The values of one record; each is written left-aligned into its field and the rest filled with
// `relleno` (blanks, or NULs as in a field never filled).
struct Registro {
    QString puesto, nombre, puerto;
    QString linea1, texto1, linea2, texto2, comprobante, cliente, pie, textoPie, separado;
    char relleno = ' ';

    static Registro De(const QString& puesto, const QString& nombre, const QString& puerto)
    {
        Registro r;
        r.puesto = puesto;
        r.nombre = nombre;
        r.puerto = puerto;
        return r;
    }

    QByteArray bytes() const
    {
        QByteArray r(910, relleno);
        auto put = [&](int offset, int width, const QString& value) {
            const QByteArray v = platform::ToAnsi(value).left(width);
            r.replace(offset, v.size(), v);
        };
        put(0, 254, puesto);
        put(254, 150, nombre);
        put(404, 5, puerto);
        put(411, 1, linea1);
        put(412, 150, texto1);
        put(562, 1, linea2);
        put(563, 150, texto2);
        put(713, 1, comprobante);
        put(714, 1, cliente);
        put(715, 1, pie);
        put(716, 150, textoPie);
        put(907, 1, separado);
        return r;
    }
};

// This workstation's key as the workstation component gives it.
inline QString EstePuesto()
{
    return platform::gInfoEquipo->NombreMaquina() + QLatin1Char('|') + platform::gInfoEquipo->Identidad();
}

// A pseudo-terminal whose slave side is serial port `port` for the life of the object.
class PuertoSimulado {
public:
    explicit PuertoSimulado(int port = 3) : port_(port)
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slave_ = QString::fromLocal8Bit(ptsname(master_));
        // Keeps the slave side alive between the program's opens, so nothing written is lost
        // when the program closes the port before the test reads.
        keep_ = ::open(slave_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        platform::SetSettingOverride(clave(), slave_);
    }
    ~PuertoSimulado()
    {
        platform::SetSettingOverride(clave(), QStringLiteral("/nonexistent/tty"));
        if (keep_ >= 0) ::close(keep_);
        if (master_ >= 0) ::close(master_);
    }
    PuertoSimulado(const PuertoSimulado&) = delete;
    PuertoSimulado& operator=(const PuertoSimulado&) = delete;

    bool ok() const { return master_ >= 0 && keep_ >= 0; }
    QString esclavo() const { return slave_; }
    // Writes into the line until it takes no more; the bytes written.
    qint64 llenar()
    {
        // The line set up as the program sets it first: a change of mode would make room again.
        printing::MSComm puerto;
        puerto.setCommPort(port_);
        if (puerto.setPortOpen(true).isError()) return 0;
        puerto.setPortOpen(false);
        const QByteArray bloque(256, 'x');
        qint64 total = 0;
        int sinSitio = 0;
        for (;;) {
            const ssize_t n = ::write(keep_, bloque.constData(), size_t(bloque.size()));
            if (n > 0) {
                total += n;
                sinSitio = 0;
                continue;
            }
            // The kernel moves what was written on towards the reading side in the background,
            // late on a busy machine: full means no room for a while, three times running.
            pollfd p{keep_, POLLOUT, 0};
            if (poll(&p, 1, 300) <= 0 && ++sinSitio == 3) return total;
        }
    }

    // Everything the printer received so far.
    QByteArray leer()
    {
        QByteArray out;
        char buffer[4096];
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) break;
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, n);
        }
        return out;
    }

private:
    QString clave() const { return QStringLiteral("PuertosSerie/COM") + QString::number(port_); }
    int port_;
    int master_ = -1;
    int keep_ = -1;
    QString slave_;
};

}  // namespace comandera_test
