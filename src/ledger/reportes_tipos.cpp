// The own steps of the ledger builder's report types other than the balance report, and the
// two functions that measure how late a receipt or payment settled its vouchers.

#include <limits>
#include <vector>

#include "core/command_line.h"
#include "core/enlace_formularios.h"
#include "db/db_dll.h"
#include "ledger/genera_auxiliar_cta_cte.h"
#include "ledger/sentencias_tipos.h"
#include "platform/ado/ado.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace ledger {
namespace {

// Banner texts shared by the steps below.
const QString kGenerando = QStringLiteral("Generando Reporte");
const QString kEspere = QStringLiteral("Por Favor Espere....");

// A missing field (invalid) and a stored Null are handled alike.
bool EsNulo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// A 16-bit count or total that stops growing at the ends of its range.
qint16 Sumar16(qint16 a, qint64 b)
{
    // The sum is taken in 64 bits and then clamped. For example, 32767 plus 1 stays 32767, and
    // -32768 minus 5 stays -32768.
    const qint64 r = qint64(a) + b;
    if (r > std::numeric_limits<qint16>::max()) return std::numeric_limits<qint16>::max();
    if (r < std::numeric_limits<qint16>::min()) return std::numeric_limits<qint16>::min();
    return qint16(r);
}

// Success is judged only by whether the recordset ended up open; no error collection is read here.
bool Abrir(const QString& sql, ado::Recordset& rs)
{
    db::gDB->AbrirRecordset(sql, rs);
    return rs.State() == ado::adStateOpen;
}

// The due date of each ledger row of a voucher (its date where it has none), in the rows' order.
std::vector<QVariant> FechasComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                                        const QString& Letra)
{
    // Returns an empty list when the statement does not open.
    std::vector<QVariant> fechas;
    ado::Recordset rs;
    if (Abrir(SentenciaAsientosComprobante(TC, Sucursal, Numero, Letra), rs)) {
        while (!rs.Eof()) {
            QVariant fecha = rs.Value(QStringLiteral("vencimiento"));
            // A row with no due date is measured by its own date.
            if (EsNulo(fecha)) fecha = rs.Value(QStringLiteral("fecha"));
            fechas.push_back(fecha);
            rs.MoveNext();
        }
        rs.Close();
    }
    return fechas;
}

// The average days from a due date to the voucher's rows.
void PromedioRenglones(const QString& FechaVencimiento, const std::vector<QVariant>& fechas,
                       double& PromedioDias, double& CantidadRenglones)
{
    // Counts and day totals are 16-bit and clamp through Sumar16.
    qint16 renglones = 0;
    qint16 total = 0;
    // When the due date does not parse, rows are still counted but no days are added, so the total
    // stays 0 and both results come back 0.
    const auto vence = vb::ParseDate(FechaVencimiento.trimmed());
    for (const QVariant& fecha : fechas) {
        // Every row counts, including one whose date cannot be read, so such rows pull the average
        // toward zero.
        renglones = Sumar16(renglones, 1);
        QDateTime dia;
        // daysTo is positive when the row is later than the due date. For example, due on the 10th
        // with rows on the 15th and the 20th gives a total of 5 + 10 = 15 over 2 rows, so the
        // average is 7.5.
        if (vence && !EsNulo(fecha) && vb::TryCDate(fecha, dia))
            total = Sumar16(total, vence->date().daysTo(dia.date()));
    }
    // A total of 0 includes days that cancel out, such as -5 and +5, and then the row count is
    // also reported as 0.
    if (total == 0) {
        PromedioDias = 0;
        CantidadRenglones = 0;
    } else {
        CantidadRenglones = renglones;
        PromedioDias = double(total) / renglones;
    }
}

}  // namespace

QString GeneradorMayores::LiteralDesde() const
{
    // An empty start is replaced by a day/month/year text at the start of 1900 before FechaSQL
    // formats it.
    return platform::gUtilidades->FechaSQL(p_.FechaDesde.trimmed().isEmpty() ? QStringLiteral("01/01/1900")
                                                                             : p_.FechaDesde);
}

QString GeneradorMayores::LiteralHasta() const
{
    // An empty end is replaced by the last day of year 9999.
    return platform::gUtilidades->FechaSQL(p_.FechaHasta.trimmed().isEmpty() ? QStringLiteral("31/12/9999")
                                                                             : p_.FechaHasta);
}

