#pragma once
// The lookup-definition file "consultas.qvt": fixed records of 1202 bytes, one per lookup table,
// text one byte per character (Windows-1252), each field blank-padded or cut to its width:
//   Nombre 0..99, Tabla 100..199, Campos 200..699, Filtro 700..1199, CR LF at 1200.
// Records are only appended; the first record whose table matches is the one used.

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

namespace lookup {

struct MascaraConsulta {
    QString Nombre;  // the definition's title; written, never read
    QString Tabla;   // the table or view: the key records are found by
    QString Campos;  // "|COL1|COL2|": the first column is searched and ordered by
    QString Filtro;  // a condition without WHERE; blank for none
    // Carriage return and line feed, so that the file reads as one line per record.
    QByteArray FinLinea = QByteArrayLiteral("\r\n");
};

inline constexpr int kLargoMascara = 1202;
inline constexpr int kLargoNombre = 100;
inline constexpr int kLargoTabla = 100;
inline constexpr int kLargoCampos = 500;
inline constexpr int kLargoFiltro = 500;
inline constexpr int kLargoFinLinea = 2;

// One record's bytes (fields as given: callers trim what must be trimmed).
QByteArray RegistroMascara(const MascaraConsulta& mascara);
// The fields of one record's bytes, as stored (padding kept).
MascaraConsulta LeerRegistroMascara(const QByteArray& registro);

// Appends records to the file (created when missing): the first new record goes right after the
// last whole record, so a partial record at the end is overwritten. False when the file cannot
// be opened or written; `error` then says why.
bool AgregarMascaras(const QString& ruta, const std::vector<MascaraConsulta>& mascaras,
                     QString* error = nullptr);

// The eleven default definitions written when the file is missing, in file order.
std::vector<MascaraConsulta> MascarasPorDefecto();

// Writes the default definitions into the file named by gConsultas->gRutaMascaraConsultas.
// False (with `error`) when the file cannot be created or written: the start-up ends the program.
bool CrearMascarasConsultas(QString* error = nullptr);

// Appends the record of the cattle-herd table "v_mv_tropa" or "V_MV_TROPA_STOCK" (any case) to the
// program folder's definition file (found without regard to the case of its name) and stores
// the widths of its lookup; any other name does nothing. Failures end it silently.
void DefinirConsultasTropa(const QString& TablaConsulta);

// The first record of the file whose table matches `tabla` (codes 0 and 255 removed, blanks
// trimmed, compared without regard to case); nothing when the file or the record is missing.
// A file that is not found under the exact name is looked for in its folder without regard to
// the case of the name.
std::optional<MascaraConsulta> BuscarMascara(const QString& ruta, const QString& tabla);

}  // namespace lookup
