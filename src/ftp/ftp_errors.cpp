#include "ftp/ftp_errors.h"

namespace ftp {

QString MessageText(quint32 code)
{
    switch (code) {
        case kFileNotFound:
            return QStringLiteral("The system cannot find the file specified.");
        case kAccessDenied:
            return QStringLiteral("Access is denied.");
        case kReadFault:
            return QStringLiteral("The system cannot read from the specified device.");
        case kInvalidParameter:
            return QStringLiteral("The parameter is incorrect.");
        case kTimeout:
            return QStringLiteral("The operation timed out");
        case kExtendedError:
            return QStringLiteral("An extended error was returned from the server.");
        case kInternalError:
            return QStringLiteral("An internal error occurred in the FTP client.");
        case kInvalidUrl:
            return QStringLiteral("The server name is not valid");
        case kNameNotResolved:
            return QStringLiteral("The server name or address could not be resolved");
        case kLoginFailure:
            return QStringLiteral("The login request was denied");
        case kCannotConnect:
            return QStringLiteral("A connection with the server could not be established");
        case kConnectionAborted:
            return QStringLiteral("The connection with the server was terminated abnormally");
        case kConnectionReset:
            return QStringLiteral("The connection with the server was reset");
        case kTransferInProgress:
            return QStringLiteral("There is already an FTP request in progress on this session");
        case kFtpDropped:
            return QStringLiteral("The FTP session was terminated");
        case kSecureChannelError:
            return QStringLiteral("An error occurred in the secure channel support");
        default:
            return QString();
    }
}

}  // namespace ftp
