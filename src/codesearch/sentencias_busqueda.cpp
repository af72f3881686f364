/*
 * Builds the text of every statement the search box runs, plus the small text steps around them:
 * code padding, the LIKE pattern, list row layout, next-code arithmetic and connection-text
 * parsing. Each builder that places table or column names from EstadoCatalogo into a statement
 * checks them with NombresValidos and returns an empty string when any fails. Values go through
 * Literal. An empty result is the shared signal for "no statement", which ConexionBusqueda checks
 * before executing.
 */
#include "codesearch/sentencias_busqueda.h"

#include <cmath>
#include <limits>

#include <QRegularExpression>

#include "db/db_dll.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace codesearch {

namespace {

QString Literal(const QString& s)
{
    // Every value that enters a statement passes through here rather than being spliced in as raw
    // text.
    return db::DB_Dll::SQLValue(s);
}

}  // namespace

QString FmtLeerCodigo(const QString& Codigo, std::optional<int> Largo)
{
    // The width is Largo when positive, otherwise the untrimmed length of Codigo. For numeric
    // codes, ("12", 4) gives "  12" and ("12345", 4) gives "1234".
    const int ancho = Largo && *Largo > 0 ? *Largo : int(Codigo.size());
    const QString t = vb::Trim(Codigo);
    // Non-numeric codes come back trimmed, never padded or cut.
    if (!vb::IsNumeric(Codigo)) return t;
    if (t.size() >= ancho) return t.left(ancho);
    return QString(ancho - t.size(), QLatin1Char(' ')) + t;
}

QString PatronBusqueda(const QString& buscar)
{
    QString p = buscar;
    // Each blank becomes a wildcard, so "ford azul" gives "%ford%azul%": both words, in that
    // order, anywhere in the column.
    p.replace(QLatin1Char(' '), QLatin1Char('%'));
    return QStringLiteral("%") + p + QStringLiteral("%");
}

