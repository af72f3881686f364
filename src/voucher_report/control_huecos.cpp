#include "voucher_report/control_huecos.h"

#include <algorithm>

#include <QStringList>

#include "core/command_line.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace voucher_report {

namespace {

QString Identificador(const QString& deOtro, qint64 numero)
{
    return deOtro.left(4) + QString::number(numero).rightJustified(8, u'0') + deOtro.mid(12, 1);
}

// A voucher's group, branch and letter, as the database tells groups apart: case and trailing
// blanks do not count.
QString ClaveGrupo(const QString& id)
{
    QString sucursal = id.left(4), letra = id.mid(12, 1);
    while (sucursal.endsWith(u' ')) sucursal.chop(1);
    if (letra == u" ") letra.clear();
    return sucursal.toCaseFolded() + u'|' + letra.toCaseFolded();
}

QString FechaLiteral(const QVariant& fecha)
{
    QDateTime d;
    if (fecha.isNull() || !vb::TryCDate(fecha, d)) return QStringLiteral("NULL");
    return platform::gUtilidades->FechaSQL(d);
}

QString Insercion(const LineaHuecos& l)
{
    const QString comunes =
        db::DB_Dll::SQLValue(core::gPuesto) + u',' + db::DB_Dll::SQLValue(l.NroComprobanteBancario());
    const QString grupo = db::DB_Dll::SQLValue(l.sucursal) + u',' + db::DB_Dll::SQLValue(l.letra);
    if (l.hueco)
        return QStringLiteral(
                   "Insert into aux_mayores (Usuario,NroComprobanteBancario,[Importe-Haber],"
                   "AP_SUCURSAL,AP_LETRA) values (") +
               comunes + u',' + QString::number(l.cantidad) + u',' + grupo + u')';
    return QStringLiteral(
               "Insert into aux_mayores (Usuario,NroComprobanteBancario,fecha,vencimiento,"
               "[Importe-Debe],AP_SUCURSAL,AP_LETRA) values (") +
           comunes + u',' + FechaLiteral(l.fecha) + u',' + FechaLiteral(l.vencimiento) + u',' +
           QString::number(l.cantidad) + u',' + grupo + u')';
}

// The vouchers of the type within the dates, grouped by branch and letter, each group sorted by
// identifier. A recordset the database object could not open (it has told the operator) is
// no list at all.
bool LeerGrupos(const QString& tcoReporte, const QString& fechaDesde, const QString& fechaHasta,
                std::vector<std::vector<ComprobanteNumerado>>& grupos)
{
    // Each date limits on its own: an upper date alone lists the vouchers up to it.
    QString filtro;
    if (!vb::Trim(fechaDesde).isEmpty())
        filtro =
            QStringLiteral(" AND (FECHA >= ") + platform::gUtilidades->FechaSQL(vb::Trim(fechaDesde)) + u')';
    if (!vb::Trim(fechaHasta).isEmpty())
        filtro +=
            QStringLiteral(" and  (FECHA <= ") + platform::gUtilidades->FechaSQL(vb::Trim(fechaHasta)) + u')';
    const QString sql = QStringLiteral("Select IDCOMPROBANTE, FECHA from v_mv_cpte where tc = ") +
                        db::DB_Dll::SQLValue(tcoReporte) + filtro +
                        QStringLiteral(
                            " order by substring(idcomprobante,1,4), substring(idcomprobante,13,1), "
                            "idcomprobante");
    ado::Recordset rs;
    db::gDB->AbrirRecordset(sql, rs);
    if (rs.State() != ado::adStateOpen) return false;
    std::vector<ComprobanteNumerado> todos;
    while (!rs.Eof()) {
        // A long check keeps the window alive.
        vb::DoEvents();
        todos.push_back(ComprobanteNumerado{
            vb::CStr(platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("IDCOMPROBANTE")))),
            rs.Value(QStringLiteral("FECHA"))});
        rs.MoveNext();
    }
    db::gDB->CierraRecordset(rs);

    // Grouped and ordered by one rule, the database's comparison of texts (case and trailing
    // blanks ignored): "0001" with "R" and with "r" is one group, its numbers in order. The
    // database's own order of the letters may hold "R" and "r" apart (a substring has no
    // collation), which would split a group's numbers into two runs.
    std::stable_sort(todos.begin(), todos.end(),
                     [](const ComprobanteNumerado& a, const ComprobanteNumerado& b) {
                         const int grupo = ClaveGrupo(a.id).compare(ClaveGrupo(b.id));
                         if (grupo != 0) return grupo < 0;
                         return NumeroComprobante(a.id) < NumeroComprobante(b.id);
                     });
    QString clave;
    for (ComprobanteNumerado& c : todos) {
        const QString grupo = ClaveGrupo(c.id);
        if (grupos.empty() || grupo != clave) {
            grupos.emplace_back();
            clave = grupo;
        }
        grupos.back().push_back(std::move(c));
    }
    return true;
}

}  // namespace

