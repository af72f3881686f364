#pragma once
// How the engines' errors become the entries of the connection's Errors collection: the numbers
// SQL Server and its OLE DB provider give (native 2627, 547, 8152, 11 ...; HRESULTs as VB shows
// them), so that the system's tests of those numbers hold on every engine.

#include <QSqlError>
#include <QString>

#include "platform/ado/ado.h"

namespace ado::detail {

// HRESULTs of provider errors as VB shows them.
constexpr qint64 kHrIntegrityViolation = -2147217873;  // 0x80040E2F
constexpr qint64 kHrDataOverflow = -2147217833;        // 0x80040E57
constexpr qint64 kHrNoSuchTable = -2147217865;         // 0x80040E37
constexpr qint64 kHrTimeout = -2147217871;             // 0x80040E31

// An ADO error (3704, 3021, ...) with ADO's own description.
Error AdoError(qint64 number, const QString& source);
// The lost link to the database, as SQL Server's provider reports it (native 11, state 08S01).
Error LostLinkError(const QString& detail = QString());
// An embedded-engine error from its extended result code and message.
Error SqliteError(int extendedCode, const QString& message);
// A Qt SQL error (ODBC or embedded engine) for the provider in use.
Error QtSqlError(const QSqlError& error, Provider provider);
// The error a stored procedure of the embedded engine reports.
Error ProcedureError(const QString& description);

}  // namespace ado::detail