// The order is: pending vouchers, unapplied credits, the date trim, the entry text, and the
// current balance. FiltroCuenta must point to the filter the preparation built. Missing seller
// pointers are read as empty bounds.
bool GeneradorMayores::PasoPendientes()
{
    const LadoPendientes lado{compras_, columnaPropia_, columnaContraria_};
    const QString vendedorDesde = p_.VendedorDesde ? *p_.VendedorDesde : QString();
    const QString vendedorHasta = p_.VendedorHasta ? *p_.VendedorHasta : QString();
    Cartel(kGenerando, QStringLiteral("5 % Completado"), kEspere);
    if (!Protegida(SentenciaPendientes(lado, p_.Tipo, core::gPuesto, *p_.FiltroCuenta, vendedorDesde,
                                       vendedorHasta)))
        return false;
    Cartel(kGenerando, QStringLiteral("35 % Completado"), kEspere);
    if (!Protegida(SentenciaCreditosPendientes(lado, p_.Tipo, core::gPuesto, *p_.FiltroCuenta, vendedorDesde,
                                               vendedorHasta)))
        return false;
    // Unlike LiteralDesde and LiteralHasta, an empty date here stays an empty text and is not
    // replaced by a far date.
    const QString d1 =
        p_.FechaDesde.trimmed().isEmpty() ? QString() : platform::gUtilidades->FechaSQL(p_.FechaDesde);
    const QString d2 =
        p_.FechaHasta.trimmed().isEmpty() ? QString() : platform::gUtilidades->FechaSQL(p_.FechaHasta);
    // PorVencimiento is passed only as a flag: any nonzero value turns it on. An empty statement
    // text means there is nothing to trim, and the step is skipped.
    const QString recorte = SentenciaRecortePendientes(core::gPuesto, p_.PorVencimiento != 0, d1, d2);
    if (!recorte.isEmpty() && !Protegida(recorte)) return false;
    Cartel(kGenerando, QStringLiteral("70 % Completado"), kEspere);
    // Only type 1, on the sales side, with Sistema equal to "Ventas" in any letter case, leaves
    // out the entry text statement.
    const bool sinTexto =
        !compras_ && p_.Sistema.compare(QStringLiteral("Ventas"), Qt::CaseInsensitive) == 0 && p_.Tipo == 1;
    if (!sinTexto && !Protegida(SentenciaTextoAsiento(core::gPuesto, false))) return false;
    Cartel(kGenerando, QStringLiteral("90 % Completado"), kEspere);
    if (!PasoSaldoActual()) return false;
    Cartel(kGenerando, QStringLiteral("100 % Completado"), kEspere);
    return true;
}

// The debit rows come first, then the delivery-note label (sales only), then the credit rows, the
// entry text and the current balance.
bool GeneradorMayores::PasoAsientos()
{
    const QString vendedorDesde = p_.VendedorDesde ? *p_.VendedorDesde : QString();
    const QString vendedorHasta = p_.VendedorHasta ? *p_.VendedorHasta : QString();
    // For example, two empty bounds give false and the statements do not filter by seller, while a
    // single non-blank bound turns the filter on.
    const bool rango = !QString(vendedorDesde + vendedorHasta).trimmed().isEmpty();
    Cartel(kGenerando, QStringLiteral("10 % Completado"), kEspere);
    if (!Protegida(SentenciaAsientosDebe(core::gPuesto, LiteralDesde(), LiteralHasta(), *p_.FiltroCuenta,
                                         rango, vendedorDesde, vendedorHasta)))
        return false;
    if (!compras_ && !Protegida(SentenciaEtiquetaRemito(core::gPuesto))) return false;
    Cartel(kGenerando, QStringLiteral("35 % Completado"), kEspere);
    if (!Protegida(SentenciaAsientosHaber(core::gPuesto, LiteralDesde(), LiteralHasta(), *p_.FiltroCuenta,
                                          rango, vendedorDesde, vendedorHasta)))
        return false;
    Cartel(kGenerando, QStringLiteral("80 % Completado"), kEspere);
    if (!Protegida(SentenciaTextoAsiento(core::gPuesto, true))) return false;
    if (!PasoSaldoActual()) return false;
    Cartel(kGenerando, QStringLiteral("100 % Completado"), kEspere);
    return true;
}

