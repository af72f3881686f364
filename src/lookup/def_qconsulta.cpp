/*
 * Chooses which columns a lookup shows and returns for a table, then runs the lookup through the
 * shared Lib_ClsCons3 object gConsultas. Buscar maps table names (case-insensitively, by exact
 * name, by list or by prefix) to a description, a code and an additional column. ColumnasConsulta
 * applies that mapping to the caller's strings. DefinirConsulta builds a select from those names
 * only after NombresValidos accepts each one, opens the search, and writes the picked code back
 * into the caller's strings; a rejected name clears them.
 */
#include "lookup/def_qconsulta.h"

#include <optional>

#include <QFileInfo>

#include "db/db_dll.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/vb_runtime.h"

namespace lookup {

namespace {

bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool Empieza(const QString& nombre, const char* prefijo)
{
    return nombre.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive);
}

bool EnLista(const QString& nombre, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres)
        if (Igual(nombre, QLatin1String(n))) return true;
    return false;
}

// "ID" and the given part of the name as the caller spelled it, without a final S.
QString CodigoDerivado(const QString& parte, bool quitarS = true)
{
    // For "V_TA_Bancos", t.mid(5) is "Bancos" and the code column is "IDBanco". The final S is
    // dropped in either case.
    QString codigo = QStringLiteral("ID") + parte;
    if (quitarS && codigo.endsWith(QLatin1Char('S'), Qt::CaseInsensitive)) codigo.chop(1);
    return codigo;
}

struct Columnas {
    QString descripcion;
    QString codigo;
    QString adicional;
};

