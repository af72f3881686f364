#pragma once
// Where the files a message takes along are made: the send folder of a run under the temporary
// folder, the attachment's file name, and the attachment format of the configuration with the
// print file type it is printed with (a PDF is printed as a report file and then exported).

#include <QDateTime>
#include <QString>

namespace messaging {

// A letter's or voucher's attachment: the stored "eMail_formatoadjunto" read, the printed file's extension
// and type, and whether it is then exported to PDF (under the stored text as extension).
struct FormatoAdjunto {
    QString extension;         // of the printed file: "RPT" for PDF, else the stored text
    int tipo = 0;              // "PrintFileType" of the print; `tipoAnterior` for an unknown text
    bool exportarPdf = false;  // blank or "PDF" in any case
    QString extensionPdf;      // the stored text ("PDF" when blank) for the exported file
};
FormatoAdjunto FormatoAdjuntoDe(const QString& valorGuardado, int tipoAnterior);
// A piece of a file name taken from the database (an account, a voucher type): folder
// separators, the attachment list's separator ";" and control characters become "_", so the
// piece names one file of the folder, never another folder nor two files.
QString ParteNombreArchivo(const QString& texto);
// <folder>/<code>1.<extension>, both pieces made safe
QString NombreAdjunto(const QString& carpeta, const QString& codigo, const QString& extension);

// A run's send folder: <base>/E-MAILS/ENVIOS/<dd-mm-yyyy>/<hh.mm.ss>, every level only the
// user's (0700). A level that exists must be a folder of this user, not a link; an empty text and
// *error when a level cannot be made or is not the user's.
QString CrearCarpetaEnvios(const QString& base, const QDateTime& ahora, QString* error);
// The path CrearCarpetaEnvios makes, without making anything.
QString RutaCarpetaEnvios(const QString& base, const QDateTime& ahora);

}  // namespace messaging
