// The accounting entries of a voucher, printed with the entry report in place of the voucher.
#include "core/config_store.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/impresion.h"
#include "platform/suite/utilidades_suite.h"
#include "printing/voucher_print/imprimir_comprobante.h"
#include "printing/voucher_print/imprimir_reporte.h"

namespace printing {

namespace ModGlobal {

namespace {

// Quotes a text as a literal of the report formula language, as the selection compares text
// fields.
QString T(const QString& valor)
{
    return platform::ImpresionReportes::TextoFormula(valor);
}

// A month or entry number as the formula compares it: a whole number.
QString N(const QString& valor)
{
    // vb::Val reads the leading number of the trimmed text and the cast drops any fraction, so "
    // 07 " gives "7", "3.9" gives "3" and a text that starts with no digit gives "0".
    return QString::number(qint64(vb::Val(vb::Trim(valor))));
}

// Builds the selection formula, sets screen or printer with confirmation, picks the entry report,
// prints it once through detail::Imprimir and closes the print job whatever the result.
detail::Resultado Asiento(const QString& TC, const QString& Sucursal, const QString& Numero,
                          const QString& Letra, const QString& MesOperativo, const QString& NumeroAsiento,
                          const QVariant& Periodo, bool ConCentroCosto, bool Pantalla, bool Ochenta)
{
    const QString periodo = vb::Trim(platform::TextoCampo(Periodo));
    const QString cpte = QStringLiteral("{MV_ASIENTOS.TC} = ") + T(vb::Trim(TC)) +
                         QStringLiteral(" AND {MV_ASIENTOS.SUCURSAL} = ") + T(vb::Trim(Sucursal)) +
                         QStringLiteral(" AND {MV_ASIENTOS.NUMERO} = ") + T(vb::Trim(Numero)) +
                         QStringLiteral(" AND {MV_ASIENTOS.LETRA} = ") + T(vb::Trim(Letra));
    // Period 0: every line of the voucher, whatever its entry.
    const QString seleccion =
        vb::Val(periodo) == 0
            ? cpte
            : QStringLiteral("{MV_ASIENTOS.PERIODO} = ") + T(periodo) + QStringLiteral(" AND ") + cpte +
                  QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = ") + N(MesOperativo) +
                  QStringLiteral(" AND {MV_ASIENTOS.NUMERO ASIENTO} = ") + N(NumeroAsiento);
    platform::ImpresionReportes& imp = *platform::gImpresion;
    imp.Destino = Pantalla ? platform::ImpresionReportes::DestinoPantalla
                           : platform::ImpresionReportes::DestinoImpresora;
    imp.Confirmar = true;
    const QString empresa = core::Cfg(QStringLiteral("NOMBRE"));
    // The cost-centre report wins over the 80 mm one: with ConCentroCosto set, Ochenta is not
    // looked at.
    QString reporte = QStringLiteral("Asientos");
    QString subreporte;
    if (ConCentroCosto) {
        reporte = QStringLiteral("AsientoCCosto");
        subreporte = QStringLiteral("AsientoSueldosCC");
    } else if (Ochenta) {
        reporte = QStringLiteral("Asientos_80mm");
    }
    // Only the first two positions are filled; the three empty ones are absent formulas.
    FormulasImpresion formulas;
    formulas[0] = QStringLiteral("EMPRESA = '") + empresa + QStringLiteral("'");
    formulas[1] = QStringLiteral("ENQUEMONEDA = '1'");
    // The order list is a single empty entry, and only the cost-centre report names a subreport.
    const detail::Resultado r = detail::Imprimir(reporte, QStringList{QString()}, seleccion, formulas,
                                                 {subreporte, QString(), QString()});
    imp.CompletarImpresion(0);
    return r;
}

}  // namespace

// True only for a printed report; no rows, an ignored error or an abandoned print all give false.
bool ImprimirAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                     const QString& MesOperativo, const QString& NumeroAsiento, const QVariant& Periodo,
                     bool ConCentroCosto, bool Pantalla, bool Ochenta)
{
    return Asiento(TC, Sucursal, Numero, Letra, MesOperativo, NumeroAsiento, Periodo, ConCentroCosto,
                   Pantalla, Ochenta) == detail::Resultado::Impreso;
}

bool ImprimirAsientoCpte(const QString& TC, const QString& IdComprobante, const QString& Fecha,
                         bool ConCentroCosto)
{
    // The voucher id is read as 4 characters of branch, 8 of number and 1 of letter:
    // "000100001234A" gives "0001", "00001234" and "A"; a shorter id leaves the later pieces short
    // or empty.
    const QString sucursal = IdComprobante.mid(0, 4);
    const QString numero = IdComprobante.mid(4, 8);
    const QString letra = IdComprobante.mid(12, 1);
    // The date reaches the statement as a date literal (an unreadable date finds nothing).
    ado::Recordset rs;
    db::gDB->AbrirRecordset(
        QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM "
                       "@ADMIN_MV_ASIENTOS with(nolock) WHERE TC=") +
            db::DB_Dll::SQLValue(TC) + QStringLiteral(" AND SUCURSAL=") + db::DB_Dll::SQLValue(sucursal) +
            QStringLiteral(" AND NUMERO=") + db::DB_Dll::SQLValue(numero) + QStringLiteral(" AND LETRA=") +
            db::DB_Dll::SQLValue(letra) + QStringLiteral(" AND FECHA=") +
            platform::gUtilidades->FechaSQL(Fecha) +
            QStringLiteral(" GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO"),
        rs);
    int impresos = 0;
    bool todos = true;
    // The GROUP BY yields one row per entry of the voucher, and each entry prints on its own to
    // the screen, never in the 80 mm layout.
    for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) {
        const detail::Resultado r = Asiento(
            TC, sucursal, numero, letra, platform::TextoCampo(rs.Value(QStringLiteral("MES_OPERATIVO"))),
            platform::TextoCampo(rs.Value(QStringLiteral("NUMERO ASIENTO"))),
            platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("PERIODO"))), ConCentroCosto, true,
            false);
        // An ignored failure or an empty selection moves on to the next entry but spoils the
        // overall result; only an abandoned print stops the loop.
        if (r == detail::Resultado::Impreso) {
            ++impresos;
            continue;
        }
        todos = false;
        if (r == detail::Resultado::Abandonado) break;
    }
    db::gDB->CierraRecordset(rs);
    // No entry found, or any entry not printed, gives false.
    return impresos > 0 && todos;
}

}  // namespace ModGlobal

}  // namespace printing
