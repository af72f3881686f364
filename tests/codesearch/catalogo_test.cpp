// The catalogue of searchable names, over every host field name it knows: the table searched,
// the code and description columns, the condition, the result and the add right.

#include <gtest/gtest.h>

#include "codesearch/catalogo_busqueda.h"
#include "support/qstring_printer.h"

using codesearch::EstadoCatalogo;

namespace {

// Checks that ResolverNombre turns each host field name into a table, a code column, a description
// column, an extra filter and an availability flag, and that TareaDeAlta gives the add task for
// the table it resolved. Each Caso row is one name. The main test first loads an EstadoCatalogo
// with "ANTERIOR", "prevC", "prevD" and "and ANTERIOR = 1". A row that expects prevC/prevD
// therefore shows that the name leaves those columns as they were, while the filter is replaced in
// every row. Further tests cover the salesperson restriction, switched-off articles, name
// validation and NombreCorto.
struct Caso {
    // Name handed to ResolverNombre, also used as the SCOPED_TRACE label so a failing row can be
    // found.
    const char* tb;
    // Expected e.Tabla. It differs from tb only where a name maps to another table: SERIE and
    // MPAGO to VT_MP_PAGOS, TC to TA_COMPROBANTES, FIS_ names without their prefix, and the
    // MA_CUENTAS variants to MA_CUENTAS.
    const char* tabla;
    const char* codigo;  // "prevC": the previous name's column stays
    const char* descripcion;
    const char* filtro;
    // Expected r.disponible. It is false only for " VT_CLIENTES" with its leading space,
    // V_TA_STATUS and CLIENTES, and even those rows still expect a table and a filter to be
    // written.
    bool disponible;
    // Compared as tarea + '/' + largo, so "D010301/4" means a task text and a width of 4 joined by
    // a slash.
    const char* alta = "";  // task and width of a new code, "" when adding is not offered
};

// Shared filter of V_MA_ARTICULOS and VT_MA_ARTICULOS, with no leading space, unlike the
// MA_CUENTAS filters below.
const char* const kOtros = "and SUSPENDIDO = 0";

// Letter case of the given name is kept in Tabla and often in the columns: V_TA_Rubros gives
// IDRubro, V_TA_RUBROS gives IDRUBRO. FIS_TA_PAISES and FIS_TA_COMPROBANTES_1 lose their prefix,
// and the second also loses its suffix, yet only the first gets an add task, because TareaDeAlta
// sees the resolved table.
const Caso kCasos[] = {
    {"vt_clientes", "vt_clientes", "Codigo", "Razon_Social", "and Dada_De_Baja = 0", true},
    {"VT_CLIENTES", "VT_CLIENTES", "Codigo", "Razon_Social", "and Dada_De_Baja = 0", true},
    {"vt_proveedores", "vt_proveedores", "Codigo", "Razon_Social", "and Dada_De_Baja = 0", true},
    {" VT_CLIENTES", "VT_CLIENTES", "prevC", "prevD", "and Dada_De_Baja = 0", false},
    {"V_TA_Cpte", "V_TA_Cpte", "Codigo", "Descripcion", "", true},
    {"TA_COMPROBANTES", "TA_COMPROBANTES", "Codigo", "Descripcion", "", true},
    {"V_TA_PERCEPCION", "V_TA_PERCEPCION", "IDPERCEPCION", "DESCRIPCION", "", true},
    {"V_TA_RETENCIONES", "V_TA_RETENCIONES", "IDRETENCION", "DESCRIPCION", "", true},
    {"V_TA_UNIDADNEGOCIO", "V_TA_UNIDADNEGOCIO", "CODIGO", "DESCRIPCION", "", true, "D010301/4"},
    {"V_ta_PoliticaPrecios", "V_ta_PoliticaPrecios", "codigo", "Descripcion", "", true},
    {"V_TA_CATEGORIAARTICULO", "V_TA_CATEGORIAARTICULO", "idcategoria", "DESCRIPCION", "", true},
    // The V_TA_ group: "ID" and the rest of the name without a final S, as the tag spells it.
    {"V_TA_ORIGEN", "V_TA_ORIGEN", "IDORIGEN", "DESCRIPCION", "", true, "D010301/4"},
    {"V_TA_DESTINO", "V_TA_DESTINO", "IDDESTINO", "DESCRIPCION", "", true, "D010301/4"},
    {"V_TA_CATEGORIA", "V_TA_CATEGORIA", "IDCATEGORIA", "DESCRIPCION", "", true, "D010301/4"},
    {"V_TA_CPRA_VTA", "V_TA_CPRA_VTA", "IDCOND_CPRA_VTA", "DESCRIPCION", "", true, "D010301/4"},
    {"V_TA_MotivoStock", "V_TA_MotivoStock", "IDMotivoStock", "DESCRIPCION", "", true, "D010301/4"},
    {"V_TA_Rubros", "V_TA_Rubros", "IDRubro", "DESCRIPCION", "", true, "D010301/4"},
    {"V_TA_RUBROS", "V_TA_RUBROS", "IDRUBRO", "DESCRIPCION", "", true, "D010301/4"},
    {"V_TA_TipoArticulo", "V_TA_TipoArticulo", "IDTIPO", "DESCRIPCION", "", true, "D010301/4"},
    {"V_TA_Unidad", "V_TA_Unidad", "IDUnidad", "DESCRIPCION", "", true, "D010301/4"},
    {"V_TA_Tareas", "V_TA_Tareas", "IDTarea", "DESCRIPCION", "", true},
    {"V_TA_Tecnicos", "V_TA_Tecnicos", "IDTecnico", "NOMBRE", "", true, "D010301/4"},
    {"V_TA_Deposito", "V_TA_Deposito", "IDDeposito", "DESCRIPCION", "", true, "D010301/4"},
    {"V_TA_MotivoCpra", "V_TA_MotivoCpra", "IDMotivoCpra", "DESCRIPCION", "", true, "D010301/4"},
    {"V_TA_MotivoVta", "V_TA_MotivoVta", "IDMotivoVta", "DESCRIPCION", "", true, "D010301/4"},
    {"V_TA_Bancos", "V_TA_Bancos", "IDBanco", "DESCRIPCION", "", true, "D010301/4"},
    {"V_TA_Cajas", "V_TA_Cajas", "IDCajas", "DESCRIPCION", "", true, "D010301/4"},
    // The P_ group: the name from its sixth character.
    {"P_TA_EstadoCivil", "P_TA_EstadoCivil", "IDEstadoCivil", "Descripcion", "", true},
    {"P_TA_Parentesco", "P_TA_Parentesco", "IDParentesco", "Descripcion", "", true},
    {"P_TA_ESTADOPOSTULANTE", "P_TA_ESTADOPOSTULANTE", "IDESTADOPOSTULANTE", "Descripcion", "", true},
    {"P_TA_TITULOs", "P_TA_TITULOs", "IDTITULO", "Descripcion", "", true},
    {"P_TA_IDIOMAS", "P_TA_IDIOMAS", "IDIDIOMA", "Descripcion", "", true},
    {"P_TA_Areas", "P_TA_Areas", "IDAreas", "Descripcion", "", true},
    {"P_TA_EstadoBusqueda", "P_TA_EstadoBusqueda", "IDEstadoBusqueda", "Descripcion", "", true},
    {"P_TA_Grupos", "P_TA_Grupos", "IDGrupo", "Descripcion", "", true},
    {"P_TA_MotivoEgreso", "P_TA_MotivoEgreso", "IDMotivoEgreso", "Descripcion", "", true},
    {"P_TA_ObraSocial", "P_TA_ObraSocial", "IDObraSocial", "Descripcion", "", true},
    {"P_TA_ZONARESIDENCIA", "P_TA_ZONARESIDENCIA", "IDZONARESIDENCIA", "Descripcion", "", true},
    {"P_MA_Empresas", "P_MA_Empresas", "IDEmpresa", "NombreEmpresa", "", true},
    {"P_TA_FormasDePago", "P_TA_FormasDePago", "IDFormasDePago", "Descripcion", "", true},
    {"P_TA_CentroMedico", "P_TA_CentroMedico", "IDCentroMedico", "Descripcion", "", true},
    {"P_TA_Categorizacion", "P_TA_Categorizacion", "IDCategorizacion", "Descripcion", "", true},
    {"P_TA_CONOCIMIENTOS", "P_TA_CONOCIMIENTOS", "IDCONOCIMIENTO", "Descripcion", "", true},
    {"P_TA_NIVELESTUDIO", "P_TA_NIVELESTUDIO", "IDNIVELESTUDIO", "Descripcion", "", true},
    {"P_SINDICATOS", "P_SINDICATOS", "IdSindicato", "Descripcion", "", true},
    {"P_TA_Funciones", "P_TA_Funciones", "IDFunciones", "DESCRIPCION", "", true},
    // The TA_ group.
    {"TA_Rubros", "TA_Rubros", "IDRubro", "DESCRIPCION", "", true},
    {"TA_TipoArticulo", "TA_TipoArticulo", "IDTIPO", "DESCRIPCION", "", true},
    {"TA_MotivoStock", "TA_MotivoStock", "IDMotivoStock", "DESCRIPCION", "", true},
    {"TA_Deposito", "TA_Deposito", "IDDeposito", "DESCRIPCION", "", true},
    {"TA_Categoria", "TA_Categoria", "IDCategoria", "DESCRIPCION", "", true},
    {"P_MA_Clientes", "P_MA_Clientes", "IDCLIENTE", "RAZON_SOCIAL", "", true},
    {"TA_Cpte", "TA_Cpte", "CODIGO", "DESCRIPCION", "", true},
    {"V_MA_MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "CODIGO", "DESCRIPCION", "", true, "D010180/25"},
    {"V_TA_VENDEDORES", "V_TA_VENDEDORES", "idvendedor", "NOMBRE", "", true, "D010160/4"},
    {"V_MA_ARTICULOS", "V_MA_ARTICULOS", "IDARTICULO", "DESCRIPCION", kOtros, true},
    {"V_MV_COTIZAR", "V_MV_COTIZAR", "IDARTICULO", "COT_OBSERVACIONES", "", true},
    {"MA_ARTICULOS", "MA_ARTICULOS", "IDARTICULO", "DESCRIPCION", "", true},
    {"MA_MODELOS", "MA_MODELOS", "NOMBRE", "NOMBRE", "", true},
    {"MA_CHOFERES", "MA_CHOFERES", "CODIGO", "APELLIDO", "", true},
    {"MA_DESTINATARIOS", "MA_DESTINATARIOS", "CODIGO", "NOMBRE", "", true},
    {"MA_VEHICULOS", "MA_VEHICULOS", "PATENTE", "PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO", "", true},
    {"MV_EJERCICIOS", "MV_EJERCICIOS", "PERIODO", "DESCRIPCION", "", true},
    {"TA_USUARIOS", "TA_USUARIOS", "NOMBRE", "NOMBRE", "", true},
    {"SERIE", "VT_MP_PAGOS", "CodigoOpcional", "Descripcion", "", true},
    {"MPAGO", "VT_MP_PAGOS", "CodigoOpcional", "Descripcion", "", true},
    {"TC", "TA_COMPROBANTES", "CODIGO", "DESCRIPCION", "", true},
    {"V_TA_MOTIVOS", "V_TA_MOTIVOS", "CODIGO", "DESCRIPCION", "", true},
    {"FECHA", "FECHA", "prevC", "prevD", "", true},
    // Prefix rules.
    {"TA_PAISES", "TA_PAISES", "CODIGO", "DESCRIPCION", "", true, "D010301/4"},
    {"ta_clasificaciones", "ta_clasificaciones", "CODIGO", "DESCRIPCION", "", true, "D010301/4"},
    {"FIS_TA_PAISES", "TA_PAISES", "CODIGO", "DESCRIPCION", "", true, "D010301/4"},
    {"FIS_TA_COMPROBANTES_1", "TA_COMPROBANTES", "CODIGO", "DESCRIPCION", "", true},
    {"MA_PROVEEDORES", "MA_PROVEEDORES", "Codigo", "Razon_Social", "", true},
    {"MA_VENDEDORES", "MA_VENDEDORES", "Codigo", "Razon_Social", "", true},
    {"ma_clientes", "ma_clientes", "Codigo", "Razon_Social", "", true},
    {"MA_BANCOS", "MA_BANCOS", "Codigo", "Descripcion", "", true},
    {"MA_CUENTAS", "MA_CUENTAS", "Codigo", "Descripcion", " and Dada_De_Baja = 0 ", true},
    {"MA_CUENTAS_CAJAYBANCO", "MA_CUENTAS", "Codigo", "Descripcion",
     "and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1", true},
    {"MA_CUENTAS/SOLOIMPUTABLES", "MA_CUENTAS", "Codigo", "Descripcion",
     " and (TIPOVISTA IS NULL OR TIPOVISTA = '') AND (MEDIODEPAGO IS NULL OR MEDIODEPAGO = '' OR MEDIODEPAGO "
     "= 'RI' "
     "OR MEDIODEPAGO = 'RG' OR MEDIODEPAGO = 'RB')  AND TITULO = 0 AND Dada_De_Baja = 0 ",
     true},
    {"MA_CONTACTOS", "MA_CONTACTOS", "IdContacto", "Nombre_y_Apellido", "", true},
    {"[MA_CAMPOS]", "[MA_CAMPOS]", "Codigo", "nombre", "", true},
    {"[MA_OTRA]", "[MA_OTRA]", "prevC", "prevD", "", true},
    {"MV_PROYECTOS", "MV_PROYECTOS", "ID", "ASUNTO", "", true},
    {"MV_OTRA", "MV_OTRA", "prevC", "prevD", "", true},
    {"V_TA_FAMILIAS", "V_TA_FAMILIAS", "IDFAMILIA", "DESCRIPCION", "", true},
    {"VT_MA_ARTICULOS", "VT_MA_ARTICULOS", "prevC", "prevD", kOtros, true},
    {"V_TA_STATUS", "V_TA_STATUS", "prevC", "prevD", "", false, "D010301/4"},
    {"CLIENTES", "CLIENTES", "prevC", "prevD", "", false},
};

// One pass per kCasos row; SCOPED_TRACE tags every failed expectation with the row's name.
TEST(Catalogo, EveryNameGivesItsTableColumnsFilterResultAndAddRight)
{
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.tb);
        // A fresh state per row keeps one name's columns from reaching the next row.
        EstadoCatalogo e;
        // These previous values let the test tell written fields from untouched ones. For example,
        // "FECHA" sets Tabla to FECHA and the filter to "" but keeps prevC and prevD.
        e.Tabla = QStringLiteral("ANTERIOR");
        e.CampoCodigo = QStringLiteral("prevC");
        e.CampoDescripcion = QStringLiteral("prevD");
        e.FiltroAdicional = QStringLiteral("and ANTERIOR = 1");
        // The third argument is the articles switch; with false, V_MA_ARTICULOS stays available
        // here, in contrast with the test further down.
        const auto r = codesearch::ResolverNombre(QString::fromUtf8(c.tb), e, false);
        EXPECT_EQ(e.Tabla, QString::fromUtf8(c.tabla));
        EXPECT_EQ(e.CampoCodigo, QString::fromUtf8(c.codigo));
        EXPECT_EQ(e.CampoDescripcion, QString::fromUtf8(c.descripcion));
        EXPECT_EQ(e.FiltroAdicional, QString::fromUtf8(c.filtro));
        EXPECT_EQ(r.disponible, c.disponible);
        // r.fecha must be true for the "FECHA" row and false for all others.
        EXPECT_EQ(r.fecha, QByteArray(c.tb) == "FECHA");
        // Looked up from the resolved e.Tabla, not from tb; FIS_TA_PAISES gets the TA_PAISES task
        // this way.
        const auto alta = codesearch::TareaDeAlta(e.Tabla);
        // No add task becomes an empty QString, which matches the "" default of Caso::alta.
        EXPECT_EQ(alta ? alta->tarea + QLatin1Char('/') + QString::number(alta->largo) : QString(),
                  QString::fromUtf8(c.alta));
    }
}

