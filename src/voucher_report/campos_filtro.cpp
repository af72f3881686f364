/*
 * Describes the report window's filter fields as one fixed table and checks one field's text at a
 * time. ValidarCampoFiltro reads other fields only through the LeerCampo callback and finds
 * accounts only through BuscarCuenta, by default CuentaExistente. It therefore keeps no window
 * state of its own. CampoPorNombre scans the table in order and returns the first entry whose name
 * matches.
 */
#include "voucher_report/campos_filtro.h"

#include "core/config_store.h"
#include "platform/runtime/vb_runtime.h"

namespace voucher_report {

const std::array<CampoFiltro, kCamposFiltro>& CamposFiltro()
{
    // Rows follow tab order, while indice is the array slot, so Vto_desde is slot 11 but tab 2.
    // The rubro rows carry tab values 97 and 98. The static table is built on the first call.
    static const std::array<CampoFiltro, kCamposFiltro> kCampos = {{
        {8, "Fecha_desde", "fecha", 10, 0},
        {9, "Fecha_Hasta", "fecha", 10, 1},
        {11, "Vto_desde", "fecha", 10, 2},
        {10, "Vto_Hasta", "fecha", 10, 3},
        {23, "FhI_desde", "fecha", 10, 4},
        {24, "FhI_Hasta", "fecha", 10, 5},
        {25, "FhF_desde", "fecha", 10, 6},
        {26, "FhF_Hasta", "fecha", 10, 7},
        {6, "Cliente_desde", "VT_CLIENTES", 15, 8},
        {19, "Suc_Desde", "MA_CUENTASSUC", 2, 9},
        {7, "Cliente_Hasta", "VT_CLIENTES", 15, 10},
        {18, "Suc_Hasta", "MA_CUENTASSUC", 2, 11},
        {0, "Sucursal_desde", "", 0, 12},
        {1, "Nro_desde", "", 0, 13},
        {2, "Letra_Desde", "", 1, 14},
        {3, "Sucursal_Hasta", "", 0, 15},
        {4, "Nro_Hasta", "", 0, 16},
        {5, "Letra_Hasta", "", 1, 17},
        {15, "Motivo_desde", "V_TA_MOTIVOVTA", 15, 18},
        {14, "Motivo_Hasta", "V_TA_MOTIVOVTA", 15, 19},
        {12, "Tecnico_desde", "tecnico", 10, 20},
        {13, "Tecnico_hasta", "tecnico", 10, 21},
        {16, "UnidadNegocio_destino", "V_TA_UnidadNegocio", 15, 22},
        {17, "Zona", "", 15, 23},
        {20, "Articulo", "v_ma_articulos", 25, 24},
        {22, "Vdor_desde", "V_ta_Vendedores", 10, 25},
        {21, "Vdor_hasta", "v_ta_vendedores", 10, 26},
        {27, "Rubro_desde", "V_TA_RUBROS", 10, 97},
        {28, "Rubro_hasta", "V_TA_RUBROS", 10, 98},
    }};
    return kCampos;
}

const CampoFiltro* CampoPorNombre(const QString& dataField)
{
    for (const CampoFiltro& c : CamposFiltro())
        if (dataField.compare(QLatin1String(c.dataField), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const QStringList& CamposVaciadosPorHuecos()
{
    static const QStringList kCampos = {QStringLiteral("Cliente_desde"),  QStringLiteral("Cliente_Hasta"),
                                        QStringLiteral("Vto_desde"),      QStringLiteral("Vto_Hasta"),
                                        QStringLiteral("Sucursal_desde"), QStringLiteral("Sucursal_Hasta"),
                                        QStringLiteral("Nro_desde"),      QStringLiteral("Nro_Hasta"),
                                        QStringLiteral("Letra_Desde"),    QStringLiteral("Letra_Hasta")};
    return kCampos;
}

bool CuentaExistente(QString& codigo)
{
    // Receives the optional-code flag from the lookup; the flag is then discarded.
    bool porCodigoOpcional = false;
    return core::ExisteCuenta(codigo, nullptr, true, porCodigoOpcional);
}

namespace {

bool Es(const QString& dataField, const char* nombre)
{
    return dataField.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

Validacion Falla(const QString& mensaje)
{
    Validacion v;
    v.error = true;
    v.mensaje = mensaje;
    return v;
}

}  // namespace

Validacion ValidarCampoFiltro(const QString& dataField, const QString& texto, const LeerCampo& campo,
                              const BuscarCuenta& buscarCuenta)
{
    const QString t = vb::Trim(texto);
    // A blank text returns the default Validacion: no error and no texto, so the field keeps its
    // text.
    if (t.isEmpty()) return {};
    const QString fechaIncorrecta = QStringLiteral("La fecha ingresada no es correcta!!");
    const QString vencimientoIncorrecto =
        QStringLiteral("La fecha de Vencimiento ingresada no es correcta!!");

    if (Es(dataField, "Cliente_desde") || Es(dataField, "Cliente_Hasta")) {
        QString codigo = t;
        // A failed lookup returns before texto is set, so the typed text stays.
        if (!buscarCuenta(codigo)) return Falla(QStringLiteral("La cuenta es Inexistente."));
        if (Es(dataField, "Cliente_Hasta")) {
            // The first 15 characters of each, as the account codes are kept.
            const QString hasta = vb::Left(codigo, 15);
            const QString desde = vb::Left(campo(QStringLiteral("Cliente_desde")), 15);
            // For example, to "A100" with from "b200" fails, because the compare ignores case.
            if (hasta.compare(desde, Qt::CaseInsensitive) < 0)
                return Falla(QStringLiteral("Cuenta desde mayor a Cuenta Hasta"));
        }
        Validacion v;
        v.texto = codigo;
        return v;
    }
    if (Es(dataField, "Fecha_desde")) return vb::IsDate(t) ? Validacion{} : Falla(fechaIncorrecta);
    if (Es(dataField, "Fecha_Hasta")) {
        if (!vb::IsDate(t)) return Falla(fechaIncorrecta);
        // A from-date that is not a date is refused on its own field (and by the print); it
        // orders nothing here.
        const auto desde = vb::ParseDate(vb::Trim(campo(QStringLiteral("Fecha_desde"))));
        // The to-date is already known to be a date from the check above. A from-date that fails
        // to parse skips the order check.
        if (desde && *vb::ParseDate(t) < *desde)
            return Falla(QStringLiteral("Fecha Desde Mayor que Hasta!!"));
        return {};
    }
    if (Es(dataField, "Sucursal_desde") || Es(dataField, "Sucursal_Hasta")) {
        Validacion v;
        // Val, then zero-fill: "12" gives "0012", "abc" gives "0000", and "12345" stays "12345"
        // because Format does not cut.
        v.texto = vb::Format(vb::Val(t), QStringLiteral("0000"));
        return v;
    }
    if (Es(dataField, "Nro_desde") || Es(dataField, "Nro_Hasta")) {
        Validacion v;
        // For example, "123" gives "00000123".
        v.texto = vb::Format(vb::Val(t), QStringLiteral("00000000"));
        return v;
    }
    if (Es(dataField, "Vto_desde") || Es(dataField, "Vto_Hasta"))
        return vb::IsDate(t) ? Validacion{} : Falla(vencimientoIncorrecto);
    // Every other field, such as motive, technician or zone, passes unchanged.
    return {};
}

}  // namespace voucher_report
