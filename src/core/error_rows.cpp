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

namespace core {

// Empty unless suite code sets it; AuditarAccion trims it and keeps at most 25 characters.
QString gProcesoLote;

namespace {

// Appends to the shared db::gCamposSQL, so the caller must reset that list first, as AuditarAccion
// does.
void Agregar(const char* campo, const QString& valor)
{
    db::gCamposSQL.push_back(db::CampoValor{QLatin1String(campo), valor});
}

}  // namespace

void AuditarAccion(const QString& tipoComprobante, const QString& idComprobante, QString& complemento,
                   bool alta, bool modificacion, bool baja, const QString& accion, const QString& cuenta,
                   bool esError)
{
    Q_UNUSED(baja);  // a row that is neither an addition nor a modification is a deletion
    if (complemento.isEmpty()) complemento = QStringLiteral("0");
    // Error wins over addition, and addition over modification: alta and esError both true give
    // "ER"; all three flags false give "B".
    const QString tipoAccion = esError        ? QStringLiteral("ER")
                               : alta         ? QStringLiteral("A")
                               : modificacion ? QStringLiteral("M")
                                              : QStringLiteral("B");
    // The field list's entry 0 stays empty; the builders join entries 1 and up.
    db::gCamposSQL.assign(1, db::CampoValor{});
    Agregar("TC", db::DB_Dll::SQLValue(platform::gUtilidades->AjustarCodigo(vb::Trim(tipoComprobante), 4)));
    Agregar("IdComprobante", db::DB_Dll::SQLValue(idComprobante));
    Agregar("IdComplemento", db::DB_Dll::SQLValue(complemento, QStringLiteral("@")));
    Agregar("Tipo_accion", db::DB_Dll::SQLValue(tipoAccion));
    Agregar("FECHAHORA", platform::gUtilidades->FechaSQL(db::FechaServidor()));
    Agregar("Usuario", db::DB_Dll::SQLValue(gUsuarioLogeado));
    Agregar("PC", db::DB_Dll::SQLValue(platform::gInfoEquipo->NombreMaquina()));
    // Cut to 255 characters before trimming, so blanks left at the end by the cut are removed too.
    Agregar("SYSTEMUSER", db::DB_Dll::SQLValue(vb::Trim(vb::Left(accion, 255))));
    // The executable name, a blank and gParametroAdicional, cut to 255: "saldos_clientes" with
    // parameter "X" gives "saldos_clientes X".
    Agregar("Proceso", db::DB_Dll::SQLValue(vb::Left(
                           vb::Trim(platform::ExeName()) + QStringLiteral(" ") + gParametroAdicional, 255)));
    // Trimmed, cut to 25, then trimmed again so a blank left at the cut is dropped.
    Agregar("ProcesoLote", db::DB_Dll::SQLValue(vb::Trim(vb::Left(vb::Trim(gProcesoLote), 25))));
    Agregar("Cuenta", db::DB_Dll::SQLValue(vb::Trim(vb::Left(vb::Trim(cuenta), 15))));

    QString sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
    db::ArmarCamposValores(sql, db::gCamposSQL, true);
    db::gDB->EjecutaConsultaSQL(sql);
}

void RegistrarError(const QString& sentencia, QString& proceso, qint32 numeroError,
                    const QString& descripcion)
{
    if (proceso.isEmpty()) proceso = platform::ExeName();
    ado::Recordset rs;
    // Top 1 keeps the read to at most one row; the recordset is opened only to add a new row
    // through it.
    db::gDB->AbrirRecordset(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), rs, nullptr,
                            ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
    // A recordset that failed to open ends the call with no row and no report.
    if (rs.State() != ado::adStateOpen) return;
    rs.AddNew();
    rs.Fields(QStringLiteral("Proceso")).setValue(proceso);
    // The time comes from this workstation's clock and is stored as text in FormatoFechaHora's
    // form.
    rs.Fields(QStringLiteral("fecha")).setValue(vb::Format(QDateTime::currentDateTime(), FormatoFechaHora()));
    rs.Fields(QStringLiteral("Error")).setValue(numeroError);
    // Only the description is cut, to 250 characters; the statement text is stored whole.
    rs.Fields(QStringLiteral("Descripcion")).setValue(vb::Left(descripcion, 250));
    rs.Fields(QStringLiteral("sql")).setValue(sentencia);
    rs.Fields(QStringLiteral("PC")).setValue(platform::gInfoEquipo->NombreMaquina());
    rs.Fields(QStringLiteral("Usuario")).setValue(gUsuarioLogeado);
    rs.Update();
    db::gDB->CierraRecordset(rs);
}

}  // namespace core