// Only the customer and supplier views set restriccionVendedor, including " VT_CLIENTES", which is
// unavailable but still flagged. MA_PROVEEDORES and V_TA_VENDEDORES are not flagged.
TEST(Catalogo, OnlyCustomersAndSuppliersTakeTheSalespersonRestriction)
{
    // Each name gets a fresh default EstadoCatalogo, so the flag depends on the name alone.
    for (const char* tb : {"VT_CLIENTES", "vt_proveedores", " VT_CLIENTES"}) {
        EstadoCatalogo e;
        EXPECT_TRUE(codesearch::ResolverNombre(QString::fromUtf8(tb), e, false).restriccionVendedor) << tb;
    }
    for (const char* tb : {"MA_CUENTAS", "V_TA_VENDEDORES", "MA_PROVEEDORES"}) {
        EstadoCatalogo e;
        EXPECT_FALSE(codesearch::ResolverNombre(QString::fromUtf8(tb), e, false).restriccionVendedor) << tb;
    }
}

// With the switch on (true), V_MA_ARTICULOS is refused and flagged as articulosApagados. Its code
// column is already IDARTICULO, so the columns are written before the refusal.
TEST(Catalogo, ArticlesSwitchedOffEndBeforeTheSecondStage)
{
    EstadoCatalogo e;
    e.FiltroAdicional = QStringLiteral("and ANTERIOR = 1");
    const auto r = codesearch::ResolverNombre(QStringLiteral("V_MA_ARTICULOS"), e, true);
    EXPECT_FALSE(r.disponible);
    EXPECT_TRUE(r.articulosApagados);
    EXPECT_EQ(e.CampoCodigo, QStringLiteral("IDARTICULO"));
    // The other articles' view is not affected by the switch.
    EstadoCatalogo otra;
    // VT_MA_ARTICULOS resolves under the same switch and stays available, so the switch applies to
    // V_MA_ARTICULOS only.
    const auto r2 = codesearch::ResolverNombre(QStringLiteral("VT_MA_ARTICULOS"), otra, true);
    EXPECT_TRUE(r2.disponible);
    EXPECT_FALSE(r2.articulosApagados);
}