QString LineaHuecos::NroComprobanteBancario() const
{
    return desde + u'-' + hasta + (hueco ? QStringLiteral(" ***") : QString());
}

qint64 NumeroComprobante(const QString& id)
{
    return platform::gUtilidades->TextoANumero(id.mid(4, 8)).raw() / vb::Currency::kScale;
}

std::vector<LineaHuecos> TramosYHuecos(const std::vector<ComprobanteNumerado>& grupo)
{
    std::vector<LineaHuecos> lineas;
    if (grupo.empty()) return lineas;
    const QString sucursal = grupo.front().id.left(4);
    const QString letra = grupo.front().id.mid(12, 1);
    auto tramo = [&](const ComprobanteNumerado& primero, const ComprobanteNumerado& ultimo) {
        LineaHuecos l;
        l.desde = primero.id;
        l.hasta = ultimo.id;
        l.fecha = primero.fecha;
        l.vencimiento = ultimo.fecha;
        l.cantidad = NumeroComprobante(ultimo.id) - NumeroComprobante(primero.id) + 1;
        l.sucursal = sucursal;
        l.letra = letra;
        lineas.push_back(l);
    };
    size_t inicio = 0;
    for (size_t i = 0; i + 1 < grupo.size(); ++i) {
        const qint64 actual = NumeroComprobante(grupo[i].id);
        const qint64 siguiente = NumeroComprobante(grupo[i + 1].id);
        if (siguiente <= actual + 1) continue;
        tramo(grupo[inicio], grupo[i]);
        LineaHuecos h;
        h.hueco = true;
        h.desde = Identificador(grupo[i].id, actual + 1);
        h.hasta = Identificador(grupo[i].id, siguiente - 1);
        h.cantidad = siguiente - 1 - actual;
        h.sucursal = sucursal;
        h.letra = letra;
        lineas.push_back(h);
        inicio = i + 1;
    }
    tramo(grupo[inicio], grupo.back());
    return lineas;
}

bool GeneraAuxiliarMvCpte(const QString& tcoReporte, const QString& fechaDesde, const QString& fechaHasta)
{
    std::vector<std::vector<ComprobanteNumerado>> grupos;
    if (!LeerGrupos(tcoReporte, fechaDesde, fechaHasta, grupos)) return false;

    QStringList sentencias{QStringLiteral("Delete aux_mayores where usuario = ") +
                           db::DB_Dll::SQLValue(core::gPuesto)};
    for (const auto& grupo : grupos)
        for (const LineaHuecos& l : TramosYHuecos(grupo)) sentencias << Insercion(l);

    // One transaction: the report never sees half a list, and a write that fails leaves the rows
    // of the last complete control.
    ado::Connection& cnn = db::gDB->Cnn();
    const bool transaccion = cnn.BeginTrans();
    for (const QString& sql : sentencias) {
        db::gDB->EjecutaConsultaSQL(sql);
        if (cnn.Errors.Count() == 0) continue;
        const QString descripcion = cnn.Errors[0].Description;
        if (transaccion) cnn.RollbackTrans();
        platform::MsgBox(
            QStringLiteral("No se pudo generar el control de huecos:") + QStringLiteral("\r\n") + descripcion,
            vb::vbCritical | vb::vbOKOnly, QStringLiteral("Aviso al operador"));
        return false;
    }
    if (transaccion) cnn.CommitTrans();
    return true;
}

}  // namespace voucher_report
