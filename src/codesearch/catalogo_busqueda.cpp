/*
 * Maps the name held in a host field's tag onto the table, code and description columns, extra
 * condition and flags that the search box works with. ResolverNombre runs two stages over the
 * caller's EstadoCatalogo: first an explicit list of names, then prefix rules, then a second stage
 * keyed on the table the first stage left. The explicit stage can end the call early for articles.
 * The other functions give the add-right task for a table, check that names may stand in a
 * statement, and shorten a table name for the add question.
 */
#include "codesearch/catalogo_busqueda.h"

#include <QRegularExpression>
#include <QStringList>

#include "platform/runtime/vb_runtime.h"

namespace codesearch {

namespace {

// Case-insensitive equality, so every name rule below matches "v_ta_bancos" as well as
// "V_TA_Bancos".
bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// True when nombre equals any entry of lista, ignoring case.
bool EnLista(const QString& nombre, std::initializer_list<const char*> lista)
{
    for (const char* n : lista)
        if (Igual(nombre, QLatin1String(n))) return true;
    return false;
}

// "ID" and the rest of the name, without a final S: the suite's rule for the code column of
// its small tables, in the case in which the tag spells the name.
QString ColumnaId(const QString& resto, bool quitarS = true)
{
    // Example: "Bancos" gives "IDBanco" and "Unidad" gives "IDUnidad", which has no S to drop.
    // With quitarS false, "Areas" gives "IDAreas". At most one trailing S, of either case, is
    // removed.
    QString r = resto;
    if (quitarS && r.endsWith(QLatin1Char('S'), Qt::CaseInsensitive)) r.chop(1);
    return QStringLiteral("ID") + r;
}

void Columnas(EstadoCatalogo& e, const QString& codigo, const QString& descripcion)
{
    e.CampoCodigo = codigo;
    e.CampoDescripcion = descripcion;
}

// First stage by explicit name; false when the name is not one of them.
bool NombreExplicito(const QString& TB, EstadoCatalogo& e, ResultadoCatalogo& r, bool deshabilitarArticulos)
{
    // The branches are tried in order and the first match wins. A branch writes only the columns,
    // and sometimes Tabla or a flag. Unless a branch replaces it, Tabla keeps the trimmed name
    // that ResolverNombre stored.
    if (EnLista(TB, {"vt_clientes", "vt_proveedores"})) {
        Columnas(e, QStringLiteral("Codigo"), QStringLiteral("Razon_Social"));
    } else if (EnLista(TB, {"V_TA_Cpte", "TA_COMPROBANTES"})) {
        Columnas(e, QStringLiteral("Codigo"), QStringLiteral("Descripcion"));
    } else if (Igual(TB, QStringLiteral("V_TA_PERCEPCION"))) {
        Columnas(e, QStringLiteral("IDPERCEPCION"), QStringLiteral("DESCRIPCION"));
    } else if (Igual(TB, QStringLiteral("V_TA_RETENCIONES"))) {
        Columnas(e, QStringLiteral("IDRETENCION"), QStringLiteral("DESCRIPCION"));
    } else if (Igual(TB, QStringLiteral("V_TA_UNIDADNEGOCIO"))) {
        Columnas(e, QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"));
    } else if (Igual(TB, QStringLiteral("V_ta_PoliticaPrecios"))) {
        Columnas(e, QStringLiteral("codigo"), QStringLiteral("Descripcion"));
    } else if (Igual(TB, QStringLiteral("V_TA_CATEGORIAARTICULO"))) {
        Columnas(e, QStringLiteral("idcategoria"), QStringLiteral("DESCRIPCION"));
    } else if (EnLista(TB,
                       {"V_TA_ORIGEN", "V_TA_DESTINO", "V_TA_CATEGORIA", "V_TA_CPRA_VTA", "V_TA_MotivoStock",
                        "V_TA_Rubros", "V_TA_TipoArticulo", "V_TA_Unidad", "V_TA_Tareas", "V_TA_Tecnicos",
                        "V_TA_Deposito", "V_TA_MotivoCpra", "V_TA_MotivoVta", "V_TA_Bancos", "V_TA_Cajas"})) {
        // mid(5) drops the five-character prefix "V_TA_", so "V_TA_Rubros" gives "IDRubro". The
        // three names whose code column does not follow this rule are overridden just below.
        QString codigo = ColumnaId(TB.mid(5));
        if (Igual(TB, QStringLiteral("V_TA_CPRA_VTA")))
            codigo = QStringLiteral("IDCOND_CPRA_VTA");
        else if (Igual(TB, QStringLiteral("V_TA_TipoArticulo")))
            codigo = QStringLiteral("IDTIPO");
        else if (Igual(TB, QStringLiteral("V_TA_Cajas")))
            codigo = QStringLiteral("IDCajas");
        Columnas(e, codigo,
                 Igual(TB, QStringLiteral("V_TA_Tecnicos")) ? QStringLiteral("NOMBRE")
                                                            : QStringLiteral("DESCRIPCION"));
    } else if (EnLista(TB, {"P_TA_EstadoCivil", "P_TA_Parentesco", "P_TA_ESTADOPOSTULANTE", "P_TA_TITULOs",
                            "P_TA_IDIOMAS", "P_TA_Areas", "P_TA_EstadoBusqueda", "P_TA_Grupos",
                            "P_TA_MotivoEgreso", "P_TA_ObraSocial", "P_TA_ZONARESIDENCIA", "P_MA_Empresas",
                            "P_TA_FormasDePago", "P_TA_CentroMedico", "P_TA_Categorizacion",
                            "P_TA_CONOCIMIENTOS", "P_TA_NIVELESTUDIO"})) {
        // P_TA_Areas keeps its S ("IDAreas"). Every other name here loses one, so "P_TA_TITULOs"
        // gives "IDTITULO" and "P_MA_Empresas" gives "IDEmpresa".
        const bool quitarS = !Igual(TB, QStringLiteral("P_TA_Areas"));
        Columnas(e, ColumnaId(TB.mid(5), quitarS),
                 Igual(TB, QStringLiteral("P_MA_Empresas")) ? QStringLiteral("NombreEmpresa")
                                                            : QStringLiteral("Descripcion"));
    } else if (Igual(TB, QStringLiteral("P_SINDICATOS"))) {
        Columnas(e, QStringLiteral("IdSindicato"), QStringLiteral("Descripcion"));
    } else if (Igual(TB, QStringLiteral("P_TA_Funciones"))) {
        // Keeps the final S: "IDFunciones".
        Columnas(e, ColumnaId(TB.mid(5), false), QStringLiteral("DESCRIPCION"));
    } else if (EnLista(TB,
                       {"TA_Rubros", "TA_TipoArticulo", "TA_MotivoStock", "TA_Deposito", "TA_Categoria"})) {
        // mid(3) drops "TA_", so "TA_Deposito" gives "IDDeposito" and "TA_Rubros" gives "IDRubro".
        // TA_TipoArticulo takes "IDTIPO" instead.
        Columnas(
            e, Igual(TB, QStringLiteral("TA_TipoArticulo")) ? QStringLiteral("IDTIPO") : ColumnaId(TB.mid(3)),
            QStringLiteral("DESCRIPCION"));
    } else if (Igual(TB, QStringLiteral("P_MA_Clientes"))) {
        Columnas(e, QStringLiteral("IDCLIENTE"), QStringLiteral("RAZON_SOCIAL"));
    } else if (EnLista(TB, {"TA_Cpte", "V_MA_MANTENIMIENTOS"})) {
        Columnas(e, QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"));
    } else if (Igual(TB, QStringLiteral("V_TA_VENDEDORES"))) {
        Columnas(e, QStringLiteral("idvendedor"), QStringLiteral("NOMBRE"));
    } else if (Igual(TB, QStringLiteral("V_MA_ARTICULOS"))) {
        Columnas(e, ColumnaId(TB.mid(5)), QStringLiteral("DESCRIPCION"));
        // With article search switched off, the result is marked unavailable. articulosApagados
        // then makes ResolverNombre return before the second stage, which would otherwise set
        // disponible back to true for this table.
        if (deshabilitarArticulos) {
            r.disponible = false;
            r.articulosApagados = true;
        }
    } else if (Igual(TB, QStringLiteral("V_MV_COTIZAR"))) {
        Columnas(e, QStringLiteral("IDARTICULO"), QStringLiteral("COT_OBSERVACIONES"));
    } else if (Igual(TB, QStringLiteral("MA_ARTICULOS"))) {
        Columnas(e, ColumnaId(TB.mid(3)), QStringLiteral("DESCRIPCION"));
    } else if (Igual(TB, QStringLiteral("MA_MODELOS"))) {
        // Code and description are the same column. SentenciaBusqueda has a statement of its own
        // for MA_MODELOS that reads only this column.
        Columnas(e, QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"));
    } else if (Igual(TB, QStringLiteral("MA_CHOFERES"))) {
        Columnas(e, QStringLiteral("CODIGO"), QStringLiteral("APELLIDO"));
    } else if (Igual(TB, QStringLiteral("MA_DESTINATARIOS"))) {
        Columnas(e, QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"));
    } else if (Igual(TB, QStringLiteral("MA_VEHICULOS"))) {
        // A comma-separated description. The search statement filters and selects each of the five
        // columns, and Buscar joins their values with blanks.
        Columnas(e, QStringLiteral("PATENTE"), QStringLiteral("PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO"));
    } else if (Igual(TB, QStringLiteral("MV_EJERCICIOS"))) {
        Columnas(e, QStringLiteral("PERIODO"), QStringLiteral("DESCRIPCION"));
    } else if (Igual(TB, QStringLiteral("TA_USUARIOS"))) {
        Columnas(e, QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"));
    } else if (EnLista(TB, {"SERIE", "MPAGO"})) {
        Columnas(e, QStringLiteral("CodigoOpcional"), QStringLiteral("Descripcion"));
        // Both tags read the same payment table. Because Tabla is replaced, the second stage sees
        // VT_MP_PAGOS rather than the tag.
        e.Tabla = QStringLiteral("VT_MP_PAGOS");
    } else if (Igual(TB, QStringLiteral("TC"))) {
        Columnas(e, QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"));
        e.Tabla = QStringLiteral("TA_COMPROBANTES");
    } else if (Igual(TB, QStringLiteral("V_TA_MOTIVOS"))) {
        Columnas(e, QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"));
        // Tabla gets the name exactly as passed, replacing the trimmed copy that ResolverNombre
        // stored.
        e.Tabla = TB;
    } else if (Igual(TB, QStringLiteral("FECHA"))) {
        // Only the flag is set. No column changes and disponible stays true, so the box can turn
        // into the calendar.
        r.fecha = true;
    } else {
        // No explicit rule applies. Columns and Tabla are untouched, and the prefix stage gets its
        // turn.
        return false;
    }
    return true;
}

// First stage by prefix; false when no prefix rule covers the name.
bool NombrePorPrefijo(const QString& TB, EstadoCatalogo& e)
{
    // p13 is the first three characters and p57 the three starting at index 4. A name with a
    // four-character prefix, such as "FIS_TA_X", therefore reaches the TA_ rule through p57.
    // "V_TA_X" does not, because index 4 holds "_". Short names give shorter or empty pieces,
    // which simply fail to match.
    const QString p13 = TB.mid(0, 3);
    const QString p57 = TB.mid(4, 3);
    const QString seis = TB.left(6).toUpper();
    if (Igual(p13, QStringLiteral("TA_")) || Igual(p57, QStringLiteral("TA_"))) {
        Columnas(e, QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"));
        // For "FIS_" names, the table read is the name without that prefix. For example,
        // "FIS_TA_COMPROBANTES_1" becomes "TA_COMPROBANTES_1" and then "TA_COMPROBANTES".
        if (TB.startsWith(QLatin1String("FIS_"), Qt::CaseInsensitive)) {
            e.Tabla = TB.mid(4);
            if (Igual(e.Tabla, QStringLiteral("TA_COMPROBANTES_1")))
                e.Tabla = QStringLiteral("TA_COMPROBANTES");
        }
        return true;
    }
    if (Igual(p13, QStringLiteral("MA_"))) {
        // Upper-cased six-character prefixes of the tables whose description column is
        // Razon_Social. "MA_CLIENTES" matches "MA_CLI", while "MA_CUENTAS" gets Descripcion.
        static const QStringList razon = {QStringLiteral("MA_PRO"), QStringLiteral("MA_VEN"),
                                          QStringLiteral("MA_TRA"), QStringLiteral("MA_CON"),
                                          QStringLiteral("MA_AGE"), QStringLiteral("MA_CLI")};
        Columnas(e, QStringLiteral("Codigo"),
                 razon.contains(seis) ? QStringLiteral("Razon_Social") : QStringLiteral("Descripcion"));
        return true;
    }
    // Bracketed MA names count as covered. Only those starting "[MA_CA" set columns; the rest keep
    // whatever columns the state already held.
    if (Igual(p13, QStringLiteral("[MA"))) {
        if (seis == QLatin1String("[MA_CA")) Columnas(e, QStringLiteral("Codigo"), QStringLiteral("nombre"));
        return true;
    }
    // The same applies to MV_: only "MV_PRO..." names get ID and ASUNTO, but every MV_ name counts
    // as covered.
    if (Igual(p13, QStringLiteral("MV_"))) {
        if (seis == QLatin1String("MV_PRO")) Columnas(e, QStringLiteral("ID"), QStringLiteral("ASUNTO"));
        return true;
    }
    // No prefix applies, and ResolverNombre then marks the name unavailable.
    return false;
}

// Keyed on e.Tabla as the first stage left it (trimmed, possibly rewritten), not on TB. The filter
// is cleared first so that a condition from the previous name never carries over. Most branches
// force disponible to true, even after the first stage said no.
void SegundaEtapa(const QString& TB, EstadoCatalogo& e, ResultadoCatalogo& r)
{
    e.FiltroAdicional.clear();
    // t refers to e.Tabla itself, so a branch that rewrites e.Tabla also changes t. The branch has
    // already been chosen by then.
    const QString& t = e.Tabla;
    if (Igual(t, QStringLiteral("MA_CUENTAS_CAJAYBANCO"))) {
        e.Tabla = QStringLiteral("MA_CUENTAS");
        e.FiltroAdicional =
            QStringLiteral("and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1");
        r.disponible = true;
    } else if (Igual(t, QStringLiteral("MA_CUENTAS"))) {
        e.FiltroAdicional = QStringLiteral(" and Dada_De_Baja = 0 ");
        r.disponible = true;
    } else if (Igual(t, QStringLiteral("MA_CUENTAS/SOLOIMPUTABLES"))) {
        // "MA_CUENTAS/SOLOIMPUTABLES" contains a "/", which NombreValido refuses. Reading the real
        // table therefore depends on this rewrite to MA_CUENTAS.
        e.Tabla = QStringLiteral("MA_CUENTAS");
        e.FiltroAdicional = QStringLiteral(
            " and (TIPOVISTA IS NULL OR TIPOVISTA = '') AND (MEDIODEPAGO IS NULL OR MEDIODEPAGO = '' OR "
            "MEDIODEPAGO = 'RI' OR MEDIODEPAGO = 'RG' OR MEDIODEPAGO = 'RB')  AND TITULO = 0 AND "
            "Dada_De_Baja = 0 ");
        r.disponible = true;
    } else if (Igual(t, QStringLiteral("VT_PROVEEDORES")) || Igual(t, QStringLiteral("VT_CLIENTES"))) {
        e.FiltroAdicional = QStringLiteral("and Dada_De_Baja = 0");
        // disponible is left as it was. restriccionVendedor tells the box to limit customers and
        // suppliers by salesperson.
        r.restriccionVendedor = true;
    } else if (Igual(t, QStringLiteral("V_MA_ARTICULOS")) || Igual(t, QStringLiteral("VT_MA_ARTICULOS"))) {
        e.FiltroAdicional = QStringLiteral("and SUSPENDIDO = 0");
        r.disponible = true;
    } else if (Igual(t, QStringLiteral("MA_CONTACTOS"))) {
        Columnas(e, QStringLiteral("IdContacto"), QStringLiteral("Nombre_y_Apellido"));
        r.disponible = true;
    } else if (Igual(t, QStringLiteral("V_TA_FAMILIAS"))) {
        Columnas(e, QStringLiteral("IDFAMILIA"), QStringLiteral("DESCRIPCION"));
        // Tabla becomes the name as passed, untrimmed, as in the V_TA_MOTIVOS branch.
        e.Tabla = TB;
        r.disponible = true;
    }
}

}  // namespace

// The state is updated in place, and Tabla is set to the trimmed name before any rule runs.
// disponible starts true and drops only when neither first-stage rule covers TB. Example:
// "V_TA_Bancos" gives IDBanco and DESCRIPCION, an empty filter, and disponible true. An unknown
// "XYZ" keeps the previous columns, gets Tabla "XYZ", and comes back unavailable.
ResultadoCatalogo ResolverNombre(const QString& TB, EstadoCatalogo& estado, bool deshabilitarArticulos)
{
    ResultadoCatalogo r;
    estado.Tabla = vb::Trim(TB);
    r.disponible = true;
    if (!NombreExplicito(TB, estado, r, deshabilitarArticulos) && !NombrePorPrefijo(TB, estado))
        r.disponible = false;
    // Returning here skips the second stage, so for articles neither the SUSPENDIDO filter nor the
    // reset of FiltroAdicional happens.
    if (r.articulosApagados) return r;
    SegundaEtapa(TB, estado, r);
    return r;
}

// Matches ignoring case. The 25 listed tables share one task and a code width of 4, the
// maintenance table uses a width of 25, and any other table gives none, so the box offers no add.
std::optional<TareaAlta> TareaDeAlta(const QString& tabla)
{
    if (EnLista(tabla, {"TA_ESTADOS",        "TA_CCOSTO",        "TA_CLASIFICACIONES", "TA_TIPOVEHICULO",
                        "TA_MARCAVEHICULO",  "TA_PAISES",        "TA_TIPICOS",         "TA_TIPODOCUMENTO",
                        "V_TA_Bancos",       "V_Ta_Cajas",       "V_TA_Categoria",     "V_TA_Cpra_Vta",
                        "V_TA_DEPOSITO",     "V_TA_DESTINO",     "V_TA_MotivoCpra",    "V_TA_MotivoStock",
                        "V_TA_MotivoVta",    "V_TA_Origen",      "V_TA_Rubros",        "V_TA_STATUS",
                        "V_TA_Tecnicos",     "V_TA_TIPOACEITES", "V_TA_TipoArticulo",  "V_TA_Unidad",
                        "V_TA_UnidadNegocio"}))
        return TareaAlta{QStringLiteral("D010301"), 4};
    if (Igual(tabla, QStringLiteral("V_MA_MANTENIMIENTOS"))) return TareaAlta{QStringLiteral("D010180"), 25};
    if (Igual(tabla, QStringLiteral("V_TA_VENDEDORES"))) return TareaAlta{QStringLiteral("D010160"), 4};
    return std::nullopt;
}

bool NombreValido(const QString& nombre)
{
    // An optional schema part and a dot, then the name. Each part is an identifier in brackets or
    // a bare one starting with a letter or underscore. "dbo.[MA_CUENTAS]" passes, while "MA
    // CUENTAS", "a.b.c", an empty string, and anything holding quotes or semicolons fail. The
    // expression is static, so it is compiled once.
    static const QRegularExpression re(
        QStringLiteral("^(?:(?:\\[[A-Za-z_][A-Za-z0-9_]*\\]|[A-Za-z_][A-Za-z0-9_]*)\\.)?"
                       "(?:\\[[A-Za-z_][A-Za-z0-9_]*\\]|[A-Za-z_][A-Za-z0-9_]*)$"));
    return re.match(nombre).hasMatch();
}

bool NombresValidos(const EstadoCatalogo& estado)
{
    // An empty table or code name fails. So does an empty description, because splitting an empty
    // text yields one empty piece.
    if (!NombreValido(estado.Tabla) || !NombreValido(estado.CampoCodigo)) return false;
    const QStringList columnas = estado.CampoDescripcion.split(QLatin1Char(','));
    for (const QString& c : columnas)
        if (!NombreValido(c.trimmed())) return false;
    return true;
}

QString NombreCorto(const QString& tabla)
{
    QString s = tabla;
    // Every occurrence is removed, not only a leading one. The order matters: "V_TA_Bancos" loses
    // "v_ta_" whole and gives "Bancos". Removing "ta_" first would leave "V_Bancos".
    for (const char* p : {"v_ta_", "v_ma_", "ta_", "ma_"}) s.remove(QLatin1String(p), Qt::CaseInsensitive);
    return s;
}

}  // namespace codesearch