// NombreValido accepts brackets, a dotted schema prefix and underscores. It refuses the empty
// name, a semicolon, a comment dash, an inner space, a slash, a quote and a leading digit.
// "MA_CUENTAS/SOLOIMPUTABLES" resolves as a field name but is refused as a statement name.
TEST(Catalogo, NamesThatCannotStandInAStatementAreRefused)
{
    for (const char* ok : {"VT_CLIENTES", "[MA_CAMPOS]", "dbo.TA_PAISES", "IDCOND_CPRA_VTA"})
        EXPECT_TRUE(codesearch::NombreValido(QString::fromUtf8(ok))) << ok;
    for (const char* mal :
         {"", "TA_X; DROP TABLE MA_CUENTAS", "TA_X--", "TA_ X", "MA_CUENTAS/SOLOIMPUTABLES", "TA_X'", "1TA"})
        EXPECT_FALSE(codesearch::NombreValido(QString::fromUtf8(mal))) << mal;
    // NombresValidos checks the whole resolved state: after "TA_X WHERE 1=1" it fails.
    EstadoCatalogo e;
    codesearch::ResolverNombre(QStringLiteral("TA_X WHERE 1=1"), e, false);
    EXPECT_FALSE(codesearch::NombresValidos(e));
    // The same state is reused, so MA_VEHICULOS overwrites the failing fields. It passes even
    // though its description is a comma-separated column list.
    codesearch::ResolverNombre(QStringLiteral("MA_VEHICULOS"), e, false);
    EXPECT_TRUE(codesearch::NombresValidos(e));
}

// NombreCorto drops the V_TA_, TA_ or V_MA_ prefix: "V_TA_MotivoCpra" gives "MotivoCpra".
TEST(Catalogo, ShortNameOfTheAddQuestion)
{
    EXPECT_EQ(codesearch::NombreCorto(QStringLiteral("V_TA_MotivoCpra")), QStringLiteral("MotivoCpra"));
    EXPECT_EQ(codesearch::NombreCorto(QStringLiteral("TA_PAISES")), QStringLiteral("PAISES"));
    EXPECT_EQ(codesearch::NombreCorto(QStringLiteral("V_MA_MANTENIMIENTOS")),
              QStringLiteral("MANTENIMIENTOS"));
}

}  // namespace
