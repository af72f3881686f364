/*
 * Maps the FTP error codes to the Spanish texts the suite shows, one case per code. A code with no
 * case gives an empty string, so a caller can tell a table text from no text. kInvalidHandle and
 * kNoMoreFiles are declared in the header but have no text here.
 */
#include "ftp/ftp_errors.h"

namespace ftp {

QString MessageText(quint32 code)
{
    switch (code) {
        case kFileNotFound:
            return QStringLiteral("El sistema no puede encontrar el archivo especificado.");
        case kAccessDenied:
            return QStringLiteral("Acceso denegado.");
        case kReadFault:
            return QStringLiteral("El sistema no puede leer en el dispositivo especificado.");
        case kInvalidParameter:
            return QStringLiteral("El parámetro no es correcto.");
        case kTimeout:
            return QStringLiteral("Se agotó el tiempo de espera de la operación");
        // This is the table's generic text for an error the server answered with.
        case kExtendedError:
            return QStringLiteral("El servidor devolvió un error extendido.");
        case kInternalError:
            return QStringLiteral("Se produjo un error interno en el cliente FTP.");
        case kInvalidUrl:
            return QStringLiteral("El nombre del servidor no es válido");
        case kNameNotResolved:
            return QStringLiteral("No se pudo resolver el nombre o la dirección del servidor");
        case kLoginFailure:
            return QStringLiteral("Se rechazó la solicitud de inicio de sesión");
        case kCannotConnect:
            return QStringLiteral("No se pudo establecer una conexión con el servidor");
        case kConnectionAborted:
            return QStringLiteral("La conexión con el servidor terminó de forma anómala");
        case kConnectionReset:
            return QStringLiteral("Se restableció la conexión con el servidor");
        case kTransferInProgress:
            return QStringLiteral("Ya hay una solicitud FTP en curso en esta sesión");
        case kFtpDropped:
            return QStringLiteral("La sesión FTP terminó");
        case kSecureChannelError:
            return QStringLiteral("Se produjo un error en la compatibilidad con el canal seguro");
        // The default case covers kInvalidHandle, kNoMoreFiles and any code outside the table.
        default:
            return QString();
    }
}

}  // namespace ftp
