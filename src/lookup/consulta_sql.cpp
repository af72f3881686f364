/*
 * Builds the lookup window's statements by searching the query's text. It finds the table after
 * "from", quotes a column name only when DB_Dll accepts it, and inserts a LIKE condition ahead of
 * a cut-off ORDER BY or GROUP BY tail. It also appends a date ordering to an unordered query.
 * NuevaBusquedaServidor and SentenciaOrdenadaPorFecha both pass the column through
 * NombreColumnaSql, so a name it rejects leaves the statement unchanged.
 */
#include "lookup/consulta_sql.h"

#include "db/db_dll.h"
#include "platform/runtime/vb_runtime.h"

namespace lookup {

QString TablaDeConsulta(const QString& sql)
{
    const int p = sql.indexOf(QLatin1String("from"), 0, Qt::CaseInsensitive);
    if (p < 0) return QString();
    const int desde = p + 4;
    // The blank is searched from p + 5. For "select a from T where x", desde points at " T" and q
    // at the blank after T, so Trim gives "T".
    const int q = sql.indexOf(QLatin1Char(' '), p + 5);
    if (q < 0) return vb::Trim(sql.mid(desde));
    return vb::Trim(sql.mid(desde, q - desde));
}

std::optional<QString> NombreColumnaSql(const QString& nombre)
{
    // The name is tried as given first, then in brackets; whichever form DB_Dll::IsPlainSqlName
    // accepts first is returned.
    if (db::DB_Dll::IsPlainSqlName(nombre)) return nombre;
    const QString entre = QLatin1Char('[') + nombre + QLatin1Char(']');
    if (db::DB_Dll::IsPlainSqlName(entre)) return entre;
    return std::nullopt;
}

bool NuevaBusquedaServidor(BusquedaServidor& b, const QString& campo, QString& texto, bool like)
{
    const std::optional<QString> columna = NombreColumnaSql(campo);
    if (!columna) return false;
    b.SqlOrden.clear();
    QString prefijo;
    // An ORDER BY tail is cut off here and put back after the new condition.
    const int orden = b.sql.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
    if (orden >= 0) {
        b.SqlOrden = b.sql.mid(orden);
        b.SqlActual = b.sql.left(orden);
    }
    const int grupo = b.sql.indexOf(QLatin1String("group by"), 0, Qt::CaseInsensitive);
    // A GROUP BY tail replaces the ORDER BY one, and SqlActual is cut before it. With GROUP BY
    // ahead of ORDER BY, the tail holds both clauses.
    if (grupo >= 0) {
        const QString g = b.sql.mid(grupo);
        if (!vb::Trim(g).isEmpty()) b.SqlOrden = g;
        b.SqlActual = b.sql.left(grupo);
    }
    // After a date ordering the loaded query holds an ORDER BY that `sql` does not: the new
    // condition goes before it, so that the statement stays one the server accepts.
    if (b.SqlOrden.isEmpty()) {
        const int cargada = b.SqlActual.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
        if (cargada >= 0) {
            b.SqlOrden = b.SqlActual.mid(cargada);
            b.SqlActual = b.SqlActual.left(cargada);
        }
    }
    // A query naming stk_ma_articulos. or v_ma_articulos. columns gets the condition's column
    // qualified with that table; the second one wins when both appear.
    if (b.SqlActual.contains(QLatin1String("stk_ma_articulos."), Qt::CaseInsensitive))
        prefijo = QStringLiteral("stk_ma_articulos.");
    if (b.SqlActual.contains(QLatin1String("v_ma_articulos."), Qt::CaseInsensitive))
        prefijo = QStringLiteral("v_ma_articulos.");
    QString patron;
    if (like) {
        // With `like`, "ab cd" becomes "%ab%cd%". Without it, "ab*" becomes "ab%" in the box and
        // "ab%%" in the pattern.
        patron =
            QLatin1Char('%') + QString(texto).replace(QLatin1Char(' '), QLatin1Char('%')) + QLatin1Char('%');
    } else {
        texto.replace(QLatin1Char('*'), QLatin1Char('%'));
        patron = texto + QLatin1Char('%');
    }
    const QString condicion =
        prefijo + *columna + QStringLiteral(" like ") + db::DB_Dll::SQLValue(patron) + QLatin1Char(' ');
    // The choice between " and " and " where " comes from searching `sql`, not SqlActual, for
    // "where" in any case.
    const bool hayWhere = b.sql.contains(QLatin1String("where"), Qt::CaseInsensitive);
    b.sql = b.SqlActual + (hayWhere ? QStringLiteral(" and ") : QStringLiteral(" where ")) + condicion +
            b.SqlOrden;
    // Both fields now hold the narrowed query, which is the starting point of the next search.
    b.SqlActual = b.sql;
    return true;
}

std::optional<QString> SentenciaOrdenadaPorFecha(const QString& sql, const QString& cual)
{
    // Any "order" in the text, even inside a name, gives nothing.
    if (sql.contains(QLatin1String("order"), Qt::CaseInsensitive)) return std::nullopt;
    const std::optional<QString> columna = NombreColumnaSql(cual);
    if (!columna) return std::nullopt;
    QString s = sql + QStringLiteral(" order by ") + *columna;
    if (cual.compare(QLatin1String("fechaDte"), Qt::CaseInsensitive) == 0 ||
        cual.compare(QLatin1String("fechahorafinromaneo"), Qt::CaseInsensitive) == 0)
        s += QStringLiteral(" desc ");
    return s;
}

}  // namespace lookup
