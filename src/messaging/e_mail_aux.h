#pragma once
// The mail auxiliaries: the one-line description of the last logged message of an account or a
// voucher, the HTML page of a plain message text, the style sheet of the HTML letters and the
// colour conversion it uses (module eMailAux); the mail footer page and a voucher's recipient
// list (shared module ModGlobal).

#include <optional>

#include <QString>

namespace messaging {

namespace eMailAux {

// The separator of the last-mail text: a blank and the broken bar.
inline const QString kSeparadorUltimoMail = QStringLiteral(" \u00A6");

// The newest send-log row (by FechaHora) of the voucher, or of the account when TC and
// IdComprobante are both empty: account level "fecha ¦para ¦ de ¦asunto ¦status", voucher level
// "status ¦fecha ¦para ¦ de ¦asunto". Empty when nothing was logged or the query failed.
QString UltimoMailEnviado(const QString& TC, const QString& IdComprobante, const QString& Cuenta);

// Every carriage return becomes "<BR>" (line feeds stay); the argument receives the replaced text
// and the result wraps it in "<HTML><BODY>" ... "</BODY></HTML>".
QString TextoAHtml(QString& texto);

// "#RRGGBB" of a colour number held as text (red in the lowest byte); nothing when the text is
// not a number.
std::optional<QString> ColorAHtml(const QString& color);

// Writes "Style_DaduRADU.css" into the folder (Windows-1252, CR LF), with one row class per
// classification that has a colour. Failures leave what was written and say nothing.
void GenerarHojaEstilo(const QString& carpeta);
// The fixed lines of the style sheet before and after the classification classes.
QStringList LineasHojaEstiloInicio();
QStringList LineasHojaEstiloFin();

// What the message form shows to mail an HTML file to an account (EnviarMail_Especial).
struct MailEspecial {
    QString Para;               // the account's mail (MA_CUENTASADIC), empty when there is none
    std::optional<QString> De;  // the logged-in user's own address, when the user has a row
    bool conArchivo = false;    // the file was named: the form is filled and shown
    QString Mensaje;            // the file's lines joined without separators
    QString Adjuntos;           // the file followed by ";"
};
// Reads the HTML file (ANSI) and writes the style sheet its classes use into `carpeta`.
MailEspecial PrepararMailEspecial(const QString& Cuenta, const QString& Arch, const QString& carpeta);

}  // namespace eMailAux

namespace ModGlobal {

// Writes the footer page "PiePag.htm" (company name) into the temporary folder and hands its
// path back in `ruta`. Errors go to MostrarError ("GeneraArchivoPie").
void GeneraArchivoPie(QString& ruta);

// The recipients of a voucher's mail for the account: its contacts' addresses that take this
// voucher type, joined by ";", else the account's own mail; no ";" at the end.
QString DireccionesMailCpte(const QString& tipoComprobante, const QString& cuenta);

}  // namespace ModGlobal

}  // namespace messaging
