#pragma once
// The statements of the code search box and the small text rules around them: the search of
// each keystroke, the list rows and the code read back from them, the direct add's duplicate
// test, greatest code, new code and INSERT, and the input rows of a new motive. Typed text and
// values reach the statements only as literals of DB_Dll::SQLValue; table and column names only
// from the catalogue (a name that is not a plain identifier gives an empty statement).

#include <optional>
#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "codesearch/catalogo_busqueda.h"

namespace codesearch {

// FmtLeerCodigo: a numeric code right-aligned with blanks to Largo (or its own length as
// passed), keeping the leftmost characters of a longer one; any other code trimmed.
QString FmtLeerCodigo(const QString& Codigo, std::optional<int> Largo = std::nullopt);

// The search text as a LIKE pattern: every blank becomes "%", so typed words match in their
// order with anything between them; "%" and "_" typed by the user keep their meaning.
QString PatronBusqueda(const QString& buscar);

// The statement of one search (at most 100 rows), by the first case that applies: the price
// list when idLista is not blank, the models' own statement, else the table of the catalogue.
// Empty when a name of the catalogue is not a plain identifier.
QString SentenciaBusqueda(const EstadoCatalogo& e, const QString& buscar, const QString& idLista = QString());

// The columns a row of the list is read from: the description's columns (several for a list)
// and the code's.
QStringList ColumnasDescripcion(const EstadoCatalogo& e);

// A list row: the description, 50 blanks, the code.
QString FilaLista(const QString& descripcion, const QString& codigo);
// The code read back from a row: trimmed, its last 15 characters, trimmed again.
QString CodigoDeFila(const QString& fila);
// The description read back from a row: without its last 50 characters, trimmed.
QString DescripcionDeFila(const QString& fila);

// The salesperson of a user and the add right, with the user as a literal.
QString SentenciaVendedorUsuario(const QString& usuario);
QString SentenciaTareaUsuario(const QString& tarea, const QString& usuario);

// ---- direct add ----
QString SentenciaDuplicado(const EstadoCatalogo& e, const QString& texto);
QString SentenciaMaximoCodigo(const EstadoCatalogo& e);
// The next number after the greatest code (1 for none or Null), VB's Val of its text plus 1
// rounded half to even; none when it leaves the signed 32-bit range.
std::optional<qint32> SiguienteNumero(const QVariant& maximo);
// The number right-aligned with blanks to `largo`; a longer number is not cut.
QString TextoCodigo(qint32 numero, int largo);
// The stored description: at most 50 characters, without "," and "'".
QString DescripcionAlta(const QString& texto);
// The INSERT of the new row by table (the motive tables use the general form); `hoy` is the
// date of the condition table's record, written as a date literal.
QString SentenciaAlta(const EstadoCatalogo& e, const QString& codigo, const QString& descripcion,
                      const QString& cuenta, const QDate& hoy);

// A new purchase or sales motive: which input table it fills.
enum class TipoMotivo { Ninguno, Compras, Ventas };
TipoMotivo MotivoDeTabla(const QString& tabla);
QString SentenciaModeloMotivo(TipoMotivo tipo);
// The value columns of the input rows, in statement order.
QStringList ColumnasInputMotivo(TipoMotivo tipo);
// The eight INSERTs of the input rows (CondIva "   1" to "   8"), each preceded by CR LF, one
// text; `valores` in the order of ColumnasInputMotivo (Null is written as an empty text).
QString SentenciasInputMotivo(TipoMotivo tipo, const QString& codigo, const QVariantList& valores);

// ---- the box's own connection ----
// The database named in a connection text: from the first "Database" item to the next ";",
// the text after "=". None when no ";" follows (the box's error path).
std::optional<QString> NombreBaseDatos(const QString& connectionText);
// The text with the values of its password items hidden, for any message that could carry it.
QString OcultarClave(const QString& text, const QString& connectionText);

}  // namespace codesearch
