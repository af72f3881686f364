#pragma once
// Where the voucher report window's print goes, chosen by the command bar's item: the screen,
// the printer, or (for "MENSAJE") a new temporary report file that the message form then
// receives as its attachment.

#include <QString>

namespace voucher_report {

// The report file of the last "MENSAJE"; it keeps its name until the next one.
extern QString gArchivoAdjunto;

// Sets the print component's destination for the item ("PANTALLA", "IMPRESORA" or "MENSAJE",
// already in capitals); for "MENSAJE" also names the temporary file (gArchivoAdjunto) and
// hands it to the print component as its print file, of type 7 (report file). False for any
// other item, which prints nothing.
bool PrepararDestinoImpresion(const QString& item);

}  // namespace voucher_report
