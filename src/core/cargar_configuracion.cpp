/*
 * Fills the company-wide configuration globals at start-up. Most keys are one Cfg read of group
 * DATOS, turned into a flag, trimmed text or number by the EsSI/NoEsNO family and the Numero and
 * Color helpers. The application user's row of ta_usuarios supplies the business unit, the
 * proforma permission and the user classes, so gUsuarioLogeado must already be set. A background
 * and text colour that are equal are written back as a default pair. The business unit is settled
 * before DatosUnidadNegocio is called, and that call comes before the final IVA-condition choice.
 */
#include "core/cargar_configuracion.h"

#include <cstdlib>

#include <QTime>

#include "core/command_line.h"
#include "core/config_store.h"
#include "core/datos_unidad_negocio.h"
#include "core/statement_batch.h"
#include "db/db_dll.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace core {

namespace {

// Each call is its own Cfg query of group DATOS. It gives an empty text when no connection is open
// or the failed read's answer was to leave, and one blank when the key has no row.
QString Valor(const char* clave)
{
    return Cfg(QLatin1String(clave));
}

// "number": the number the text begins with, converted to the target's type; a value that does
// not fit leaves the target as it was.
template <class T>
void Numero(const QString& texto, T& destino)
{
    int n = 0;
    // vb::Val takes the number the text begins with, so "12 meses" gives 12 and a blank gives 0.
    // Only when TryCInt fails is destino left untouched.
    if (vb::TryCInt(QVariant(vb::Val(texto)), n)) destino = T(n);
}

// A colour value: TextoANumero's amount as a 32-bit whole number (half to even).
void Color(const QString& texto, qint32& destino)
{
    // raw() counts in units of 1/kScale, so the amount rounded to no decimals, divided by kScale,
    // is its whole number.
    const qint64 entero =
        platform::gUtilidades->TextoANumero(texto).roundedTo(0).raw() / vb::Currency::kScale;
    if (entero >= INT32_MIN && entero <= INT32_MAX) destino = qint32(entero);
}

// The suite reads these keys twice in one expression; the reads are alike but each is its own
// query (and, on a broken connection, its own error box).
bool NoEsNODosLecturas(const char* clave)
{
    const QString primera = Valor(clave);
    const QString segunda = Valor(clave);
    // True when the first read is not blank after trimming and the second is not "NO" in any case.
    // The second read is not trimmed, so " NO" gives true, and a missing row (one blank) gives
    // false.
    return !(vb::Trim(primera).isEmpty() || segunda.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0);
}

bool EsSIRecortadoDosLecturas(const char* clave)
{
    Valor(clave);
    return EsSIRecortado(Valor(clave));
}

}  // namespace

