#pragma once
// The suite's utilities component: text, number, date and path operations, null-safe field
// values, the error dialog and the transform of stored passwords. The shared instance is
// gUtilidades; the database object and a few classes hold instances of their own.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/runtime/currency.h"
#include "platform/runtime/shared_instance.h"
#include "platform/runtime/vb_error.h"

class QObject;

namespace platform {

// A path split into its parts by DividirRuta.
struct PartesRuta {
    QString carpeta;    // the folder, ending in a separator ("" when the path has none)
    QString archivo;    // file name with extension
    QString extension;  // extension without the dot ("" when none)
    QString nombre;     // file name without extension
};

class UtilidadesSuite {
public:
    // The text filled out to `width` with blanks on the left (numbers line up when sorted as
    // text); a longer text is returned unchanged.
    QString CompletarTexto(const QString& text, int width) const;
    // Exactly n characters: cut, or blank-filled at the end.
    QString CortarTexto(const QString& text, int n) const;
    // es-AR numbers ("1.500,25") and plain ones ("1500.25"); "$" and blanks ignored; no number 0.
    vb::Currency TextoANumero(const QString& text) const;
    qint32 TextoAEntero(const QString& text) const;
    // A date for a report selection formula: "Date(yyyy,mm,dd)".
    QString FechaFormula(const QDateTime& date) const;
    PartesRuta DividirRuta(const QString& path) const;
    // The value itself; Null (or an invalid value) gives an empty text. Never Null.
    QVariant ValorCampo(const QVariant& field) const;
    int ContarPalabras(const QString& text) const;  // blank-separated words
    QString QuitarCaracteres(const QString& text, const QString& c1, const QString& c2 = QString(),
                             const QString& c3 = QString()) const;
    QString ReemplazarTexto(const QString& text, const QString& find, const QString& replacement) const;
    // The banner's second line while a long task runs: the current time.
    QString TextoEstado() const;
    // A date the user picks (calendar dialog of the widgets layer); empty when cancelled.
    QString ElegirFecha() const;
    void PrepararForm(QObject* form, int mode) const;
    // Collapses runs of blanks, trims, removes control characters other than line breaks.
    QString NormalizarTexto(const QString& text) const;
    // The code right-aligned and blank-filled to `width` ("1" at 4 -> "   1"), as the suite
    // stores codes; a longer code is returned trimmed and whole.
    QString AjustarCodigo(const QString& code, int width) const;
    // A whole SQL date literal: {d 'yyyy-mm-dd'} or, with a time, {ts 'yyyy-mm-dd hh:mm:ss'}
    // (ODBC escapes, read by SQL Server whatever its date format, and by the embedded engine's
    // translation). An empty or invalid date text gives NULL.
    QString FechaSQL(const QDateTime& date) const;
    QString FechaSQL(const QString& dateText) const;
    // Shows the error (buttons default to Abort/Retry/Ignore with the critical icon) through the
    // message box and returns the answer: 4 Retry, 5 Ignore, others leave.
    int DialogoError(const vb::VbError& error, int buttons = -1, const QString& routine = QString()) const;
    // Reversible transform of stored passwords. The output holds only the characters 0-9 and
    // A-F, so no comma, line break or leading double quote. The key is the setting
    // "Claves/Transformacion" (default: the built-in key).
    QString TransformarClave(const QString& text) const;
    QString RevertirClave(const QString& stored) const;
    // The path ending in the separator "/" (a trailing "\" counts as one).
    QString AgregarBarra(const QString& path) const;
    // The account filter (a condition written after the word "cuenta") with every `find`
    // replaced by `replacement` without regard to case, so that it follows "WHERE CODIGO ".
    QString ArmarCondicion(const QString& filter, const QString& find, const QString& replacement) const;
    // True for a member of a control array (a widget carrying the "vbIndex" property).
    bool EsMatrizControles(const QObject* control) const;
    // Window position and size kept per form and key in the program settings.
    void GuardarEstadoForm(QObject* form, const QString& key) const;
    void CargarEstadoForm(QObject* form, const QString& key) const;
    bool EstaEnLista(const QString& value, const QStringList& list) const;  // ignoring case
    QString TextoCampoFijo(const QString& text) const;  // without trailing blanks and NULs
};

extern OnFirstUse<UtilidadesSuite> gUtilidades;

// A field's value as text, as VB's CStr writes it (dates dd/MM/yyyy, numbers under the program's
// locale); Null or an invalid value gives an empty text.
QString TextoCampo(const QVariant& field);

// The widgets layer installs the calendar dialog that ElegirFecha shows.
using DatePicker = QString (*)();
void SetDatePicker(DatePicker picker);

}  // namespace platform
