#include "core/caja_del_puesto.h"

#include "core/command_line.h"
#include "db/db_dll.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace core {

namespace {

QString DescripcionCaja(const QString& tabla)
{
    return db::gDB
        ->DatosTabla(tabla, gCaja, QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8, QString(),
                     true, true)
        .toString();
}

}  // namespace

QString CajaDelPuesto()
{
    if (gCaja.isEmpty()) gCaja = QStringLiteral("1");
    if (!db::gDB->gOpenFlag) return QString();
    // "@Admin_" reads the table itself, not the user's security view, which may hide the row.
    if (vb::Trim(DescripcionCaja(QStringLiteral("@Admin_V_TA_Cajas"))).isEmpty()) {
        // The register code comes from the command line: both values go through the literal
        // builder.
        db::gDB->EjecutaConsultaSQL(
            QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES(") +
            db::DB_Dll::SQLValue(platform::gUtilidades->AjustarCodigo(vb::Trim(gCaja), 4)) +
            QStringLiteral(",") + db::DB_Dll::SQLValue(QString(QStringLiteral("CAJA ") + gCaja)) +
            QStringLiteral(")"));
    }
    return DescripcionCaja(QStringLiteral("V_TA_Cajas"));
}

}  // namespace core
