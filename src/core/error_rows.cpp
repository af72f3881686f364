// The rows the reporters write: the voucher-action audit row and the AUX_ERR row of a failed
// statement batch. Both are best effort: a row that cannot be written is lost silently.

#include <QDateTime>

#include "core/command_line.h"
#include "core/error_reporter.h"
#include "db/db_dll.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/utilidades_suite.h"

QString gProcesoLote;

namespace {

void Agregar(const char* campo, const QString& valor)
{
    gCamposSQL.push_back(CampoValor{QLatin1String(campo), valor});
}

}  // namespace

void AuditarAccion(const QString& tipoComprobante, const QString& idComprobante, QString& complemento,
                   bool alta, bool modificacion, bool baja, const QString& accion, const QString& cuenta,
                   bool esError)
{
    Q_UNUSED(baja);  // a row that is neither an addition nor a modification is a deletion
    if (complemento.isEmpty()) complemento = QStringLiteral("0");
    const QString tipoAccion = esError        ? QStringLiteral("ER")
                               : alta         ? QStringLiteral("A")
                               : modificacion ? QStringLiteral("M")
                                              : QStringLiteral("B");
    // The field list's entry 0 stays empty; the builders join entries 1 and up.
    gCamposSQL.assign(1, CampoValor{});
    Agregar("TC", DB_Dll::SQLValue(gUtilidades->AjustarCodigo(vb::Trim(tipoComprobante), 4)));
    Agregar("IdComprobante", DB_Dll::SQLValue(idComprobante));
    Agregar("IdComplemento", DB_Dll::SQLValue(complemento, QStringLiteral("@")));
    Agregar("Tipo_accion", DB_Dll::SQLValue(tipoAccion));
    Agregar("FECHAHORA", gUtilidades->FechaSQL(FechaServidor()));
    Agregar("Usuario", DB_Dll::SQLValue(gUsuarioLogeado));
    Agregar("PC", DB_Dll::SQLValue(gInfoEquipo->NombreMaquina()));
    Agregar("SYSTEMUSER", DB_Dll::SQLValue(vb::Trim(vb::Left(accion, 255))));
    Agregar("Proceso", DB_Dll::SQLValue(vb::Left(
                           vb::Trim(platform::ExeName()) + QStringLiteral(" ") + gParametroAdicional, 255)));
    Agregar("ProcesoLote", DB_Dll::SQLValue(vb::Trim(vb::Left(vb::Trim(gProcesoLote), 25))));
    Agregar("Cuenta", DB_Dll::SQLValue(vb::Trim(vb::Left(vb::Trim(cuenta), 15))));

    QString sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
    ArmarCamposValores(sql, gCamposSQL, true);
    gDB->EjecutaConsultaSQL(sql);
}

void RegistrarError(const QString& sentencia, QString& proceso, qint32 numeroError,
                    const QString& descripcion)
{
    if (proceso.isEmpty()) proceso = platform::ExeName();
    ado::Recordset rs;
    gDB->AbrirRecordset(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), rs, nullptr,
                        ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
    if (rs.State() != ado::adStateOpen) return;
    rs.AddNew();
    rs.Fields(QStringLiteral("Proceso")).setValue(proceso);
    rs.Fields(QStringLiteral("fecha")).setValue(vb::Format(QDateTime::currentDateTime(), FormatoFechaHora()));
    rs.Fields(QStringLiteral("Error")).setValue(numeroError);
    rs.Fields(QStringLiteral("Descripcion")).setValue(vb::Left(descripcion, 250));
    rs.Fields(QStringLiteral("sql")).setValue(sentencia);
    rs.Fields(QStringLiteral("PC")).setValue(gInfoEquipo->NombreMaquina());
    rs.Fields(QStringLiteral("Usuario")).setValue(gUsuarioLogeado);
    rs.Update();
    gDB->CierraRecordset(rs);
}
