#pragma once
// The serial-port control the kitchen tickets go out through, and the hidden sales form that
// holds it. The suite's programs name ports "COM1", "COM2", ...; here port n is the device named
// by the setting "PuertosSerie/COM<n>" (environment SALDOS_PUERTOSSERIE_COM<n>), by default
// /dev/ttyS<n-1>, so a site can point a port at /dev/ttyUSB0 or the like.
//
// The port is opened 9600 baud, no parity, 8 data bits, 1 stop bit, no handshaking, raw. It is
// taken exclusively (an advisory lock and the terminal's exclusive mode): a port that another
// program holds is refused at once with error 8005, never waited for. A write that the device
// does not take within the setting "PuertosSerie/EsperaMs" (default 5000 ms) fails with 8020.

#include <QByteArray>
#include <QString>

#include "platform/runtime/shared_instance.h"
#include "platform/runtime/vb_error.h"

namespace printing {

// The control's error numbers, as its callers see them.
constexpr qint64 kComErrPuertoInvalido = 8002;  // port number out of range
constexpr qint64 kComErrPuertoAbierto = 8005;   // port already open, or held by another program
constexpr qint64 kComErrPuertoCerrado = 8018;   // operation valid only while the port is open
constexpr qint64 kComErrEscritura = 8020;       // error writing to the device

class MSComm {
public:
    MSComm() = default;
    ~MSComm();
    MSComm(const MSComm&) = delete;
    MSComm& operator=(const MSComm&) = delete;

    int CommPort() const { return port_; }
    // The port number; refused (8002) outside 1..255, or (8005) while the port is open.
    vb::VbError setCommPort(int port);

    bool PortOpen() const { return fd_ >= 0; }
    // True opens the port named by CommPort, false closes it (closing a closed port does nothing).
    vb::VbError setPortOpen(bool open);

    // Sends the bytes as they are (callers encode their text in the workstation's code page).
    vb::VbError Output(const QByteArray& bytes);

    // The device of port n under the settings above.
    static QString Dispositivo(int port);

private:
    int port_ = 1;
    int fd_ = -1;
};

// The sales form: never shown, it only holds the serial control. Its other members do nothing.
class FrmMvVentas {
public:
    MSComm MSComm1;

    void AgregoRegargo() {}
    void AnulacionCompleta() {}
    void ObtieneBorrador() {}
};

// Created on its first use; stays until the program ends.
extern platform::OnFirstUse<FrmMvVentas> gFrmMvVentas;

}  // namespace printing