bool GeneradorMayores::PasoSaldosCuentas()
{
    // The current balance is computed first, so the delivery notes and cheques are added on top of
    // it.
    if (!PasoSaldoActual()) return false;
    if (p_.IncluirRemitos && !RemitosSaldosCuentas()) return false;
    if (!PasoCheques()) return false;
    // A bound counts as absent when its pointer is null or its text is empty. A text of spaces is
    // not empty, so it counts as a bound.
    const bool sinVendedores = (!p_.VendedorDesde || p_.VendedorDesde->isEmpty()) &&
                               (!p_.VendedorHasta || p_.VendedorHasta->isEmpty());
    // Type 41 without seller bounds fills each row's seller from its account. Type 4 always clears
    // the seller, and type 42 clears it only when there are no bounds.
    if (p_.Tipo == 41 && sinVendedores && !Protegida(SentenciaVendedorDeCuenta(core::gPuesto, false)))
        return false;
    if ((p_.Tipo == 4 || (p_.Tipo == 42 && sinVendedores)) &&
        !Protegida(SentenciaBorrarVendedor(core::gPuesto)))
        return false;
    return true;
}

bool GeneradorMayores::RemitosSaldosCuentas()
{
    ado::Recordset rs;
    // Fin ends the procedure. Ignorado skips the delivery notes and lets the report go on without
    // them. Only Hecho reads the rows.
    const Trampa t = AbrirAtrapado(SentenciaRemitosPorCuenta(vistaRemitos_, *p_.FiltroCuenta), rs);
    if (t == Trampa::Fin) return false;
    if (t != Trampa::Hecho) return true;
    while (!rs.Eof()) {
        // Each row gives an account and a note amount to add to that account's SALDO_ACTUAL for
        // this workstation, and the banner shows the account while it is processed.
        const QVariant cuenta = platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("Cuenta")));
        core::CurrentEnlaceFormularios().cartelMostrar(cuenta, QVariant(), QVariant());
        // A balance that cannot be raised fails the build: a statement short of its delivery
        // notes would pass for a right one.
        if (!Protegida(SentenciaSumarSaldoActual(core::gPuesto, cuenta, rs.Value(QStringLiteral("Importe")))))
            return false;
        rs.MoveNext();
    }
    rs.Close();
    return true;
}

bool GeneradorMayores::PasoLibroIva()
{
    Cartel(kGenerando, QStringLiteral("15 % Completado"), kEspere);
    // The VAT book rows come first, then the pro-forma rows only when IncluirProforma is still
    // true after the preparation.
    if (!Protegida(
            SentenciaLibroIva(core::gPuesto, p_.Sistema, LiteralDesde(), LiteralHasta(), *p_.FiltroCuenta)))
        return false;
    if (*p_.IncluirProforma && !Protegida(SentenciaProforma(core::gPuesto, compras_, LiteralDesde(),
                                                            LiteralHasta(), *p_.FiltroCuenta)))
        return false;
    Cartel(kGenerando, QStringLiteral("25 % Completado"), kEspere);
    // The rows that the two inserts above wrote without an owner are claimed right after them,
    // before the steps that follow.
    if (!PasoFilasSinDueno()) return false;
    Cartel(kGenerando, QStringLiteral("35% Completado"), kEspere);
    if (!Protegida(SentenciaVendedorDeCuenta(core::gPuesto, true))) return false;
    Cartel(kGenerando, QStringLiteral("80% Completado"), kEspere);
    // Delivery notes are added last, after the seller step, so their rows do not take part in it.
    if (p_.IncluirRemitos && !RemitosLibroIva()) return false;
    Cartel(kGenerando, QStringLiteral("100% Completado"), kEspere);
    return true;
}

