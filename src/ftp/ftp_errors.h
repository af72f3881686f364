#pragma once
// The error codes the FTP class records, with the message table that stands in for the internet
// library's: the codes are those the suite's callers know (12003 = the server answered with an
// error, whose own text then becomes the last error).

#include <QString>

namespace ftp {

constexpr quint32 kFileNotFound = 2;
constexpr quint32 kAccessDenied = 5;
constexpr quint32 kInvalidHandle = 6;
constexpr quint32 kNoMoreFiles = 18;
constexpr quint32 kReadFault = 30;
constexpr quint32 kInvalidParameter = 87;
constexpr quint32 kTimeout = 12002;
constexpr quint32 kExtendedError = 12003;
constexpr quint32 kInternalError = 12004;
constexpr quint32 kInvalidUrl = 12005;
constexpr quint32 kNameNotResolved = 12007;
constexpr quint32 kLoginFailure = 12015;
constexpr quint32 kCannotConnect = 12029;
constexpr quint32 kConnectionAborted = 12030;
constexpr quint32 kConnectionReset = 12031;
constexpr quint32 kTransferInProgress = 12110;
constexpr quint32 kFtpDropped = 12111;
constexpr quint32 kSecureChannelError = 12157;

// The table's text for a code; empty for a code the table does not hold.
QString MessageText(quint32 code);

}  // namespace ftp
