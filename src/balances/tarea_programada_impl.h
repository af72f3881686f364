#pragma once
// Helpers of the scheduled task shared by its source files.

#include <optional>

#include <QByteArray>
#include <QDate>
#include <QString>

namespace balances::tarea {

// A text of digits only (blanks around allowed), and its value (0 for any other text).
bool EsEntero(const QString& texto);
int Entero(const QString& texto);
// The start date as typed; nothing when it is not a date.
std::optional<QDate> FechaInicial(const QString& texto);
// A line break or another control character: such a text cannot go into a one-line entry.
bool TieneControl(const QString& texto);
// Writes the file whole (a new file put in place), or leaves the old one. False with the message.
bool EscribirBytes(const QString& ruta, const QByteArray& bytes, QString* error);

}  // namespace balances::tarea