bool GeneradorMayores::RemitosLibroIva()
{
    ado::Recordset rs;
    // The same three ways out as for the account balances: end, skip the notes, or read them.
    const Trampa t = AbrirAtrapado(
        SentenciaRemitosLibroIva(vistaRemitos_, *p_.FiltroCuenta, LiteralDesde(), LiteralHasta()), rs);
    if (t == Trampa::Fin) return false;
    if (t != Trampa::Hecho) return true;
    while (!rs.Eof()) {
        FilaRemitoIva fila;
        fila.cuenta = platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("Cuenta")));
        fila.fecha = platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("Fecha")));
        fila.tc = platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("TC")));
        fila.idComprobante = rs.Value(QStringLiteral("IdComprobante"));
        fila.netoGravado = rs.Value(QStringLiteral("NetoGravado"));
        double impuestos = 0;
        bool completos = true;
        // The note's tax is the sum of these five columns, but only when all of them have a value.
        // For example, 21, 0, Null, 0 and 0 stores no tax at all rather than a partial 21.
        for (const char* campo :
             {"ImporteIVA", "ImporteIVAREC", "Liva_ImpIva2", "Liva_ImpIva3", "Liva_ImpIva4"}) {
            const QVariant v = rs.Value(QLatin1String(campo));
            if (EsNulo(v)) completos = false;
            impuestos += v.toDouble();
        }
        fila.impuestos = completos ? QVariant(impuestos) : QVariant();
        fila.importe = rs.Value(QStringLiteral("Importe"));
        fila.idVendedor = platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("IdVendedor")));
        if (!Protegida(SentenciaInsertarRemitoIva(fila, core::gPuesto))) return false;
        // Every row of the account, the one just added included, is raised by the note.
        if (!Protegida(SentenciaSumarSaldoActual(core::gPuesto, fila.cuenta, fila.importe, true)))
            return false;
        rs.MoveNext();
    }
    rs.Close();
    return true;
}

bool GeneradorMayores::PasoCobranzas()
{
    // Sistema selects the sales side only when it equals "VENTAS" in any letter case; anything
    // else is treated as payments.
    const bool ventas = p_.Sistema.compare(QStringLiteral("VENTAS"), Qt::CaseInsensitive) == 0;
    Cartel(kGenerando, QStringLiteral("35% Completado"), kEspere);
    if (!Protegida(SentenciaCobranzas(core::gPuesto, ventas, *p_.IncluirProforma, LiteralDesde(),
                                      LiteralHasta(), *p_.FiltroCuenta)))
        return false;
    // Collections are claimed before the delays are measured, so that the delay step finds them
    // among the workstation's rows.
    if (!PasoFilasSinDueno()) return false;
    Cartel(kGenerando, QStringLiteral("70% Completado"), kEspere);
    bool detalle = false;
    // A missing value, a Null or a value that does not convert to a boolean all leave the delay
    // detail off.
    if (!EsNulo(p_.DetalleVencimientos) && !vb::TryCBool(p_.DetalleVencimientos, detalle)) detalle = false;
    if (detalle && !DemorasCobranzas()) return false;
    Cartel(kGenerando, QStringLiteral("100% Completado"), kEspere);
    return true;
}

// The workstation's rows are copied into memory and the recordset is closed before the loop,
// because each row then opens its own recordsets and writes back to AUX_MAYORES.
bool GeneradorMayores::DemorasCobranzas()
{
    struct Fila {
        qint64 id;
        QString tc, sucursal, numero, letra;
    };
    std::vector<Fila> filas;
    {
        ado::Recordset rs;
        const Trampa t = AbrirAtrapado(SentenciaFilasDelPuesto(core::gPuesto), rs);
        if (t == Trampa::Fin) return false;
        // Ignorado leaves the rows without delays and lets the report continue.
        if (t != Trampa::Hecho) return true;
        while (!rs.Eof()) {
            filas.push_back({rs.Value(QStringLiteral("ID")).toLongLong(),
                             platform::TextoCampo(rs.Value(QStringLiteral("TC"))),
                             platform::TextoCampo(rs.Value(QStringLiteral("Sucursal"))),
                             platform::TextoCampo(rs.Value(QStringLiteral("Numero"))),
                             platform::TextoCampo(rs.Value(QStringLiteral("Letra")))});
            rs.MoveNext();
        }
        rs.Close();
    }
    for (Fila& f : filas) {
        // DoEvents keeps the window responsive during a loop that may be long, and the banner
        // shows the voucher being measured.
        vb::DoEvents();
        Cartel(kGenerando, QStringLiteral("70% Completado"),
               f.tc + f.sucursal + f.numero + f.letra + QStringLiteral(" Por Favor Espere...."));
        QString dias;
        QString aplicaciones;
        const qint16 promedio =
            DetalleVencimientosCpte(f.tc, f.sucursal, f.numero, f.letra, dias, aplicaciones);
        // The column holds 255 characters; a receipt settling that many vouchers keeps the first.
        if (!Protegida(SentenciaGuardarDemora(f.id, promedio, dias.left(255)))) return false;
    }
    return true;
}