std::optional<Columnas> Buscar(QString& tabla)
{
    const QString& t = tabla;
    auto c = [](const char* d, const QString& cod, const char* a = "") {
        return Columnas{QLatin1String(d), cod, QLatin1String(a)};
    };
    auto s = [](const char* texto) { return QString::fromLatin1(texto); };

    if (EnLista(t, {"vt_proveedores", "vt_clientes"})) return c("Razon_Social", s("Codigo"));
    if (EnLista(t, {"TA_COMPROBANTES", "V_TA_Cpte"})) {
        // The caller's table name is rewritten, so both names open the view VT_TA_Cpte.
        tabla = QStringLiteral("VT_TA_Cpte");
        return c("Descripcion", s("Codigo"));
    }
    if (Igual(t, QStringLiteral("V_TA_PERCEPCION"))) return c("DESCRIPCION", s("IDPERCEPCION"));
    if (Igual(t, QStringLiteral("V_TA_RETENCIONES"))) return c("DESCRIPCION", s("IDRETENCION"));
    if (Igual(t, QStringLiteral("V_TA_UNIDADNEGOCIO"))) return c("DESCRIPCION", s("CODIGO"));
    if (Igual(t, QStringLiteral("V_ta_PoliticaPrecios"))) return c("Descripcion", s("codigo"));
    if (Igual(t, QStringLiteral("V_TA_CATEGORIAARTICULO"))) return c("DESCRIPCION", s("idcategoria"));
    if (EnLista(t, {"V_TA_Cajas", "V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito",
                    "V_TA_Tecnicos", "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros",
                    "V_TA_MotivoStock", "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"})) {
        // The code follows the name after "V_TA_", so "V_TA_Rubros" gives "IDRubro". The three
        // tests below override that derivation for their tables.
        QString codigo = CodigoDerivado(t.mid(5));
        if (Igual(t, QStringLiteral("V_TA_CPRA_VTA"))) codigo = s("IDCOND_CPRA_VTA");
        if (Igual(t, QStringLiteral("V_TA_TipoArticulo"))) codigo = s("IDTIPO");
        if (Igual(t, QStringLiteral("V_TA_Cajas"))) codigo = s("IDCajas");
        return c(Igual(t, QStringLiteral("V_TA_Tecnicos")) ? "NOMBRE" : "DESCRIPCION", codigo);
    }
    if (EnLista(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                    "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                    "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                    "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"})) {
        // P_TA_Areas keeps its final S and gives "IDAreas", while "P_TA_TITULOs" gives "IDTITULO".
        const QString codigo = CodigoDerivado(t.mid(5), !Igual(t, QStringLiteral("P_TA_Areas")));
        return c(Igual(t, QStringLiteral("P_MA_Empresas")) ? "NombreEmpresa" : "Descripcion", codigo);
    }
    if (Igual(t, QStringLiteral("P_SINDICATOS"))) return c("Descripcion", s("IdSindicato"));
    // Here the final S stays: "P_TA_Funciones" gives "IDFunciones".
    if (Igual(t, QStringLiteral("P_TA_Funciones"))) return c("DESCRIPCION", QStringLiteral("ID") + t.mid(5));
    if (EnLista(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"})) {
        const QString codigo =
            Igual(t, QStringLiteral("TA_TipoArticulo")) ? s("IDTIPO") : CodigoDerivado(t.mid(3));
        return c("DESCRIPCION", codigo);
    }
    if (Igual(t, QStringLiteral("P_MA_Clientes"))) return c("RAZON_SOCIAL", s("IDCLIENTE"));
    if (Igual(t, QStringLiteral("TA_Cpte"))) return c("DESCRIPCION", s("CODIGO"), "DESCRIPCION");
    if (Igual(t, QStringLiteral("V_TA_VENDEDORES"))) return c("NOMBRE", s("idvendedor"), "NOMBRE");
    if (Igual(t, QStringLiteral("V_MA_ARTICULOS")))
        return c("DESCRIPCION", CodigoDerivado(t.mid(5)), "DESCRIPCION");
    if (Igual(t, QStringLiteral("V_MV_COTIZAR")))
        return c("COT_OBSERVACIONES", s("IDARTICULO"), "COT_OBSERVACIONES");
    if (Igual(t, QStringLiteral("MA_ARTICULOS")))
        return c("DESCRIPCION", CodigoDerivado(t.mid(3)), "DESCRIPCION");
    if (Igual(t, QStringLiteral("MA_MODELOS"))) return c("NOMBRE", s("NOMBRE"), "NOMBRE");
    if (Igual(t, QStringLiteral("MA_CHOFERES"))) return c("APELLIDO, NOMBRES", s("CODIGO"), "NOMBRES");
    if (Igual(t, QStringLiteral("MA_DESTINATARIOS"))) return c("NOMBRE", s("CODIGO"), "NOMBRE");
    if (Igual(t, QStringLiteral("MA_VEHICULOS")))
        return c("PATENTE,TIPO_VEHICULO,MODELO,TIPO", s("PATENTE"), "MODELO");
    if (Igual(t, QStringLiteral("MV_EJERCICIOS"))) return c("DESCRIPCION", s("PERIODO"), "DESCRIPCION");
    if (Igual(t, QStringLiteral("TA_USUARIOS"))) return c("NOMBRE", s("NOMBRE"));
    // The prefix rules are reached only by names that no exact rule above matched, so their order
    // decides. Any other "TA_" table uses DESCRIPCION and CODIGO.
    if (Empieza(t, "TA_")) return c("DESCRIPCION", s("CODIGO"), "DESCRIPCION");
    // left(6) compares the first six characters, so "MA_PROVEEDORES" matches "MA_PRO".
    if (Empieza(t, "MA_") && EnLista(t.left(6), {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE"}))
        return c("Razon_Social", s("Codigo"), "Razon_Social");
    // For MA_CLI tables the additional column is the branch code.
    if (Empieza(t, "MA_CLI")) return c("Razon_Social", s("Codigo"), "Codigo_sucursal");
    if (Empieza(t, "MA_")) return c("Descripcion", s("Codigo"), "Descripcion");
    // The bracket is part of the compared prefix, so only a name given as "[MA_CA..." matches.
    if (Empieza(t, "[MA_CA")) return c("nombre", s("Codigo"), "nombre");
    if (Empieza(t, "MV_PRO")) return c("ASUNTO", s("ID"), "ASUNTO");
    // An unknown table leaves the caller's column strings untouched.
    return std::nullopt;
}

// The names the fallback statement carries: the table as a plain name, every column of the
// lists as a plain name (or "*"; an empty list stays empty).
bool NombresValidos(const QString& tabla, const QString& descripcion, const QString& codigo)
{
    if (!db::DB_Dll::IsPlainSqlName(vb::Trim(tabla))) return false;
    for (const QString& lista : {descripcion, codigo}) {
        if (vb::Trim(lista).isEmpty()) continue;
        // Each comma-separated column is checked on its own, so "APELLIDO, NOMBRES" passes when
        // both trimmed parts are accepted.
        for (const QString& parte : lista.split(QLatin1Char(','))) {
            const QString nombre = vb::Trim(parte);
            // A lone "*" is allowed; DefinirConsulta puts it in place of an empty description.
            if (nombre != QLatin1String("*") && !db::DB_Dll::IsPlainSqlName(nombre)) return false;
        }
    }
    return true;
}

}  // namespace

bool ColumnasConsulta(QString& TablaConsulta, QString& CampoDescripcion, QString& CampoCodigo,
                      QString& CampoAdicional)
{
    // True when either the mapping or the postal-code case below supplied the columns.
    bool conocida = false;
    if (const std::optional<Columnas> c = Buscar(TablaConsulta)) {
        CampoDescripcion = c->descripcion;
        CampoCodigo = c->codigo;
        CampoAdicional = c->adicional;
        conocida = true;
    }
    // This runs after Buscar, so it overrides the generic "TA_" rule that also matches this name.
    if (Igual(TablaConsulta, QStringLiteral("ta_codigospostales"))) {
        CampoDescripcion = QStringLiteral("LOCALIDAD");
        CampoCodigo = QStringLiteral("cp");
        CampoAdicional = QStringLiteral("LOCALIDAD");
        conocida = true;
    }
    return conocida;
}

void Def_QConsulta::DefinirConsulta(QString& TablaConsulta, QString& CampoDescripcion, QString& CampoCodigo,
                                    QString& CampoAdicional, bool MostrarConsulta, const QString& Condicion)
{
    ColumnasConsulta(TablaConsulta, CampoDescripcion, CampoCodigo, CampoAdicional);
    // The fields set before ConsultaSearch and read after it belong to this shared object, so each
    // call leaves its answer there.
    Lib_ClsCons3& c = *gConsultas;
    // With consultas.qvt in the program folder, this branch runs and returns whatever
    // MostrarConsulta says.
    if (QFileInfo(platform::ProgramFile(QStringLiteral("consultas.qvt"))).isFile()) {
        // For these two tables the code column is forced to "CODIGO" before the names are checked
        // and the statement is built.
        if (EnLista(TablaConsulta, {"VT_CLIENTES", "VT_PROVEEDORES"})) CampoCodigo = QStringLiteral("CODIGO");
        const bool validos = NombresValidos(TablaConsulta, CampoDescripcion, CampoCodigo);
        // The statement is "select <description>,<code> from <table> <condition>", built only from
        // accepted names, with Condicion appended as given.
        const QString alternativa = validos ? QStringLiteral("select ") + CampoDescripcion +
                                                  QLatin1Char(',') + CampoCodigo + QStringLiteral(" from ") +
                                                  TablaConsulta + QLatin1Char(' ') + Condicion
                                            : QString();
        c.CampoDevuelto = CampoCodigo;
        // The additional column is appended to CmpsDevueltos, the list passed to ConsultaSearch
        // below.
        if (!CampoAdicional.isEmpty()) c.CmpsDevueltos << CampoAdicional;
        if (validos) {
            c.ConsultaSearch(TablaConsulta, &c.CmpsDevueltos, QString(), nullptr, Condicion, alternativa,
                             false);
        } else {
            // Nothing opens for a name the statements cannot carry: the caller sees a cancel.
            c.ValorDevuelto = QString();
            c.Valores.reset();
            c.CmpsDevueltos.clear();
            c.CampoDevuelto.clear();
        }
        // A non-empty pick replaces CampoCodigo with the chosen value and CampoAdicional with the
        // first returned value, if there is one. An empty pick clears both.
        const QString valor = vb::CStr(c.ValorDevuelto);
        if (!valor.isEmpty()) {
            CampoCodigo = valor;
            if (c.Valores && !c.Valores->isEmpty()) CampoAdicional = c.Valores->first();
        } else {
            CampoCodigo.clear();
            CampoAdicional.clear();
        }
        return;
    }
    // Without the file and with MostrarConsulta false, only the column names from ColumnasConsulta
    // come back.
    if (!MostrarConsulta) return;
    // An empty description becomes " * ", which NombresValidos accepts once trimmed.
    if (vb::Trim(CampoDescripcion).isEmpty()) CampoDescripcion = QStringLiteral(" * ");
    c.CampoDevuelto = CampoCodigo;
    // On this path Condicion goes inside the statement itself instead of being passed as a
    // separate argument.
    if (NombresValidos(TablaConsulta, CampoDescripcion, CampoCodigo)) {
        c.ConsultaSearch(QStringLiteral("select ") + CampoDescripcion + QLatin1Char(',') + CampoCodigo +
                             QStringLiteral(" from ") + TablaConsulta + QLatin1Char(' ') + Condicion,
                         nullptr, QString(), nullptr, QString(), QString(), false);
        // CampoCodigo becomes the picked value, and CampoAdicional is not updated on this path.
        CampoCodigo = vb::CStr(c.ValorDevuelto);
    } else {
        // For rejected names nothing opens, and the code comes back empty.
        c.CampoDevuelto.clear();
        CampoCodigo.clear();
    }
}

}  // namespace lookup
