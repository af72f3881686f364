#include "voucher_report/consulta_campo.h"

#include "core/cargar_configuracion.h"
#include "core/config_store.h"
#include "db/db_dll.h"
#include "lookup/def_qconsulta.h"
#include "lookup/lib_cls_cons3.h"
#include "lookup/sub_consulta_like.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "voucher_report/modos_reporte.h"

namespace voucher_report {

namespace {

bool Es(const QString& tag, const char* nombre)
{
    return tag.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

// One of the plain lists: the column handed back and the table or statement shown.
QString Lista(const char* campoDevuelto, const QString& sql)
{
    lookup::gConsultas->CampoDevuelto = QLatin1String(campoDevuelto);
    lookup::gConsultas->ConsultaSearch(sql);
    return vb::CStr(lookup::gConsultas->ValorDevuelto);
}

std::optional<QString> Clientes(const PedidoConsultaCampo& p)
{
    // Payment orders are made to any account, not only to customers.
    const bool todas = ModoDeTexto(p.tcoReporte) == Modo::OPG;
    if (!todas) lookup::gConsultas->CampoDevuelto = QStringLiteral("CODIGO");
    if (core::EsSI(core::Cfg(QStringLiteral("UsaConsultaLIKE")))) {
        QString tabla = todas ? QStringLiteral("MA_CUENTAS") : QStringLiteral("VT_Clientes");
        QString texto = p.texto;
        QString valor, valor2, valor3, valor4;
        lookup::SubConsultaLike(tabla, texto, valor, 0, false, QString(), valor2, valor3, valor4);
    } else {
        lookup::gConsultas->ConsultaSearch(
            todas ? QStringLiteral("MA_CUENTAS") : QStringLiteral("VT_CLIENTES"),
            &lookup::gConsultas->CmpsDevueltos);
    }
    const QString valor = vb::CStr(lookup::gConsultas->ValorDevuelto);
    if (valor.isEmpty()) return std::nullopt;
    return valor;
}

}  // namespace

std::optional<QString> ConsultarCampoPorTag(const PedidoConsultaCampo& p)
{
    const QString& tag = p.tag;
    if (vb::Trim(tag).isEmpty() || Es(tag, "COMPROBANTES")) return std::nullopt;
    if (Es(tag, "FECHA")) {
        const QString fecha = platform::gUtilidades->ElegirFecha();
        if (fecha.isEmpty()) return std::nullopt;
        return fecha;
    }
    if (Es(tag, "VT_CLIENTES")) return Clientes(p);
    if (Es(tag, "tecnico")) return vb::Trim(Lista("IDTECNICO", QStringLiteral("V_TA_TECNICOS")));
    if (Es(tag, "V_TA_MOTIVOVTA")) return vb::Trim(Lista("IDMOTIVOVTA", QStringLiteral("V_TA_MOTIVOVTA")));
    if (Es(tag, "V_TA_UnidadNegocio"))
        return vb::Trim(Lista(
            "codigo", QStringLiteral("select codigo, descripcion from V_TA_UnidadNegocio order by codigo")));
    if (Es(tag, "V_TA_VENDEDORES")) return vb::Trim(Lista("IDVENDEDOR", QStringLiteral("V_TA_VENDEDORES")));
    if (Es(tag, "MA_CUENTASSUC")) {
        // The branch offices of the two chosen accounts; the typed codes are data.
        const QString sql =
            QStringLiteral(
                "SELECT SUCURSAL,RAZON_SOCIAL, CONTACTO, LOCALIDAD FROM MA_CUENTASSUC  with(nolock) "
                "WHERE ( CODIGO = ") +
            db::DB_Dll::SQLValue(p.clienteDesde) + QStringLiteral(" or CODIGO = ") +
            db::DB_Dll::SQLValue(p.clienteHasta) + QStringLiteral(")  AND DADA_DE_BAJA = 0");
        return vb::Trim(Lista("sucursal", sql));
    }
    // Any other table: its own lookup, shown over its columns even without a definition file,
    // so the field receives a code the user picked, never a column's name.
    QString tabla = tag;
    QString descripcion, codigo, adicional;
    lookup::Def_QConsulta::DefinirConsulta(tabla, descripcion, codigo, adicional, true, QString());
    return vb::Trim(codigo);
}

}  // namespace voucher_report
