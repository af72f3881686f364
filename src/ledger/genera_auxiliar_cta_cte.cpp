/*
 * Builds a workstation's current-account ledger in temporary tables. GeneraAuxiliarCtaCte packs
 * its arguments into Parametros, with pointers to the caller's in-out values, and runs
 * GeneradorMayores::Ejecutar. That opens one transaction, clears and refills this workstation's
 * rows in Preparar, runs the chain of steps that Tipo selects, then commits and closes the banner.
 * On a fault, Protegida hands over to SalidaPorFalla, which sets HuboError, commits, warns the
 * operator and deletes the workstation's rows. Atrapar instead loops a statement through the error
 * box's answers. Each step answers false to stop the chain.
 */
#include "ledger/genera_auxiliar_cta_cte.h"

#include <QDate>

#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/config_store.h"
#include "core/enlace_formularios.h"
#include "db/db_dll.h"
#include "ledger/ledger_procedures.h"
#include "ledger/sentencias_mayores.h"
#include "platform/ado/ado.h"
#include "platform/runtime/currency.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace ledger {
namespace {

// The routine name passed with every error raised or reported here.
const QString kRutina = QStringLiteral("GeneraAuxiliarCtaCte");

bool Iguales(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
bool EsNulo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// What VB raises converting a field's value to Currency.
vb::VbError ErrorConversion(const QVariant& valor)
{
    // A null value gives Invalid use of Null; any other value that failed to convert gives Type
    // mismatch.
    return vb::RuntimeError(EsNulo(valor) ? vb::kErrInvalidUseOfNull : vb::kErrTypeMismatch, kRutina);
}

bool ACurrency(const QVariant& valor, vb::Currency& destino)
{
    if (EsNulo(valor)) return false;
    // Texts go through CDbl's parsing and other types through QVariant's own conversion; either
    // way the double becomes a Currency through fromDouble.
    if (valor.typeId() == QMetaType::QString) {
        double d = 0;
        if (!vb::TryCDbl(valor, d)) return false;
        destino = vb::Currency::fromDouble(d);
        return true;
    }
    bool ok = false;
    const double d = valor.toDouble(&ok);
    if (!ok) return false;
    destino = vb::Currency::fromDouble(d);
    return true;
}

vb::Currency Absoluto(vb::Currency c)
{
    return c < vb::Currency() ? -c : c;
}

// An amount as text in the workstation's number format, as the literal builder reads it.
QString TextoImporte(vb::Currency c)
{
    // Only the dot is swapped for the locale's decimal point, so 1234.5 becomes 1234,5 where the
    // comma is the decimal point.
    return c.toPlainString().replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// The voucher row as the insert takes it; `saltar` for a row of another business unit.
vb::VbError LeerFilaComprobante(ado::Recordset& rs, const QString& unidadNegocio, FilaComprobante& fila,
                                bool& saltar)
{
    // LastError is cleared first so that the checks below see only the faults of this row's reads.
    rs.LastError = vb::VbError();
    saltar = false;
    // With no business unit given, every row is kept. Otherwise, rows of another unit are marked
    // to skip before any amount is read; the units are compared trimmed and ignoring case.
    if (!unidadNegocio.trimmed().isEmpty()) {
        const QString unidadFila =
            vb::CStr(platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("unegocio")))).trimmed();
        if (rs.LastError.isError()) return rs.LastError;
        if (!Iguales(unidadNegocio.trimmed(), unidadFila)) {
            saltar = true;
            return vb::VbError();
        }
    }
    const QVariant debeHaber = rs.Value(QStringLiteral("debe-haber"));
    const QVariant importeValor = rs.Value(QStringLiteral("Importe"));
    const QVariant saldoValor = rs.Value(QStringLiteral("Saldo"));
    // A read fault in any of the three fields returns before the amounts are converted.
    if (rs.LastError.isError()) return rs.LastError;
    vb::Currency importe;
    vb::Currency saldo;
    if (!ACurrency(importeValor, importe)) return ErrorConversion(importeValor);
    if (!ACurrency(saldoValor, saldo)) return ErrorConversion(saldoValor);
    const QString lado = EsNulo(debeHaber) ? QString() : vb::CStr(debeHaber);
    // The named side takes the whole amount and the other side the amount less the balance, both
    // made positive. A D row with Importe 100 and Saldo 30 gives debe 100 and haber 70; a row with
    // neither letter gets 70 on both sides.
    const vb::Currency debe = Absoluto(Iguales(lado, QStringLiteral("D")) ? importe : importe - saldo);
    const vb::Currency haber = Absoluto(Iguales(lado, QStringLiteral("H")) ? importe : importe - saldo);
    fila.cuenta = rs.Value(QStringLiteral("Cuenta"));
    fila.fecha = rs.Value(QStringLiteral("fecha"));
    fila.tc = rs.Value(QStringLiteral("TC"));
    fila.sucursal = rs.Value(QStringLiteral("Sucursal"));
    fila.numero = rs.Value(QStringLiteral("Numero"));
    fila.letra = rs.Value(QStringLiteral("Letra"));
    fila.debe = TextoImporte(debe);
    fila.haber = TextoImporte(haber);
    fila.saldoParcial = TextoImporte(saldo);
    fila.idVendedor = rs.Value(QStringLiteral("IdVendedor"));
    fila.vencimiento = rs.Value(QStringLiteral("vencimiento"));
    fila.detalle = rs.Value(QStringLiteral("Detalle"));
    fila.unegocio = rs.Value(QStringLiteral("UNegocio"));
    // Faults of the remaining reads are returned through LastError as well.
    return rs.LastError;
}

}  // namespace

