#pragma once
// The kitchen-printer assignment file "Comanderas.cfg" in the program folder: one 910-byte record
// per ticket printer assigned to a workstation, written by the suite's set-up programs and only
// read here. ObtenerComandera leaves this workstation's record in gComandera, from which the
// ticket takes its serial port and layout options.

#include <vector>

#include <QByteArray>
#include <QString>

namespace printing {

// One assignment. Every field keeps its stored width, padding included (blanks, or NULs in a
// field that was never filled); the accessors give the values as the ticket uses them.
struct RegistroComandera {
    static constexpr int kLargo = 910;

    QString Puesto;              // 254: "machine|identity" of the workstation
    QString Nombre;              // 150: printer name; a blank name is never selected
    QString Puerto;              // 5: "COM" and the port number
    QString Reservado1;          // 2
    QString ImprimeLinea1;       // 1: flag
    QString TextoLinea1;         // 150: blank means the company name
    QString ImprimeLinea2;       // 1: flag
    QString TextoLinea2;         // 150: blank means the company address
    QString ImprimeComprobante;  // 1: flag
    QString ImprimeCliente;      // 1: flag
    QString ImprimePie;          // 1: flag
    QString TextoPie;            // 150
    QString Reservado2;          // 1
    QString Reservado3;          // 20
    QString Reservado4;          // 20
    QString DetalleSeparado;     // 1: flag, item layout on separate lines
    QString Reservado5;          // 2

    // A record from its 910 bytes (Windows-1252); fewer bytes leave the missing fields empty.
    static RegistroComandera DesdeBytes(const QByteArray& bytes);

    // A field without its padding (trailing blanks and NULs).
    static QString SinRelleno(const QString& field);
    // A flag field holds "S" for yes, in either case; anything else, blank included, is no.
    static bool Marcado(const QString& flag);
    // A text field as the ticket prints it: without padding, then trimmed.
    static QString Texto(const QString& field);
};

// The record the last lookup read (ModGlobal); callers use it only after a match.
extern RegistroComandera gComandera;

// The records of a whole file's bytes: length div 910, a shorter remainder ignored.
std::vector<RegistroComandera> RegistrosComandera(const QByteArray& contenido);

// The first record, in file order, of workstation `clave` (trimmed, any case) with a printer
// name that is not blank and, unless `nombre` is empty, equal to `nombre` without regard to case.
// -1 when none matches.
int IndiceComandera(const std::vector<RegistroComandera>& registros, const QString& clave,
                    const QString& nombre);

namespace ModGlobal {

// This workstation's record for the printer `Nombre` (empty: any printer of the workstation) into
// gComandera; `Encontrada` becomes true on a match and keeps the caller's value otherwise. A
// missing file is created empty, as the suite's record access does; a file that can be neither
// read nor created (a read-only folder) simply finds nothing. No message, nothing raised.
void ObtenerComandera(bool& Encontrada, const QString& Nombre);

// The file the lookup reads: "Comanderas.cfg" in the program folder, found without regard to case.
QString ArchivoComanderas();

}  // namespace ModGlobal

}  // namespace printing
