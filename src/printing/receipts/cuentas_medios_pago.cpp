/*
 * Classifies accounts of table ma_cuentas for receipts by their payment-means code (MedioDePago):
 * cash, cheque, card, bank, DC and DB checks, plus four retention filters. Lookups go through
 * db::gDB, fill an ado::Recordset and close it with CierraRecordset on each path that looked one
 * up. ChequeoBancario and ChequeoPorMedio hold the two shared lookup orders. CuentaIVADF reads the
 * retention and discount accounts from the first row of TA_CUENTASIVA, with the DATOS
 * configuration as the fallback for the discount.
 */
#include "printing/receipts/cuentas_medios_pago.h"

#include "core/config_store.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/ado/ado_errors.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace printing {

namespace {

bool Iguales(const QString& a, const QString& b)
{
    // Means codes match in any case: "ch" equals "CH".
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString CampoRecortado(ado::Recordset& rs, const QString& nombre)
{
    // Trimmed text of a field, so a padded code such as "CH  " still compares equal.
    return vb::Trim(platform::TextoCampo(rs.Value(nombre)));
}

bool BuscarCuenta(const QString& columna, const QString& codigo, ado::Recordset& rs)
{
    // The code is trimmed before the lookup; rs then holds the found row for the caller to read
    // and close.
    return db::gDB->ExisteEnTabla(QStringLiteral("ma_cuentas"), vb::Trim(codigo), columna, &rs, 8, QString(),
                                  true);
}

// Which code the bank-like checks look the account up by. False when neither may be used.
enum class Busqueda { Ninguna, PorOpcional, PorCodigo };

Busqueda ElegirBusquedaBancaria(const QString& codigoOpcional, const QString& codigo, bool codigoVacioBusca)
{
    // A code of blanks counts as given: the test is on the text as passed.
    if (!codigoOpcional.isEmpty()) return Busqueda::PorOpcional;
    // Ninguna only when no alternative code is given, the main code is blank after trimming, and
    // codigoVacioBusca is false. So ("", "  ", false) gives Ninguna, while ("", "  ", true) looks
    // up an empty code.
    if (!codigoVacioBusca && vb::Trim(codigo).isEmpty()) return Busqueda::Ninguna;
    return Busqueda::PorCodigo;
}

// The common shape of EsCuentaBanco, EsCuentaDC and EsCuentaDB: the test sees the found row and
// whether it was found by the alternative code.
template <class Prueba>
bool ChequeoBancario(const QString& codigoOpcional, QString& codigo, QString& descripcion,
                     bool codigoVacioBusca, Prueba prueba)
{
    const Busqueda busqueda = ElegirBusquedaBancaria(codigoOpcional, codigo, codigoVacioBusca);
    if (busqueda == Busqueda::Ninguna) return false;
    ado::Recordset rs;
    const bool porOpcional = busqueda == Busqueda::PorOpcional;
    const bool hallada = porOpcional ? BuscarCuenta(QStringLiteral("CodigoOpcional"), codigoOpcional, rs)
                                     : BuscarCuenta(QStringLiteral("Codigo"), codigo, rs);
    // Not found: codigo and descripcion are left as they came.
    if (!hallada) {
        db::gDB->CierraRecordset(rs);
        return false;
    }
    // The test runs first. Then descripcion and codigo are overwritten from the row even when the
    // test fails, so a lookup by the alternative code hands the stored main code back to the
    // caller.
    const bool resultado = prueba(rs, porOpcional);
    descripcion = CampoRecortado(rs, QStringLiteral("Descripcion"));
    codigo = CampoRecortado(rs, QStringLiteral("Codigo"));
    db::gDB->CierraRecordset(rs);
    return resultado;
}

// EsCuentaCheque and EsCuentaTarjeta: by the main code when given, else by the alternative one.
bool ChequeoPorMedio(const QString& codigoOpcional, QString& descripcion, const QString& codigo,
                     const QString& medio)
{
    ado::Recordset rs;
    bool hallada = false;
    // Here the main code counts as given whenever it is not empty, even if only blanks, while the
    // alternative code must hold more than blanks. Descripcion is left untouched when nothing is
    // found.
    if (!codigo.isEmpty())
        hallada = BuscarCuenta(QStringLiteral("Codigo"), codigo, rs);
    else if (!vb::Trim(codigoOpcional).isEmpty())
        hallada = BuscarCuenta(QStringLiteral("CodigoOpcional"), codigoOpcional, rs);
    else
        return false;
    bool resultado = false;
    if (hallada) {
        resultado = Iguales(CampoRecortado(rs, QStringLiteral("MedioDePago")), medio);
        descripcion = CampoRecortado(rs, QStringLiteral("Descripcion"));
    }
    db::gDB->CierraRecordset(rs);
    return resultado;
}

QString ConfiguracionDatos(const QString& clave)
{
    QString auxiliar;
    // The DATOS configuration value for the key; the auxiliary out argument is discarded.
    return core::Cfg(clave, auxiliar, QStringLiteral("DATOS"));
}

// The first non-empty of the columns, trimmed.
QString PrimeraCuenta(ado::Recordset& rs, const QString& columna, const QString& respaldo)
{
    const QString valor = CampoRecortado(rs, columna);
    // The second column is read only when the first is empty after trimming.
    return valor.isEmpty() ? CampoRecortado(rs, respaldo) : valor;
}

QString FiltroRetencion(const QString& cuenta, const char* medio)
{
    // An empty account skips the query and yields empty.
    if (cuenta.isEmpty()) return QString();
    // The account goes through SQLValue; the means comes only from the fixed codes the IMP_Recibos
    // functions pass.
    const QString sql = QStringLiteral("select * from ma_cuentas where codigo = ") +
                        db::DB_Dll::SQLValue(cuenta) + QStringLiteral(" and MedioDePago = '") +
                        QLatin1String(medio) + QStringLiteral("'");
    ado::Recordset rs;
    db::gDB->AbrirRecordset(sql, rs);
    // A recordset that failed to open counts as not found, so the caller gets empty, as for an
    // account of another means.
    const bool hallada = rs.State() == ado::adStateOpen && !rs.Eof();
    db::gDB->CierraRecordset(rs);
    return hallada ? cuenta : QString();
}

}  // namespace

void CuentaIVADF(QString& RetIVA, QString& RetIB, QString& RetGanancias, QString& Descuento, bool EsCobranza)
{
    const QString rutina = QStringLiteral("CuentaIVADF");
    ado::Recordset rs;
    for (;;) {
        // Retried while TratamientoErrores answers 4; any other answer returns with all four
        // outputs unchanged.
        db::gDB->AbrirRecordset(QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  "), rs);
        if (rs.State() == ado::adStateOpen) break;
        // The table could not be read (the database object has shown why): reading it would
        // raise "closed object", which this routine reports as the suite does.
        const vb::VbError cerrado = ado::RecordsetError(ado::kErrObjectClosed);
        if (db::gDB->TratamientoErrores(cerrado, std::nullopt, rutina) != 4) return;
    }
    // An empty table clears the three retention accounts and takes the discount from the
    // CuentaDesCuentosObtenidos key, whatever EsCobranza is.
    if (rs.Eof()) {
        RetIVA.clear();
        RetGanancias.clear();
        RetIB.clear();
        Descuento = ConfiguracionDatos(QStringLiteral("CuentaDesCuentosObtenidos"));
        db::gDB->CierraRecordset(rs);
        return;
    }
    // Only the first row is read. A collection reads CB_RETIVA and the other CB_ columns, a
    // payment the PG_ ones; an empty column falls back to the shared CFI_ one, for example RetIVA
    // to CFI_RETPERC.
    const QString prefijo = EsCobranza ? QStringLiteral("CB_") : QStringLiteral("PG_");
    RetIVA = PrimeraCuenta(rs, prefijo + QStringLiteral("RETIVA"), QStringLiteral("CFI_RETPERC"));
    RetGanancias = PrimeraCuenta(rs, prefijo + QStringLiteral("RETGAN"), QStringLiteral("CFI_RETIGAN"));
    RetIB = PrimeraCuenta(rs, prefijo + QStringLiteral("RETIB"), QStringLiteral("CFI_RETIBTOS"));
    Descuento = CampoRecortado(rs, prefijo + QStringLiteral("DESCUENTO"));
    db::gDB->CierraRecordset(rs);
    // An empty discount column takes CuentaDesCuentosOtorgados for collections and
    // CuentaDesCuentosObtenidos for payments.
    if (Descuento.isEmpty())
        Descuento = ConfiguracionDatos(EsCobranza ? QStringLiteral("CuentaDesCuentosOtorgados")
                                                  : QStringLiteral("CuentaDesCuentosObtenidos"));
}

bool EsCuentaEfectivo(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo)
{
    Descripcion.clear();
    // Held by unique_ptr because core::ExisteCuenta receives the owning pointer itself, so the
    // recordset may be gone afterwards; that is why the close is guarded.
    std::unique_ptr<ado::Recordset> rs = std::make_unique<ado::Recordset>();
    bool hallada = false;
    if (!Codigo.isEmpty()) {
        hallada = BuscarCuenta(QStringLiteral("Codigo"), Codigo, *rs);
    } else if (!vb::Trim(CodigoOpcional).isEmpty()) {
        // By the alternative code first, then by the main one.
        QString codigo = CodigoOpcional;
        bool porOpcional = true;
        hallada = core::ExisteCuenta(codigo, &rs, true, porOpcional);
    } else {
        return false;
    }
    bool resultado = false;
    if (hallada) {
        const QString medio = CampoRecortado(*rs, QStringLiteral("MedioDePago"));
        // Cash and the four retention means, the codes FiltroRetencion is given, all count; a
        // stored "rg" gives true.
        for (const char* m : {"EF", "RI", "RG", "RB", "RO"})
            if (Iguales(medio, QLatin1String(m))) resultado = true;
        Descripcion = CampoRecortado(*rs, QStringLiteral("Descripcion"));
    }
    if (rs) db::gDB->CierraRecordset(*rs);
    return resultado;
}

bool EsCuentaCheque(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo)
{
    // Cheque accounts have means CH; card accounts below have TJ.
    return ChequeoPorMedio(CodigoOpcional, Descripcion, Codigo, QStringLiteral("CH"));
}

bool EsCuentaTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo)
{
    return ChequeoPorMedio(CodigoOpcional, Descripcion, Codigo, QStringLiteral("TJ"));
}

bool EsCuentaBanco(const QString& CodigoOpcional, QString& Codigo, const QString& Ignorado,
                   QString& Descripcion)
{
    Q_UNUSED(Ignorado);
    // Ignorado plays no part. A bank account needs view type BC and means CH; a blank main code
    // with no alternative one returns false without a query.
    return ChequeoBancario(CodigoOpcional, Codigo, Descripcion, false, [](ado::Recordset& rs, bool) {
        return Iguales(CampoRecortado(rs, QStringLiteral("TipoVista")), QStringLiteral("BC")) &&
               Iguales(CampoRecortado(rs, QStringLiteral("MedioDePago")), QStringLiteral("CH"));
    });
}

// After a lookup by the alternative code the stored payment-means code is compared as stored.
bool EsCuentaDC(const QString& CodigoOpcional, QString& Codigo, const QString& Ignorado, QString& Descripcion)
{
    Q_UNUSED(Ignorado);
    // The one bank-like check that passes true, so a blank main code with no alternative one is
    // still looked up, as an empty code.
    return ChequeoBancario(
        CodigoOpcional, Codigo, Descripcion, true, [](ado::Recordset& rs, bool porOpcional) {
            const QString medio = porOpcional ? platform::TextoCampo(rs.Value(QStringLiteral("MedioDePago")))
                                              : CampoRecortado(rs, QStringLiteral("MedioDePago"));
            return Iguales(medio, QStringLiteral("DC"));
        });
}

bool EsCuentaDB(const QString& CodigoOpcional, QString& Codigo, const QString& Ignorado, QString& Descripcion)
{
    Q_UNUSED(Ignorado);
    // As EsCuentaDC, except that a blank main code without an alternative one returns false
    // without a query.
    return ChequeoBancario(
        CodigoOpcional, Codigo, Descripcion, false, [](ado::Recordset& rs, bool porOpcional) {
            const QString medio = porOpcional ? platform::TextoCampo(rs.Value(QStringLiteral("MedioDePago")))
                                              : CampoRecortado(rs, QStringLiteral("MedioDePago"));
            return Iguales(medio, QStringLiteral("DB"));
        });
}

namespace IMP_Recibos {

// Each filter returns the account itself when a row with that code has the named means, and empty
// otherwise: an RI account given to CuentaRetencionGanancias yields empty.
QString CuentaRetencionIVA(const QString& Cuenta)
{
    return FiltroRetencion(Cuenta, "RI");
}
QString CuentaRetencionGanancias(const QString& Cuenta)
{
    return FiltroRetencion(Cuenta, "RG");
}
QString CuentaRetencionIIBB(const QString& Cuenta)
{
    return FiltroRetencion(Cuenta, "RB");
}
QString CuentaRetencionOtra(const QString& Cuenta)
{
    return FiltroRetencion(Cuenta, "RO");
}

}  // namespace IMP_Recibos

}  // namespace printing