void GeneradorMayores::AbrirTransaccion()
{
    ado::Connection& cnn = db::gDB->Cnn();
    // The answer of BeginTrans is kept so that CerrarTransaccion commits only a transaction that
    // was opened.
    transaccion_ = cnn.BeginTrans();
    // The write lock is taken before the first read: a transaction that has read cannot wait
    // for another workstation's build to end (the embedded engine answers "locked" at once
    // rather than risk both waiting), while one that asks to write first simply waits its turn.
    if (transaccion_) cnn.Execute(QStringLiteral("DELETE FROM AUX_TMP WHERE 1 = 0"), nullptr, -1);
}

void GeneradorMayores::CerrarTransaccion()
{
    // Called from the error paths and again at the end of Ejecutar; only the first call after
    // AbrirTransaccion commits.
    if (!transaccion_) return;
    transaccion_ = false;
    db::gDB->Cnn().CommitTrans();
}

// The error trap: an error of the statement goes to the error box; Retry runs the statement
// again, Ignore goes on with the next one, any other answer ends the procedure.
template <class Sentencia>
GeneradorMayores::Trampa GeneradorMayores::Atrapar(Sentencia&& sentencia)
{
    for (;;) {
        const vb::VbError error = sentencia();
        if (!error.isError()) return Trampa::Hecho;
        // The transaction is committed before the box is shown, so a statement run again on Retry
        // runs outside any transaction.
        CerrarTransaccion();
        const int respuesta = db::gDB->TratamientoErrores(error, std::nullopt, kRutina);
        if (respuesta == vb::vbRetry) continue;
        if (respuesta == vb::vbIgnore) return Trampa::Ignorado;
        // Any answer other than Retry or Ignore ends the procedure, and the caller returns false.
        return Trampa::Fin;
    }
}

// Opens a query under the trap; a recordset left closed by the database object counts as the
// error VB raises on its first use.
GeneradorMayores::Trampa GeneradorMayores::AbrirAtrapado(const QString& sql, ado::Recordset& rs)
{
    return Atrapar([&] {
        QString sentencia = sql;
        db::gDB->AbrirRecordset(sentencia, rs);
        return rs.State() == ado::adStateOpen ? vb::VbError() : ado::RecordsetError(ado::kErrObjectClosed);
    });
}

void GeneradorMayores::Cartel(const QString& l1, const QString& l2, const QString& l3)
{
    // Only the banner text is gated here; PasoRemitos and the other detail steps call
    // cartelMostrar directly, so they show theirs whether or not progress was asked for.
    if (p_.MostrarProgreso) core::CurrentEnlaceFormularios().cartelMostrar(l1, l2, l3);
}

void GeneradorMayores::CerrarCartel()
{
    // Closes only a banner that Preparar opened, and only once.
    if (!cartelAbierto_) return;
    cartelAbierto_ = false;
    core::CurrentEnlaceFormularios().cartelCerrar();
}