void CargarConfiguracion(const QString& carpetaPrograma)
{
    std::srand(unsigned(QTime::currentTime().msecsSinceStartOfDay()));
    gTablaConfiguracion = QStringLiteral("ta_configuracion");
    gMostrarStockEnConsultas =
        EsSI(vb::CStr(platform::gUtilidades->ValorCampo(Valor("MostrarStockenConsultas"))));
    gTituloClientes = vb::Trim(Valor("TituloClientes"));
    gTituloProveedores = vb::Trim(Valor("TituloProveedores"));
    gArchivoDocTareas = carpetaPrograma + QStringLiteral("VOVIZOviduv.qvt");
    gExigeClaveConsultaLike = EsSI(Valor("EXIGECLAVECONSULTALIKEARTICULOS"));
    gUsaConsultaLike = EsSI(Valor("UsaConsultaLike"));
    gCantidadDecimales = Valor("CantidadDecimales");
    gConfidencialidad = EsSI(Valor("SS_CONFIDENCIALIDAD"));
    // The suite's sales programs take "CantidadDecimalesVentas" here instead; this program is
    // none of them.
    gUsaMultiplesMonedas = EsSI(Valor("UsaMultilesMonedas"));
    gUsaFacturaProforma = EsSI(Valor("UsaFacturaProforma"));
    gUsaCentroCosto = EsSI(Valor("USACCOSTO"));
    gUsaStockUdKg = EsSI(Valor("USA_STK_STOCK_UDKG"));

    {
        ado::Recordset rs;
        db::gDB->AbrirRecordset(QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ") +
                                    db::DB_Dll::SQLValue(gUsuarioLogeado),
                                rs);
        if (rs.State() == ado::adStateOpen && !rs.Eof()) {
            gUnidadNegocio =
                vb::CStr(platform::gUtilidades->ValorCampo(rs.Fields(QStringLiteral("UNegocio")).Value()));
            // verproforma is read only while proforma is on, and ver starts from that value. A
            // non-null verproforma that converts to a truth value can switch proforma off; a null
            // or unconvertible one keeps it on; none ever switches it on.
            if (gUsaFacturaProforma) {
                const QVariant verProforma = rs.Fields(QStringLiteral("verproforma")).Value();
                bool ver = gUsaFacturaProforma;
                if (!verProforma.isNull() && vb::TryCBool(verProforma, ver)) gUsaFacturaProforma = ver;
            }
            gClasesUsuario = platform::gUtilidades->QuitarCaracteres(
                vb::Trim(vb::CStr(
                    platform::gUtilidades->ValorCampo(rs.Fields(QStringLiteral("clasepusa")).Value()))),
                QStringLiteral(","));
        }
        db::gDB->CierraRecordset(rs);
    }
    // Placed after the user block, so an empty UNegocio and a missing user row both end in unit "
    // 1". A value made only of blanks is kept.
    if (gUnidadNegocio.isEmpty()) gUnidadNegocio = QStringLiteral("   1");

    gUnidadMedidaM3 = vb::Trim(Valor("UNIDADDEMEDIDA_M3"));
    gUnidadMedidaBL = vb::Trim(Valor("UNIDADDEMEDIDA_BL"));
    gUnidadMedidaKG = vb::Trim(Valor("UNIDADDEMEDIDA_KG"));
    Numero(Valor("PERIODO"), gPeriodo);
    gRazonSocialPorUnidad = EsSIRecortado(Valor("RazonSocialPorUneg"));
    gValidaCodigoBarra = EsSIRecortadoDosLecturas("VALIDACODIGOBARRA");

    Color(Valor("CFondo"), gColorFondo);
    Color(Valor("CLetra"), gColorLetra);
    if (gColorFondo == gColorLetra) {
        // Text the colour of its background cannot be read: store the suite's pair, both rows in
        // one write transaction (the start-up's writes are what it waits for on the disk).
        TransactionGuard escritura(db::gDB->Cnn());
        GrabaCfg(QStringLiteral("CFondo"), QString::number(kColorFondoPorDefecto), QString(), false,
                 QLatin1String(kGrupoDatos), true, false);
        GrabaCfg(QStringLiteral("CLetra"), QStringLiteral("0"), QString(), false, QLatin1String(kGrupoDatos),
                 true, false);
        escritura.Commit();
        gColorFondo = kColorFondoPorDefecto;
        gColorLetra = 0;
    }
    // ColorRGB(0, 255, 255) is 0 + 255 * 256 + 255 * 65536 = 16776960; that stored background
    // becomes the default 16774118.
    if (gColorFondo == ColorRGB(0, 255, 255)) gColorFondo = kColorFondoPorDefecto;
    // Only a background of 0 with a different text colour gets here, since an equal pair was
    // replaced above. It becomes ColorRGB(255, 252, 229) = 15072511.
    if (gColorFondo == 0) gColorFondo = ColorRGB(255, 252, 229);

    gModuloOrdenDeTrabajo = NoEsNORecortado(Valor("ModuloOrdenDeTrabajo"));
    gVentasModificaPrecio = NoEsNODosLecturas("V_ModificaCPrecio");
    gComprasModificaPrecio = NoEsNODosLecturas("C_ModificaCPrecio");
    gMaderera = NoEsNODosLecturas("MADERERA");

    gMadTiras = vb::Trim(Valor("MAD_TIRAS"));
    gMadP2 = vb::Trim(Valor("MAD_P2"));
    gMadML = vb::Trim(Valor("MAD_ML"));
    gMadM2 = vb::Trim(Valor("MAD_M2"));
    gMadHojas = vb::Trim(Valor("MAD_HOJAS"));
    gMadMLP2 = vb::Trim(Valor("MAD_ML_P2"));
    gMadM2P2 = vb::Trim(Valor("MAD_M2_P2"));
    gMadMLM2 = vb::Trim(Valor("MAD_ML_M2"));
    gCuentaCtroDist = vb::Trim(Valor("CuentaCtroDist"));

    gMaxDescuento = platform::gUtilidades->TextoANumero(vb::Trim(Valor("MaxDto")));
    gMaxDescuentoProforma = platform::gUtilidades->TextoANumero(vb::Trim(Valor("MaxDtoProforma")));

    gPideClaveStockNegativo = NoEsNODosLecturas("PideClave_StockNeg");
    gPideClaveMarkUpBase = NoEsNODosLecturas("PideClave_MarkUpBase");
    gPideClaveLimiteCredito = NoEsNODosLecturas("PideClave_LimiteCredito");

    gBloqueoActivo = EsSI(Valor("SS_BloqueoActivo"));
    gUtilizarFechaDia = EsSI(Valor("UTILIZARFECHADIA"));
    gAsignaLoteIngreso = EsSI(Valor("AsignacionAutomaticaDeLoteING"));
    gAsignaLoteIngresoOP = EsSI(Valor("AsignacionAutomaticaDeLoteINGOP"));

    Numero(Valor("CONDIVAEMPRESA"), gCondicionIva);
    // CONDIVA is the fallback only while CONDIVAEMPRESA left the condition at 0.
    if (gCondicionIva == 0) Numero(Valor("CONDIVA"), gCondicionIva);

    {
        QString razonSocial, cuit, inicio, ingresos, condicion, puntoDeVenta, domicilio;
        DatosUnidadNegocio(gUnidadNegocio, razonSocial, cuit, inicio, ingresos, condicion, puntoDeVenta,
                           domicilio);
        int numero = 0;
        // When gCondicionIvaTexto converts to a whole number it replaces the configured condition;
        // otherwise the value read above stays.
        if (vb::TryCInt(gCondicionIvaTexto, numero)) gCondicionIva = qint16(numero);
    }
    if (gCondicionIva == 0) gCondicionIva = 1;

    gTopDefault = Valor("Top_Default");
    // The default applies only when the trimmed value is blank; any other value is kept untrimmed.
    if (vb::Trim(gTopDefault).isEmpty()) gTopDefault = QStringLiteral("1000");
}

}  // namespace core