QStringList ColumnasDescripcion(const EstadoCatalogo& e)
{
    QStringList out;
    // Empty pieces are dropped and each piece is trimmed, so "PATENTE, MARCA," gives two columns.
    for (const QString& c : e.CampoDescripcion.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << c.trimmed();
    return out;
}

QString SentenciaBusqueda(const EstadoCatalogo& e, const QString& buscar, const QString& idLista)
{
    const QString patron = Literal(PatronBusqueda(buscar));
    // A price list id switches to the article-and-price join, whatever the state's table is; only
    // FiltroAdicional is taken from the state. The list id is padded to four characters, so "7"
    // becomes "   7".
    if (!vb::Trim(idLista).isEmpty()) {
        return QStringLiteral(
                   "select top 100 DESCRIPCION, v_ma_articulos.IDarticulo from v_ma_articulos inner join "
                   "v_ma_precios on v_ma_articulos.idarticulo = v_ma_precios.idarticulo and idlista = ") +
               Literal(FmtLeerCodigo(idLista, 4)) +
               QStringLiteral("   where (v_ma_articulos.idarticulo like ") + patron +
               QStringLiteral(" or Descripcion like ") + patron + QStringLiteral(")  ") + e.FiltroAdicional +
               QStringLiteral(" order by DESCRIPCION ");
    }
    // Models are listed by name alone and grouped, so a name shared by several rows appears once.
    // No code column is selected.
    if (e.Tabla.compare(QLatin1String("MA_MODELOS"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("select top 100 NOMBRE from MA_MODELOS where NOMBRE like ") + patron +
               QStringLiteral("  GROUP BY NOMBRE ");
    }
    // An invalid name gives no statement, and so does a description with no columns.
    if (!NombresValidos(e)) return QString();
    const QStringList desc = ColumnasDescripcion(e);
    if (desc.isEmpty()) return QString();
    // A description made of several columns (the vehicles) is searched in each of them and
    // ordered by the first; one column gives the suite's statement as it always was.
    QString condicion;
    // Example with columns A,B and code C: "select top 100 A,B,C from T where (A like p or B like
    // p or C like p )  <filter> order by A". Each description column adds its own " or ", and the
    // code condition closes the group.
    for (const QString& c : desc) condicion += c + QStringLiteral(" like ") + patron + QStringLiteral(" or ");
    return QStringLiteral("select top 100 ") + desc.join(QLatin1Char(',')) + QLatin1Char(',') +
           e.CampoCodigo + QStringLiteral(" from ") + e.Tabla + QStringLiteral(" where (") + condicion +
           e.CampoCodigo + QStringLiteral(" like ") + patron + QStringLiteral(" )  ") + e.FiltroAdicional +
           QStringLiteral(" order by ") + desc.first();
}

QString FilaLista(const QString& descripcion, const QString& codigo)
{
    // Fifty blanks separate the description from the code so that the two helpers below can cut
    // them apart again.
    return descripcion + QString(50, QLatin1Char(' ')) + codigo;
}

QString CodigoDeFila(const QString& fila)
{
    // The code is read back as the last 15 characters of the trimmed row, which holds for codes of
    // up to 15 characters.
    return vb::Trim(vb::Right(vb::Trim(fila), 15));
}

QString DescripcionDeFila(const QString& fila)
{
    // Drops the last 50 characters, which are the code and part of the blanks. "Ford" plus 50
    // blanks plus "  12" is 58 characters; dropping 50 leaves "Ford    ", which trims to "Ford".
    // This holds while the code is no longer than 50 characters.
    return vb::Trim(fila.left(std::max<qsizetype>(0, fila.size() - 50)));
}

QString SentenciaVendedorUsuario(const QString& usuario)
{
    // Both sides are trimmed, so stored names with surrounding blanks still match.
    return QStringLiteral("SELECT * FROM ta_USUARIOS where LTRIM(RTRIM(NOMBRE)) = ") + Literal(usuario);
}

QString SentenciaTareaUsuario(const QString& tarea, const QString& usuario)
{
    return QStringLiteral("SELECT tarea FROM ta_tareas where tarea = ") + Literal(tarea) +
           QStringLiteral(" and usuario = ") + Literal(usuario);
}

QString SentenciaDuplicado(const EstadoCatalogo& e, const QString& texto)
{
    if (!NombresValidos(e)) return QString();
    // The stored description is trimmed on the server and compared with the typed text, which Alta
    // has already trimmed.
    return QStringLiteral("SELECT ") + e.CampoDescripcion + QStringLiteral(" FROM ") + e.Tabla +
           QStringLiteral(" where ltrim(rtrim(") + e.CampoDescripcion + QStringLiteral(")) = ") +
           Literal(texto) + QStringLiteral(" ");
}

QString SentenciaMaximoCodigo(const EstadoCatalogo& e)
{
    if (!NombresValidos(e)) return QString();
    const QString& c = e.CampoCodigo;
    // Only codes starting with a blank or "9" take part. Right-aligned codes of equal width
    // compare as text in numeric order, so "  12" beats "   9".
    return QStringLiteral("SELECT MAX(") + c + QStringLiteral(") as ") + c + QStringLiteral(" FROM ") +
           e.Tabla + QStringLiteral(" where (left(") + c + QStringLiteral(",1) = ' ' or left(") + c +
           QStringLiteral(",1) = '9') ");
}

std::optional<qint32> SiguienteNumero(const QVariant& maximo)
{
    // No row or a null maximum starts the numbering at 1.
    if (!maximo.isValid() || maximo.isNull()) return 1;
    // One is added and the result rounded to the nearest integer, so "  12" gives 13.
    const double siguiente = std::nearbyint(vb::Val(platform::TextoCampo(maximo)) + 1.0);
    // Non-finite or out-of-range values give none, so the add fails instead of wrapping around.
    if (!std::isfinite(siguiente) || siguiente > double(std::numeric_limits<qint32>::max()) ||
        siguiente < double(std::numeric_limits<qint32>::min()))
        return std::nullopt;
    return qint32(siguiente);
}

QString TextoCodigo(qint32 numero, int largo)
{
    const QString n = QString::number(numero);
    // A number as wide as largo or wider comes back unpadded, and a largo of 0 never pads.
    return n.size() < largo ? QString(largo - n.size(), QLatin1Char(' ')) + n : n;
}

QString DescripcionAlta(const QString& texto)
{
    // Cut to 50 characters first and only then stripped of commas and apostrophes, so the result
    // can be shorter than 50.
    QString d = texto.left(50);
    d.remove(QLatin1Char(','));
    d.remove(QLatin1Char('\''));
    return d;
}

QString SentenciaAlta(const EstadoCatalogo& e, const QString& codigo, const QString& descripcion,
                      const QString& cuenta, const QDate& hoy)
{
    if (!NombresValidos(e)) return QString();
    const QString cabeza = QStringLiteral("INSERT INTO ") + e.Tabla + QLatin1Char('(') + e.CampoCodigo +
                           QLatin1Char(',') + e.CampoDescripcion;
    // Compared ignoring case. This table gets fixed values for its extra columns.
    if (e.Tabla.compare(QLatin1String("V_TA_Cpra_Vta"), Qt::CaseInsensitive) == 0) {
        // The record date as a date literal: a short-date text would depend on the server's
        // date format.
        return cabeza +
               QStringLiteral(",CantidadDias,HabilitadoPara,DtoMaximo,FechaHora_Grabacion) VALUES (") +
               Literal(codigo) + QLatin1Char(',') + Literal(descripcion) + QStringLiteral(",1,'VC',100,") +
               QStringLiteral("{d '") + hoy.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("'})");
    }
    if (e.Tabla.compare(QLatin1String("V_MA_MANTENIMIENTOS"), Qt::CaseInsensitive) == 0) {
        // The account is trimmed before it is quoted.
        return cabeza + QStringLiteral(", CUENTA) VALUES (") + Literal(codigo) + QLatin1Char(',') +
               Literal(descripcion) + QLatin1Char(',') + Literal(vb::Trim(cuenta)) + QLatin1Char(')');
    }
    return cabeza + QStringLiteral(") VALUES (") + Literal(codigo) + QLatin1Char(',') + Literal(descripcion) +
           QLatin1Char(')');
}

TipoMotivo MotivoDeTabla(const QString& tabla)
{
    // Only the two motive tables have input rows to copy, and every other table gives Ninguno.
    if (tabla.compare(QLatin1String("V_TA_MotivoCpra"), Qt::CaseInsensitive) == 0) return TipoMotivo::Compras;
    if (tabla.compare(QLatin1String("V_TA_MotivoVta"), Qt::CaseInsensitive) == 0) return TipoMotivo::Ventas;
    return TipoMotivo::Ninguno;
}

QString SentenciaModeloMotivo(TipoMotivo tipo)
{
    // The model is the first row by motive id, and its values are copied to the new motive.
    if (tipo == TipoMotivo::Ventas)
        return QStringLiteral("SELECT top 1 * FROM V_TA_Input_Ventas order by idMotivoVta asc");
    if (tipo == TipoMotivo::Compras)
        return QStringLiteral("SELECT top 1 * FROM V_TA_Input_compras order by idMotivoCpra asc");
    return QString();
}

QStringList ColumnasInputMotivo(TipoMotivo tipo)
{
    // Both kinds share these 25 columns. Purchases add five and sales add four, giving 30 and 29.
    // Ninguno gives an empty list, which SentenciasInputMotivo turns into no statement.
    QStringList c = {
        QStringLiteral("Repuestos"),     QStringLiteral("Servicios"),     QStringLiteral("Otros"),
        QStringLiteral("V_DFI_CTAVTA"),  QStringLiteral("V_DFI_IMPINT"),  QStringLiteral("V_DFI_PERCIB"),
        QStringLiteral("V_DFI_PERCIVA"), QStringLiteral("V_DFI_PERCGAN"), QStringLiteral("V_DFI_DESCUENTO"),
        QStringLiteral("C_CFI_CTACPRA"), QStringLiteral("C_CFI_IMPINT"),  QStringLiteral("C_CFI_PERCIB"),
        QStringLiteral("C_CFI_PERCIVA"), QStringLiteral("C_CFI_PERCGAN"), QStringLiteral("C_CFI_DESCUENTO"),
        QStringLiteral("PG_DESCUENTO"),  QStringLiteral("PG_RETGAN"),     QStringLiteral("PG_RETIB"),
        QStringLiteral("PG_RETIVA"),     QStringLiteral("PG_ANTICIPOS"),  QStringLiteral("CB_DESCUENTO"),
        QStringLiteral("CB_RETGAN"),     QStringLiteral("CB_RETIB"),      QStringLiteral("CB_RETIVA"),
        QStringLiteral("CB_ANTICIPOS")};
    if (tipo == TipoMotivo::Compras)
        c << QStringLiteral("CFI_IVARI") << QStringLiteral("CFI_IVARNI") << QStringLiteral("C_CFI_IMPITC")
          << QStringLiteral("CFI_IVARI1") << QStringLiteral("CFI_IVARI2");
    else if (tipo == TipoMotivo::Ventas)
        c << QStringLiteral("DFI_IVARI") << QStringLiteral("DFI_IVARNI") << QStringLiteral("COSTO_MERCADERIA")
          << QStringLiteral("V_DFI_IMPITC");
    else
        c.clear();
    return c;
}

QString SentenciasInputMotivo(TipoMotivo tipo, const QString& codigo, const QVariantList& valores)
{
    const QStringList columnas = ColumnasInputMotivo(tipo);
    if (columnas.isEmpty()) return QString();
    QString todo;
    // One INSERT for each CondIva value from 1 to 8, sent as three blanks and the digit ("   1" to
    // "   8"). All eight share the model row's values.
    for (int i = 1; i <= 8; ++i) {
        const QString condIva = QStringLiteral("   ") + QString::number(i);
        QString s;
        if (tipo == TipoMotivo::Compras) {
            s = QStringLiteral("INSERT INTO V_TA_Input_Compras ") +
                QStringLiteral("                  ([IdMotivoCpra]") + QStringLiteral("  ,[CondIva]");
            for (int c = 0; c < columnas.size(); ++c)
                s += QStringLiteral("  ,[") + columnas[c] +
                     (c + 1 == columnas.size() ? QStringLiteral("])") : QStringLiteral("]"));
            s += QStringLiteral(" vALUES           (") + QStringLiteral("  ") + Literal(codigo) +
                 QStringLiteral("  ,") + Literal(condIva);
            for (int c = 0; c < columnas.size(); ++c)
                s += QStringLiteral("  ,") + Literal(platform::TextoCampo(valores.value(c)));
            s += QStringLiteral("  )");
        } else {
            s = QStringLiteral("INSERT INTO [dbo].[V_TA_Input_Ventas]") + QStringLiteral(" ( [IdMotivoVta]") +
                QStringLiteral(" , [CondIva]");
            for (int c = 0; c < columnas.size(); ++c) {
                // The first nine column names get a blank after the comma; the rest get none.
                const bool conBlanco = c < 9;  // Repuestos .. V_DFI_DESCUENTO
                s += (conBlanco ? QStringLiteral(" , [") : QStringLiteral(" ,[")) + columnas[c] +
                     (c + 1 == columnas.size() ? QStringLiteral("])") : QStringLiteral("]"));
            }
            s += QStringLiteral(" Values  (") + QStringLiteral(" ") + Literal(codigo) + QStringLiteral(" ,") +
                 Literal(condIva);
            for (int c = 0; c < columnas.size(); ++c) {
                s += QStringLiteral(" ,") + Literal(platform::TextoCampo(valores.value(c)));
                if (c + 1 == columnas.size()) s += QLatin1Char(')');
            }
        }
        // A line break precedes each statement, so the batch starts with one and holds eight
        // statements.
        todo += QStringLiteral("\r\n") + s;
    }
    return todo;
}

std::optional<QString> NombreBaseDatos(const QString& connectionText)
{
    // The "Database" item, found at the start of an item first, so that a file path that
    // happens to hold the word does not stand for it.
    static const QRegularExpression item(QStringLiteral("(?:^|;)\\s*(database)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = item.match(connectionText);
    // Without a match at the start of an item, the first "database" anywhere in the text is taken.
    int desde = m.hasMatch() ? int(m.capturedStart(1))
                             : int(connectionText.indexOf(QLatin1String("database"), 0, Qt::CaseInsensitive));
    if (desde < 0) return std::nullopt;
    QString resto = connectionText.mid(desde);
    const int pc = int(resto.indexOf(QLatin1Char(';')));
    // A Database item not followed by ";" gives an empty name, not none, and AbrirConexion accepts
    // that as found.
    if (pc < 0) return QString();
    // Example: "Provider=P;Database=Ventas;Uid=u" gives "Database=Ventas;", then
    // "Database=Ventas", then "Ventas". The value is not trimmed.
    resto = resto.left(pc + 1);
    resto.remove(QLatin1Char(';'));
    const int igual = int(resto.indexOf(QLatin1Char('=')));
    // An item with no "=" comes back whole.
    return igual < 0 ? resto : resto.mid(igual + 1);
}

QString OcultarClave(const QString& text, const QString& connectionText)
{
    QString out = text;
    // Only pwd and password items are looked at, with keys trimmed and case ignored. Each value is
    // replaced everywhere it appears in text.
    for (const QString& parte : connectionText.split(QLatin1Char(';'))) {
        const int igual = int(parte.indexOf(QLatin1Char('=')));
        if (igual < 0) continue;
        const QString clave = parte.left(igual).trimmed();
        if (clave.compare(QLatin1String("pwd"), Qt::CaseInsensitive) != 0 &&
            clave.compare(QLatin1String("password"), Qt::CaseInsensitive) != 0)
            continue;
        const QString valor = parte.mid(igual + 1).trimmed();
        // An empty value is skipped, because replacing an empty string would insert the mask
        // between every pair of characters.
        if (!valor.isEmpty()) out.replace(valor, QStringLiteral("****"));
    }
    return out;
}

}  // namespace codesearch