bool GeneradorMayores::Protegida(const QString& sql)
{
    db::gDB->EjecutaConsultaSQL(sql);
    // Success is judged by the connection's error collection after the statement, not by a return
    // value.
    if (db::gDB->Cnn().Errors.Count() == 0) return true;
    SalidaPorFalla();
    return false;
}

void GeneradorMayores::SinConsultar(const QString& sql)
{
    db::gDB->EjecutaConsultaSQL(sql);
}

void GeneradorMayores::SalidaPorFalla()
{
    terminado_ = true;
    *p_.HuboError = true;
    const ado::Errors& errores = db::gDB->Cnn().Errors;
    // Only the first error's description goes in the box.
    const QString descripcion = errores.Count() > 0 ? errores[0].Description : QString();
    CerrarTransaccion();
    const QString salto = QStringLiteral("\r\n");
    platform::MsgBox(QStringLiteral("Se ha detectado un error durante la generacion del reporte...") + salto +
                         descripcion + salto + salto + QStringLiteral("Por favor, vuelva a intentarlo"),
                     vb::vbCritical + vb::vbOKOnly, QStringLiteral("Aviso al operador"));
    // Straight on the connection: an error here is raised, and the error trap takes it.
    for (const QString& sql : {SentenciaBorrarMayores(core::gPuesto), SentenciaBorrarTmp(core::gPuesto)}) {
        const Trampa t = Atrapar([&] {
            ado::Connection& cnn = db::gDB->Cnn();
            return cnn.Execute(sql, nullptr, -1) ? vb::VbError() : ado::ExecuteError(cnn);
        });
        // Success and Ignore both go on to the next delete; only an ending answer stops the
        // cleanup.
        if (t == Trampa::Fin) return;
    }
}

bool GeneradorMayores::Preparar()
{
    // When proforma invoices are not in use, the caller's flag is forced off.
    if (!core::gUsaFacturaProforma) *p_.IncluirProforma = false;

    // For Compras the own letter is H and the own column is the credit column. Any other system
    // takes D and the debit column.
    compras_ = Iguales(p_.Sistema, QStringLiteral("Compras"));
    letraPropia_ = compras_ ? QStringLiteral("H") : QStringLiteral("D");
    letraContraria_ = compras_ ? QStringLiteral("D") : QStringLiteral("H");
    columnaPropia_ = compras_ ? QStringLiteral("[IMPORTE-HABER]") : QStringLiteral("[IMPORTE-DEBE]");
    columnaContraria_ = compras_ ? QStringLiteral("[IMPORTE-DEBE]") : QStringLiteral("[IMPORTE-HABER]");
    vistaRemitos_ = compras_ ? QStringLiteral("C_RemitosPendientes") : QStringLiteral("V_REMITOSPENDIENTES2");
    vistaInsumos_ = QStringLiteral("V_MV_CpteInsumos");

    QString& vendedorDesde = *p_.VendedorDesde;
    QString& vendedorHasta = *p_.VendedorHasta;
    // Applies only when some salesperson bound was given. A missing upper bound becomes four
    // U+00FF characters and a missing lower bound four blanks. Both are then adjusted to four
    // characters and written back to the caller.
    if (!QString(vendedorDesde + vendedorHasta).trimmed().isEmpty()) {
        if (vendedorHasta.trimmed().isEmpty()) vendedorHasta = QString(4, QChar(0xFF));
        if (vendedorDesde.trimmed().isEmpty()) vendedorDesde = QString(4, QLatin1Char(' '));
        vendedorHasta = platform::gUtilidades->AjustarCodigo(vendedorHasta, 4);
        vendedorDesde = platform::gUtilidades->AjustarCodigo(vendedorDesde, 4);
    }

    // Stays true unless the first account equals, trimmed and ignoring case, the configured title
    // account for customers or for suppliers.
    noEsTitulo_ = true;
    QString auxiliar;
    const QString cuenta = p_.CuentaDesde.trimmed();
    if (Iguales(cuenta,
                core::Cfg(QStringLiteral("TituloClientes"), auxiliar, QLatin1String(core::kGrupoDatos))
                    .trimmed()) ||
        Iguales(cuenta,
                core::Cfg(QStringLiteral("TituloProveedores"), auxiliar, QLatin1String(core::kGrupoDatos))
                    .trimmed()))
        noEsTitulo_ = false;

    QString& filtro = *p_.FiltroCuenta;
    // An empty filter is built from the account range and written back to the caller; the master
    // filter gets the same range on MA_CUENTAS.Codigo. A filter given by the caller serves both.
    if (filtro.isEmpty()) {
        filtro = FiltroRangoCuentas(p_.CuentaDesde, p_.CuentaHasta, QStringLiteral("Cuenta"));
        filtroMaestro_ =
            FiltroRangoCuentas(p_.CuentaDesde, p_.CuentaHasta, QStringLiteral("MA_CUENTAS.Codigo"));
    } else {
        filtroMaestro_ = filtro;
    }

    // This workstation's earlier rows are deleted before the temporary table is refilled; a fault
    // in any of the three statements ends the build through SalidaPorFalla.
    if (!Protegida(SentenciaBorrarMayores(core::gPuesto))) return false;
    if (!Protegida(SentenciaBorrarTmp(core::gPuesto))) return false;
    if (!Protegida(SentenciaInsertarTmp(core::gPuesto, filtro))) return false;

    // The banner opens last, so a failed preparation leaves nothing for CerrarCartel to close.
    if (p_.MostrarProgreso) {
        core::CurrentEnlaceFormularios().cartelInicio(QStringLiteral("Generando Reporte de Saldos"), 0);
        cartelAbierto_ = true;
    }
    return true;
}

