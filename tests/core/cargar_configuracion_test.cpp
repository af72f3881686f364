// The configuration load at start-up, and the business unit's company data, on real SQLite files.

#include "core_test_db.h"

using namespace core;
using namespace db;
using namespace vb;

namespace {

using core_test::CoreDbTest;

// Runs on the SQLite fixture from core_test_db.h, whose setConfig, exec and boxes_ recorder are
// used below.
class CargarConfiguracionTest : public CoreDbTest {};

TEST_F(CargarConfiguracionTest, EmptyConfigurationTable)
{
    // With an empty configuration table every value takes its default, and no message box may be
    // shown.
    gUsuarioLogeado = QStringLiteral("ANA");
    CargarConfiguracion(QStringLiteral("/opt/saldos/"));

    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("ta_configuracion"));
    // The task document path is the given program folder with a fixed file name appended.
    EXPECT_EQ(gArchivoDocTareas, QStringLiteral("/opt/saldos/VOVIZOviduv.qvt"));
    for (bool b : {gMostrarStockEnConsultas,
                   gExigeClaveConsultaLike,
                   gUsaConsultaLike,
                   gConfidencialidad,
                   gUsaMultiplesMonedas,
                   gUsaFacturaProforma,
                   gUsaCentroCosto,
                   gUsaStockUdKg,
                   gRazonSocialPorUnidad,
                   gValidaCodigoBarra,
                   gVentasModificaPrecio,
                   gComprasModificaPrecio,
                   gMaderera,
                   gPideClaveStockNegativo,
                   gPideClaveMarkUpBase,
                   gPideClaveLimiteCredito,
                   gBloqueoActivo,
                   gUtilizarFechaDia,
                   gAsignaLoteIngreso,
                   gAsignaLoteIngresoOP})
        EXPECT_FALSE(b);
    EXPECT_TRUE(gModuloOrdenDeTrabajo);
    // The decimals count is a single space, which FmtMoneda reads as a missing key and answers
    // with the locale's count.
    EXPECT_EQ(gCantidadDecimales, QStringLiteral(" "));
    EXPECT_EQ(gTituloClientes, QString());
    // The unit code is four characters, right-aligned.
    EXPECT_EQ(gUnidadNegocio, QStringLiteral("   1"));
    EXPECT_EQ(gPeriodo, 0);
    // The default background is ColorRGB(230, 243, 255). The CFONDO row written is 16774118, which
    // is 230 + 243 x 256 + 255 x 65536.
    EXPECT_EQ(gColorFondo, ColorRGB(230, 243, 255));
    EXPECT_EQ(gColorLetra, 0);
    EXPECT_EQ(gCondicionIva, 1);
    EXPECT_EQ(gCondicionIvaTexto, QStringLiteral(" "));
    EXPECT_EQ(gTopDefault, QStringLiteral("1000"));
    EXPECT_EQ(gMaxDescuento, Currency());
    // The two colour rows it writes.
    EXPECT_ROWS((QStringLiteral("SELECT GRUPO, CLAVE, VALOR FROM TA_CONFIGURACION ORDER BY CLAVE")),
                QStringLiteral("DATOS|CFONDO|16774118;DATOS|CLETRA|0"));
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(CargarConfiguracionTest, StoredValuesAndTheirReadingRules)
{
    // si counts as yes in any case. RazonSocialPorUneg and VALIDACODIGOBARRA are trimmed, but
    // USACCOSTO with a leading space reads as no. PERIODO takes its leading digits, x keeps
    // V_ModificaCPrecio on, and NO turns C_ModificaCPrecio off.
    const std::pair<const char*, const char*> config[] = {
        {"MostrarStockenConsultas", "si"},
        {"TituloClientes", "  Clientes "},
        {"CantidadDecimales", "3"},
        {"SS_CONFIDENCIALIDAD", "SI"},
        {"UsaFacturaProforma", "SI"},
        {"RazonSocialPorUneg", " si "},
        {"VALIDACODIGOBARRA", " SI"},
        {"USACCOSTO", " SI"},  // is-SI is not trimmed
        {"PERIODO", "2026abc"},
        {"CFondo", "16776960"},  // (0, 255, 255)
        {"CLetra", "255"},
        {"ModuloOrdenDeTrabajo", "no"},
        {"V_ModificaCPrecio", "x"},
        {"C_ModificaCPrecio", "NO"},
        {"MADERERA", "no"},
        {"MAD_TIRAS", " Tiras "},
        {"MaxDto", " 12,5 "},
        {"PideClave_StockNeg", "SI"},
        {"UTILIZARFECHADIA", "Si"},
        {"CONDIVA", "4"},
        {"Top_Default", " 500"},
    };
    for (const auto& [k, v] : config) setConfig(QString::fromUtf8(k), QString::fromUtf8(v));
    // The user row gives the unit '   2', turns proforma off with verproforma 0, and lists the
    // classes as ' A,B,C '.
    exec(
        QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, UNegocio, verproforma, clasepusa) VALUES "
                       "('ANA', '   2', 0, ' A,B,C ')"));
    // The lower-case login still finds the row stored in capitals.
    gUsuarioLogeado = QStringLiteral("ana");
    CargarConfiguracion(QStringLiteral("/p/"));

    EXPECT_TRUE(gMostrarStockEnConsultas);
    EXPECT_EQ(gTituloClientes, QStringLiteral("Clientes"));
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("3"));
    EXPECT_TRUE(gConfidencialidad);
    EXPECT_FALSE(gUsaFacturaProforma);  // narrowed by the user's "verproforma"
    EXPECT_TRUE(gRazonSocialPorUnidad);
    EXPECT_TRUE(gValidaCodigoBarra);
    EXPECT_FALSE(gUsaCentroCosto);
    EXPECT_EQ(gUnidadNegocio, QStringLiteral("   2"));
    // Spaces and commas are dropped from the class list.
    EXPECT_EQ(gClasesUsuario, QStringLiteral("ABC"));
    EXPECT_EQ(gPeriodo, 2026);
    // The stored 16776960 is 255 x 256 + 255 x 65536. The row keeps it, but the global holds the
    // default colour.
    EXPECT_EQ(gColorFondo, ColorRGB(230, 243, 255));  // replaced in the global only
    EXPECT_EQ(gColorLetra, 255);
    EXPECT_FALSE(gModuloOrdenDeTrabajo);
    EXPECT_TRUE(gVentasModificaPrecio);
    EXPECT_FALSE(gComprasModificaPrecio);
    EXPECT_FALSE(gMaderera);
    EXPECT_EQ(gMadTiras, QStringLiteral("Tiras"));
    // 12,5 is held as 125000 raw, four decimal places.
    EXPECT_EQ(gMaxDescuento, Currency::fromRaw(125000));
    EXPECT_TRUE(gPideClaveStockNegativo);
    EXPECT_FALSE(gPideClaveMarkUpBase);
    EXPECT_TRUE(gUtilizarFechaDia);
    // "CONDIVA" when "CONDIVAEMPRESA" gives 0; the unit's (blank) condition is no number and
    // leaves it.
    EXPECT_EQ(gCondicionIva, 4);
    EXPECT_EQ(gCondicionIvaTexto, QStringLiteral(" "));
    // Top_Default keeps its leading space.
    EXPECT_EQ(gTopDefault, QStringLiteral(" 500"));
    EXPECT_ROWS((QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CFondo'")),
                QStringLiteral("16776960"));
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(CargarConfiguracionTest, NullVerProformaKeepsProformaAndUnitConditionWins)
{
    // A NULL verproforma leaves proforma as configured, and cualquiera as MADERERA turns it on. A
    // blank unit keeps the default, CONDIVAEMPRESA sets both the number and its text, and CFondo 0
    // is answered with ColorRGB(255, 252, 229).
    setConfig(QStringLiteral("UsaFacturaProforma"), QStringLiteral("SI"));
    setConfig(QStringLiteral("MADERERA"), QStringLiteral("cualquiera"));
    setConfig(QStringLiteral("CONDIVAEMPRESA"), QStringLiteral("6"));
    setConfig(QStringLiteral("CFondo"), QStringLiteral("0"));
    setConfig(QStringLiteral("CLetra"), QStringLiteral("1"));
    exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, UNegocio, verproforma) VALUES ('ANA', '', NULL)"));
    gUsuarioLogeado = QStringLiteral("ANA");
    CargarConfiguracion(QStringLiteral("/p/"));
    EXPECT_TRUE(gUsaFacturaProforma);
    EXPECT_TRUE(gMaderera);
    EXPECT_EQ(gUnidadNegocio, QStringLiteral("   1"));
    EXPECT_EQ(gCondicionIva, 6);
    EXPECT_EQ(gCondicionIvaTexto, QStringLiteral("6"));
    EXPECT_EQ(gColorFondo, ColorRGB(255, 252, 229));
}

