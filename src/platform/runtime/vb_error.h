#pragma once
// The error object the system's reporters receive: what VB's Err held when a trap fired.

#include <QString>

namespace vb {

struct VbError {
    qint64 Number = 0;  // VB/ADO error number (3705, 3021, ...; provider errors may be negative)
    QString Description;
    QString Source;          // the component that raised it
    qint64 NativeError = 0;  // the database's own number, when the error came from there
    QString SQLState;

    bool isError() const { return Number != 0; }
};

// The runtime's own error numbers that the program raises where VB would have.
inline constexpr qint64 kErrInvalidProcedureCall = 5;
inline constexpr qint64 kErrOverflow = 6;
inline constexpr qint64 kErrSubscriptOutOfRange = 9;
inline constexpr qint64 kErrDivisionByZero = 11;
inline constexpr qint64 kErrTypeMismatch = 13;
inline constexpr qint64 kErrFileNotFound = 53;
inline constexpr qint64 kErrPermissionDenied = 70;
inline constexpr qint64 kErrPathFileAccess = 75;
inline constexpr qint64 kErrObjectNotSet = 91;
inline constexpr qint64 kErrInvalidUseOfNull = 94;
inline constexpr qint64 kErrObjectRequired = 424;
inline constexpr qint64 kErrKeyExists = 457;
inline constexpr qint64 kErrInvalidPicture = 481;
inline constexpr qint64 kErrElementNotFound = 35601;  // the tree and list controls' own
inline constexpr qint64 kErrKeyNotUnique = 35602;

// The runtime's description of its error `number`, worded as the Spanish runtime the suite's
// users have words it; a number without a text of its own gives the runtime's text for an error
// defined by the application.
QString RuntimeErrorText(qint64 number);

// The error the runtime raises: `number` with its description, followed by ": " and `detail`
// when there is one (the file or the name it concerns), from `source`.
VbError RuntimeError(qint64 number, const QString& source = QString(), const QString& detail = QString());

}  // namespace vb