bool GeneradorMayores::EjecutarTipo()
{
    // Each case is a fixed chain in which the first step answering false ends it; an unknown type
    // does nothing. Type 2 starts with PasoAsientos, and types 1, 3 and 17 start with
    // PasoPendientes.
    switch (p_.Tipo) {
        case 5:
            if (!PasoFilasComprobantes()) return false;
            if (p_.IncluirRemitos && !PasoRemitos()) return false;
            if (!PasoCheques()) return false;
            if (p_.VerDetalle && !PasoDetalleArticulos()) return false;
            if (p_.VerImputacion && !PasoDetalleCobranzas()) return false;
            return true;
        case 1:
        case 3:
        case 17:
        case 2:
            if (!(p_.Tipo == 2 ? PasoAsientos() : PasoPendientes())) return false;
            if (p_.IncluirRemitos && !PasoRemitos()) return false;
            if (p_.VerDetalle && !PasoDetalleArticulos()) return false;
            if (p_.VerImputacion && !PasoDetalleCobranzas()) return false;
            return true;
        case 4:
        case 41:
        case 42:
            return PasoSaldosCuentas();
        case 6:
            return PasoLibroIva();
        case 7:
            if (!PasoCobranzas()) return false;
            if (p_.VerImputacion && !PasoDetalleCobranzas()) return false;
            return true;
        default:
            return true;
    }
}

void GeneradorMayores::Ejecutar()
{
    RegistrarProcedimientosMayores();
    AbrirTransaccion();
    // Whatever the outcome of the steps, the transaction is committed and the banner closed
    // afterwards.
    if (Preparar()) EjecutarTipo();
    CerrarTransaccion();
    CerrarCartel();
}

bool GeneradorMayores::PasoFilasComprobantes()
{
    QString& vendedorDesde = *p_.VendedorDesde;
    QString& vendedorHasta = *p_.VendedorHasta;
    // Empty bounds become ZZZZ and four blanks and are written back to the caller; a bound of
    // blanks only is kept as it is.
    if (vendedorHasta.isEmpty()) vendedorHasta = QStringLiteral("ZZZZ");
    if (vendedorDesde.isEmpty()) vendedorDesde = QStringLiteral("    ");

    ado::Recordset rs;
    const Trampa abierto = AbrirAtrapado(SentenciaAnalitico(p_.CuentaDesde, p_.CuentaHasta, p_.FechaDesde,
                                                            p_.FechaHasta, vendedorDesde, vendedorHasta),
                                         rs);
    if (abierto == Trampa::Fin) return false;
    // An ignored open or an empty result skips the rows but still goes on to the balances.
    if (abierto == Trampa::Hecho && !rs.Bof()) {
        rs.MoveFirst();
        while (!rs.Eof()) {
            FilaComprobante fila;
            bool saltar = false;
            const Trampa leida =
                Atrapar([&] { return LeerFilaComprobante(rs, p_.UnidadNegocio, fila, saltar); });
            if (leida == Trampa::Fin) return false;
            // A voucher that cannot be written fails the build: a letter without it would be wrong.
            if (leida == Trampa::Hecho && !saltar &&
                !Protegida(SentenciaInsertarComprobante(fila, core::gPuesto)))
                return false;
            rs.MoveNext();
        }
    }
    rs.Close();
    return PasoSaldoActual();
}