TEST_F(CargarConfiguracionTest, UserWithoutRowKeepsTheDefaultUnitAndTheConfiguredProforma)
{
    setConfig(QStringLiteral("UsaFacturaProforma"), QStringLiteral("si"));
    exec(
        QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, UNegocio, verproforma) VALUES ('OTRO', '   5', 0)"));
    // A quote in the user name is data of the lookup, not part of its text.
    gUsuarioLogeado = QStringLiteral("x' OR '1'='1");
    CargarConfiguracion(QStringLiteral("/p/"));
    // No row matches the name, so the unit, proforma and classes keep what the configuration alone
    // gives.
    EXPECT_EQ(gUnidadNegocio, QStringLiteral("   1"));
    EXPECT_TRUE(gUsaFacturaProforma);
    EXPECT_EQ(gClasesUsuario, QString());
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(CargarConfiguracionTest, TheDatabaseObjectReadsTheLoadedValues)
{
    setConfig(QStringLiteral("UTILIZARFECHADIA"), QStringLiteral("SI"));
    setConfig(QStringLiteral("FECHAOPERHASTA"), QStringLiteral("15/03/2026"));
    CargarConfiguracion(QStringLiteral("/p/"));
    // The hooks answer from what CargarConfiguracion loaded: the flags and any configuration key
    // by name and group. The logged user follows the global even when it is set after the load.
    EXPECT_TRUE(CurrentDbHooks().utilizarFechaDia());
    EXPECT_FALSE(CurrentDbHooks().confidencialidad());
    EXPECT_EQ(CurrentDbHooks().cfg(QStringLiteral("FECHAOPERHASTA"), QStringLiteral("DATOS")),
              QStringLiteral("15/03/2026"));
    gUsuarioLogeado = QStringLiteral("u");
    EXPECT_EQ(CurrentDbHooks().usuarioLogeado(), QStringLiteral("u"));
    // The base credentials are the given name, twice.
    EXPECT_EQ(CurrentDbHooks().credencialesBase(QStringLiteral("EMP")),
              std::make_pair(QStringLiteral("EMP"), QStringLiteral("EMP")));
}

// ---- the business unit's company data ----

class DatosUnidadNegocioTest : public CoreDbTest {
protected:
    // One field per out-parameter of DatosUnidadNegocio; llamar passes them in order.
    struct Salida {
        QString razonSocial, cuit, inicio, ingresos, condicion, puntoDeVenta, domicilio;
    };
    bool llamar(const QString& unidad, Salida& s, VbError* error = nullptr)
    {
        return DatosUnidadNegocio(unidad, s.razonSocial, s.cuit, s.inicio, s.ingresos, s.condicion,
                                  s.puntoDeVenta, s.domicilio, error);
    }
    void empresa()
    {
        // Company-wide data, keys written in varied case. With these values the address reads
        // Mitre 100  2 B.
        setConfig(QStringLiteral("NOMBRE"), QStringLiteral("Empresa SA"));
        setConfig(QStringLiteral("cuit"), QStringLiteral("30-1"));
        setConfig(QStringLiteral("CONDIVAEMPRESA"), QStringLiteral("1"));
        setConfig(QStringLiteral("INICIOACTIVIDADES"), QStringLiteral(" 01/01/2000 "));
        setConfig(QStringLiteral("NROINGRESOSBRUTOS"), QStringLiteral("IB-9"));
        setConfig(QStringLiteral("CALLE"), QStringLiteral("Mitre"));
        setConfig(QStringLiteral("NUMERO"), QStringLiteral("100"));
        setConfig(QStringLiteral("PISO"), QStringLiteral("2"));
        setConfig(QStringLiteral("Departamento"), QStringLiteral("B"));
    }
};

TEST_F(DatosUnidadNegocioTest, NothingConfigured)
{
    Salida s;
    // The failed call leaves the caller's point of sale as it was.
    s.puntoDeVenta = QStringLiteral("del llamador");
    VbError error;
    EXPECT_FALSE(llamar(QString(), s, &error));  // the blank VAT condition is no number
    EXPECT_EQ(error.Number, 13);
    EXPECT_EQ(s.razonSocial, QStringLiteral(" "));
    EXPECT_EQ(s.cuit, QStringLiteral(" "));
    EXPECT_EQ(s.condicion, QStringLiteral(" "));
    EXPECT_EQ(s.inicio, QString());
    EXPECT_EQ(s.ingresos, QString());
    EXPECT_EQ(s.domicilio, QString(8, QLatin1Char(' ')));
    EXPECT_EQ(s.puntoDeVenta, QStringLiteral("del llamador"));
    EXPECT_EQ(gCondicionIvaTexto, QStringLiteral(" "));
    // The failed call still sets the VAT condition global to 0.
    EXPECT_EQ(gCondicionIva, 0);
}

TEST_F(DatosUnidadNegocioTest, UnitsWithAndWithoutTheirOwnData)
{
    empresa();
    // Unit '   2' has its own name, CUIT and point of sale; unit '   3' has a name but a blank
    // CUIT.
    exec(
        QStringLiteral("INSERT INTO TA_UNIDADNEGOCIO (CODIGO, razon_social, Cuit, PDV) VALUES "
                       "('   2', 'Sucursal Norte', '30-2', ' 0003 '), ('   3', 'Sin CUIT', '', '0004')"));
    // Keys ending in _UN_2 give unit 2 its own VAT condition and address.
    setConfig(QStringLiteral("CONDICIONIVA_UN_2"), QStringLiteral("4"));
    setConfig(QStringLiteral("DOMICILIO_UN_2"), QStringLiteral(" Belgrano 5 "));

    struct Case {
        const char* unidad;
        const char *razon, *cuit, *inicio, *ingresos, *condicion, *pdv, *domicilio;
        qint16 condicionIva;
    };
    // Unit 2 is found by the short code 2 and takes all its own data, its point of sale trimmed to
    // 0003. Unit 3 has no CUIT and falls back to the company's name and CUIT but keeps its 0004.
    // An unknown or empty unit takes the company data and leaves the caller's point of sale.
    const Case cases[] = {
        {"2", "Sucursal Norte", "30-2", "01/01/2000", "IB-9", "4", "0003", "Belgrano 5", 4},
        {"3", "Empresa SA", "30-1", "01/01/2000", "IB-9", "1", "0004", "Mitre 100  2 B", 1},
        {"9", "Empresa SA", "30-1", "01/01/2000", "IB-9", "1", "previo", "Mitre 100  2 B", 1},
        {"", "Empresa SA", "30-1", "01/01/2000", "IB-9", "1", "previo", "Mitre 100  2 B", 1},
    };
    for (const Case& c : cases) {
        Salida s;
        s.puntoDeVenta = QStringLiteral("previo");
        EXPECT_TRUE(llamar(QString::fromUtf8(c.unidad), s)) << c.unidad;
        EXPECT_EQ(s.razonSocial, QString::fromUtf8(c.razon)) << c.unidad;
        EXPECT_EQ(s.cuit, QString::fromUtf8(c.cuit)) << c.unidad;
        EXPECT_EQ(s.inicio, QString::fromUtf8(c.inicio)) << c.unidad;
        EXPECT_EQ(s.ingresos, QString::fromUtf8(c.ingresos)) << c.unidad;
        EXPECT_EQ(s.condicion, QString::fromUtf8(c.condicion)) << c.unidad;
        EXPECT_EQ(s.puntoDeVenta, QString::fromUtf8(c.pdv)) << c.unidad;
        EXPECT_EQ(s.domicilio, QString::fromUtf8(c.domicilio)) << c.unidad;
        // Each call also sets both VAT condition globals to that unit's condition.
        EXPECT_EQ(gCondicionIva, c.condicionIva) << c.unidad;
        EXPECT_EQ(gCondicionIvaTexto, QString::fromUtf8(c.condicion)) << c.unidad;
    }
    EXPECT_TRUE(boxes_->asked().empty());
}

}  // namespace