// DetalleAplicaciones is cleared here but DetalleDias is not, so a caller must pass an empty
// DetalleDias to get only this voucher's delays.
qint16 DetalleVencimientosCpte(QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                               QString& DetalleDias, QString& DetalleAplicaciones)
{
    DetalleAplicaciones.clear();
    qint16 cantidad = 0;
    double suma = 0;
    std::vector<QVariant> fechasRecibo;
    bool fechasLeidas = false;
    ado::Recordset aplicaciones;
    // Each application names an origin voucher and an account. That voucher is measured only when
    // it has at least one ledger row in that account; applications without such a row add nothing.
    if (Abrir(SentenciaAplicaciones(TC, Sucursal, Numero, Letra), aplicaciones)) {
        while (!aplicaciones.Eof()) {
            const QString tco = platform::TextoCampo(aplicaciones.Value(QStringLiteral("Tco_Origen")));
            const QString sucursal =
                platform::TextoCampo(aplicaciones.Value(QStringLiteral("Sucursal_Origen")));
            const QString numero = platform::TextoCampo(aplicaciones.Value(QStringLiteral("Numero_Origen")));
            const QString letra = platform::TextoCampo(aplicaciones.Value(QStringLiteral("Letra_Origen")));
            const QString cuenta = platform::TextoCampo(aplicaciones.Value(QStringLiteral("Cuenta")));
            ado::Recordset aplicado;
            if (Abrir(SentenciaAsientosAplicado(tco, sucursal, numero, letra, cuenta), aplicado) &&
                !aplicado.Eof()) {
                cantidad = Sumar16(cantidad, 1);
                // The settled voucher's due date is read from the first row found for it and is
                // used both as the start of the measure and in the text line.
                const QString vencimiento =
                    platform::TextoCampo(aplicado.Value(QStringLiteral("vencimiento")));
                double promedio = 0;
                double renglones = 0;
                // Every settled voucher is measured against the same receipt rows: read them once.
                if (!fechasLeidas) {
                    fechasRecibo = FechasComprobante(TC, Sucursal, Numero, Letra);
                    fechasLeidas = true;
                }
                // promedio is the average number of days from that due date to the receipt's own
                // rows.
                PromedioRenglones(vencimiento, fechasRecibo, promedio, renglones);
                suma += promedio;
                // The one-decimal value feeds both texts, while suma keeps the unrounded average.
                const QString redondeado = vb::CStr(QVariant(vb::Round(promedio, 1)));
                DetalleAplicaciones += tco + QLatin1Char(' ') + sucursal + numero + letra +
                                       QStringLiteral(" Imp: $") +
                                       platform::TextoCampo(aplicado.Value(QStringLiteral("CabImporte"))) +
                                       QStringLiteral(" Vto: ") + vencimiento + QStringLiteral(" dias: ") +
                                       redondeado + QStringLiteral("\r\n");
                // For example, delays of 10 and -5 give "10 | -5".
                DetalleDias =
                    DetalleDias.isEmpty() ? redondeado : DetalleDias + QStringLiteral(" | ") + redondeado;
            }
            // The recordset is closed only when it opened, which includes the case where it opened
            // with no rows.
            if (aplicado.State() == ado::adStateOpen) aplicado.Close();
            aplicaciones.MoveNext();
        }
        aplicaciones.Close();
    }
    // Both a count of 0 and delays that cancel out (for example, -5 and +5) answer 0.
    if (suma == 0 || cantidad == 0) return 0;
    // The average is rounded to whole days and clamped to 16 bits. For example, delays of 10 and 4
    // give 14 / 2 = 7.
    const double promedio = vb::Round(suma / cantidad, 0);
    return Sumar16(0, qint64(promedio));
}

qint16 VencimientoCpte(const QString& FechaVencimiento, const QString& TC, const QString& Sucursal,
                       const QString& Numero, const QString& Letra, double& PromedioDias,
                       double& CantidadRenglones)
{
    // The results come back only through PromedioDias and CantidadRenglones, using the same rules
    // as the delay measure above.
    PromedioRenglones(FechaVencimiento, FechasComprobante(TC, Sucursal, Numero, Letra), PromedioDias,
                      CantidadRenglones);
    return 0;
}

}  // namespace ledger