bool GeneradorMayores::PasoSaldoActual()
{
    Cartel(QStringLiteral("Generando Reporte"), QStringLiteral("95% Completado"),
           QStringLiteral("Por Favor Espere...."));
    const QString& unidad = p_.UnidadNegocio;
    // An empty end date leaves the sums open at the end rather than comparing with NULL, which
    // would give every account a balance of 0.
    const QString fechaLiteral = p_.FechaHasta.trimmed().isEmpty()
                                     ? platform::gUtilidades->FechaSQL(QStringLiteral("31/12/9999"))
                                     : platform::gUtilidades->FechaSQL(p_.FechaHasta);
    // The cut date is kept only if the probe finds rows; an empty result clears it, while an
    // ignored probe keeps it.
    QString corte = p_.FechaHasta;
    if (!corte.trimmed().isEmpty()) {
        ado::Recordset rs;
        const Trampa t = AbrirAtrapado(SentenciaSondeoCorte(fechaLiteral, unidad), rs);
        if (t == Trampa::Fin) return false;
        if (t == Trampa::Hecho && rs.Bof()) corte.clear();
    }
    const QString vendedorDesde = p_.VendedorDesde ? *p_.VendedorDesde : QString();
    const QString vendedorHasta = p_.VendedorHasta ? *p_.VendedorHasta : QString();
    // The detailed path runs when a cut date survived, the first account is not a title account,
    // or any salesperson bound is set. For example, an empty end date, the customers' title
    // account and no salespeople take the summary path.
    const bool detallado = !corte.trimmed().isEmpty() || noEsTitulo_ ||
                           !QString(vendedorDesde.trimmed() + vendedorHasta.trimmed()).isEmpty();
    if (detallado) {
        Cartel(QStringLiteral("Generando Reporte"), QStringLiteral("96% Completado"),
               QStringLiteral("Por Favor Espere...."));
        if (!Protegida(SentenciaFilasCero(core::gPuesto, filtroMaestro_))) return false;
        // True only when both bounds are the same non-empty code, ignoring case. After
        // PasoFilasComprobantes has set them to four blanks and ZZZZ, it is false.
        const bool coincideVendedor = !vendedorDesde.isEmpty() && Iguales(vendedorDesde, vendedorHasta);
        if (!Protegida(SentenciaSumaDebe(core::gPuesto, fechaLiteral, unidad, coincideVendedor)))
            return false;
        if (!Protegida(SentenciaSumaHaber(core::gPuesto, fechaLiteral, unidad, coincideVendedor)))
            return false;
    } else {
        if (!Protegida(SentenciaResumenInsertar(core::gPuesto, *p_.FiltroCuenta))) return false;
        Cartel(QStringLiteral("Generando Reporte"), QStringLiteral("97% Completado"),
               QStringLiteral("Por Favor Espere...."));
        if (!Protegida(SentenciaResumenActualizar(core::gPuesto, unidad))) return false;
    }
    if (p_.Tipo == 42)
        Cartel(QStringLiteral("Generando Reporte"), QStringLiteral("97% Completado"),
               QStringLiteral("Por Favor Espere...."));
    return PasoFilasSinDueno();
}

bool GeneradorMayores::MarcarFilasSinDueno()
{
    // A mark of 0 or more has already been taken, so the highest ID is read at most once.
    if (marcaSinDueno_ >= 0) return true;
    ado::Recordset rs;
    const Trampa t = AbrirAtrapado(QStringLiteral("SELECT ISNULL(MAX(ID),0) AS ULTIMO FROM AUX_MAYORES"), rs);
    if (t == Trampa::Fin) return false;
    // An ignored query or an empty result sets the mark to 0.
    marcaSinDueno_ = (t == Trampa::Hecho && !rs.Eof()) ? rs.Value(QStringLiteral("ULTIMO")).toLongLong() : 0;
    return true;
}

