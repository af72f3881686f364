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

}  // namespace vb
