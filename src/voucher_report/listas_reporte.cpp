/*
 * Reads the report window's lists from database views. Every query goes through one helper that
 * opens a recordset, feeds each row to a callback and closes it, so a query that does not open
 * yields an empty list. States and units join a fitted code to a description, while deposits and
 * currencies take one trimmed column. The file also finds a sole business unit and writes the
 * states selection formula.
 */
#include "voucher_report/listas_reporte.h"

#include <functional>

#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "voucher_report/filtro_formula.h"

namespace voucher_report {

namespace {

// Every row of the statement through `fila`, first to last; nothing when it does not open.
void Recorrer(const QString& sql, const std::function<void(ado::Recordset&)>& fila)
{
    ado::Recordset rs;
    db::gDB->AbrirRecordset(sql, rs);
    // When the open fails the loop is skipped, but the recordset is still handed back to be
    // closed.
    if (rs.State() == ado::adStateOpen) {
        while (!rs.Eof()) {
            fila(rs);
            rs.MoveNext();
        }
    }
    db::gDB->CierraRecordset(rs);
}

// Only the code column's name differs between the views; the description column is always
// "Descripcion", joined by "    -    ".
QStringList CodigoYDescripcion(const QString& sql, const char* columnaCodigo)
{
    QStringList items;
    Recorrer(sql, [&](ado::Recordset& rs) {
        items << platform::gUtilidades->AjustarCodigo(
                     platform::TextoCampo(rs.Fields(QLatin1String(columnaCodigo)).Value()), 4) +
                     QStringLiteral("    -    ") +
                     platform::TextoCampo(rs.Fields(QStringLiteral("Descripcion")).Value());
    });
    return items;
}

}  // namespace

QStringList LeerEstados()
{
    return CodigoYDescripcion(QStringLiteral("SELECT * FROM V_TA_STATUS ORDER BY CODIGOESTADO"),
                              "CODIGOESTADO");
}

QStringList LeerUnidadesNegocio()
{
    return CodigoYDescripcion(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO ORDER BY CODIGO"), "Codigo");
}

QStringList LeerDepositos()
{
    QStringList items;
    Recorrer(QStringLiteral("select * from v_ta_deposito"), [&](ado::Recordset& rs) {
        items << vb::Trim(platform::TextoCampo(rs.Fields(QStringLiteral("IdDeposito")).Value()));
    });
    return items;
}

QStringList LeerMonedas()
{
    QStringList items;
    Recorrer(
        QStringLiteral("SELECT * FROM TA_MONEDAS  with(nolock)  ORDER BY CODIGO"), [&](ado::Recordset& rs) {
            items
                << vb::Trim(platform::TextoCampo(rs.Fields(QStringLiteral("Descripcion")).Value())).toUpper();
        });
    return items;
}

std::optional<QString> UnidadNegocioUnica()
{
    std::optional<QString> unica;
    ado::Recordset rs;
    db::gDB->AbrirRecordset(QStringLiteral("select  codigo from V_TA_UnidadNegocio"), rs);
    // A unit is returned only when the recordset is open, not at its end and counts exactly one
    // row; zero or several rows give no value.
    if (rs.State() == ado::adStateOpen && !rs.Eof() && rs.RecordCount() == 1)
        unica = platform::TextoCampo(rs.Fields(QStringLiteral("Codigo")).Value());
    db::gDB->CierraRecordset(rs);
    return unica;
}

QString FormulaEstados(const std::vector<bool>& marcados, const QStringList& estados)
{
    QStringList nombres;
    // The loop stops at the shorter of the two lists, so ticks or names beyond the other list are
    // ignored.
    for (size_t i = 0; i < marcados.size() && i < size_t(estados.size()); ++i)
        if (marcados[i]) nombres << estados.at(qsizetype(i));
    // With no tick every state is listed, "Bloqueada" among them, although the state boxes offer
    // only four names.
    if (nombres.isEmpty())
        nombres =
            QStringList{QStringLiteral("Pendiente"), QStringLiteral("Finalizada"), QStringLiteral("Anulada"),
                        QStringLiteral("Preparada"), QStringLiteral("Bloqueada")};
    // All names go into one quoted literal; ticks on Pendiente and Anulada give ESTADOS =
    // 'Pendiente,Anulada'.
    return QStringLiteral("ESTADOS = ") + LiteralFormula(nombres.join(QLatin1Char(',')));
}

}  // namespace voucher_report