bool GeneradorMayores::PasoFilasSinDueno()
{
    // Only rows this call wrote without an owner are claimed; other workstations' are theirs.
    if (marcaSinDueno_ < 0) return true;
    // The mark read by MarcarFilasSinDueno bounds the rows the statement touches; with no mark
    // taken, the step does nothing.
    return Protegida(SentenciaFilasSinDueno(core::gPuesto, marcaSinDueno_));
}

bool GeneradorMayores::PasoRemitos()
{
    // Shown whether or not progress was asked for.
    core::CurrentEnlaceFormularios().cartelMostrar(QStringLiteral("Agregando remitos Pendientes de Facturar"),
                                                   QStringLiteral("..."),
                                                   QStringLiteral("Por Favor sea Paciente"));
    // Runs through SinConsultar, so a fault here neither stops the build nor reaches
    // SalidaPorFalla; the step always answers true.
    SinConsultar(SentenciaRemitos(p_.FechaDesde, p_.FechaHasta, core::gPuesto, compras_));
    return true;
}

bool GeneradorMayores::PasoCheques()
{
    // Today's date at midnight, as the database's date literal.
    const QString hoy = platform::gUtilidades->FechaSQL(QDateTime(QDate::currentDate(), QTime(0, 0)));
    if (!compras_)
        Cartel(QStringLiteral("Generando Reporte"), QStringLiteral("89% Completado"),
               QStringLiteral("Por Favor Espere...."));
    // Unlike the detail steps, a fault here ends the build through SalidaPorFalla.
    return Protegida(SentenciaCheques(core::gPuesto, hoy, p_.UnidadNegocio, compras_));
}

bool GeneradorMayores::PasoDetalleArticulos()
{
    core::CurrentEnlaceFormularios().cartelMostrar(QStringLiteral("Agregando Detalle de Articulos"),
                                                   QStringLiteral("..."),
                                                   QStringLiteral("Por Favor sea Paciente"));
    // Like PasoRemitos, this runs unchecked and always answers true.
    SinConsultar(SentenciaDetalleArticulos(core::gPuesto, compras_));
    return true;
}

bool GeneradorMayores::PasoDetalleCobranzas()
{
    core::CurrentEnlaceFormularios().cartelMostrar(QStringLiteral("Agregando Detalle Cobranzas"),
                                                   QStringLiteral("..."),
                                                   QStringLiteral("Por Favor sea Paciente"));
    SinConsultar(SentenciaDetalleCobranzas(core::gPuesto));
    return true;
}

}  // namespace ledger

// Packs the arguments into Parametros. Strings and flags passed by reference go in as pointers, so
// FiltroCuenta, the salesperson bounds, IncluirProforma and HuboError are written back to the
// caller.
void GeneraAuxiliarCtaCte(const QString& FechaDesde, const QString& FechaHasta, const QString& CuentaDesde,
                          const QString& CuentaHasta, QString& FiltroCuenta, qint16 Tipo, bool IncluirRemitos,
                          bool VerDetalle, bool VerImputacion, const QString& Sistema, bool MostrarProgreso,
                          QString& VendedorDesde, QString& VendedorHasta, bool& IncluirProforma,
                          bool& HuboError, qint16 PorVencimiento, const QVariant& DetalleVencimientos,
                          const QString& UnidadNegocio)
{
    ledger::GeneradorMayores::Parametros p;
    p.FechaDesde = FechaDesde;
    p.FechaHasta = FechaHasta;
    p.CuentaDesde = CuentaDesde;
    p.CuentaHasta = CuentaHasta;
    p.FiltroCuenta = &FiltroCuenta;
    p.Tipo = Tipo;
    p.IncluirRemitos = IncluirRemitos;
    p.VerDetalle = VerDetalle;
    p.VerImputacion = VerImputacion;
    p.Sistema = Sistema;
    p.MostrarProgreso = MostrarProgreso;
    p.VendedorDesde = &VendedorDesde;
    p.VendedorHasta = &VendedorHasta;
    p.IncluirProforma = &IncluirProforma;
    p.HuboError = &HuboError;
    p.PorVencimiento = PorVencimiento;
    p.DetalleVencimientos = DetalleVencimientos;
    p.UnidadNegocio = UnidadNegocio;
    // A new generator for each call, so its flags and marks start afresh every time.
    ledger::GeneradorMayores(std::move(p)).Ejecutar();
}
