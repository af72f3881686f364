#pragma once
// The account ledger builder: rebuilds this workstation's rows of the ledger work tables
// AUX_MAYORES and AUX_TMP for one report type per call; the report printed next (the balance
// letter) reads the rows whose USUARIO is the workstation key.

#include <QString>
#include <QVariant>

namespace ado {
class Recordset;
}

// The 18 parameters in the suite's order. In-out ones come back changed: FiltroCuenta (built from
// the range when empty), VendedorDesde/VendedorHasta (seller bounds as the steps used them),
// IncluirProforma (False when pro-forma invoices are not in use) and HuboError (set to True by a
// failed build, never set back to False).
void GeneraAuxiliarCtaCte(const QString& FechaDesde, const QString& FechaHasta, const QString& CuentaDesde,
                          const QString& CuentaHasta, QString& FiltroCuenta, qint16 Tipo, bool IncluirRemitos,
                          bool VerDetalle, bool VerImputacion, const QString& Sistema, bool MostrarProgreso,
                          QString& VendedorDesde, QString& VendedorHasta, bool& IncluirProforma,
                          bool& HuboError, qint16 PorVencimiento, const QVariant& DetalleVencimientos,
                          const QString& UnidadNegocio);

namespace ledger {

// The one call's working state and the steps that several report types share. A report type's
// own steps take a GeneradorMayores and return false once the procedure has ended (the failure
// exit ran, or the user ended it from an error box); the caller then runs nothing more.
class GeneradorMayores {
public:
    struct Parametros {
        QString FechaDesde, FechaHasta, CuentaDesde, CuentaHasta;
        QString* FiltroCuenta = nullptr;
        qint16 Tipo = 0;
        bool IncluirRemitos = false, VerDetalle = false, VerImputacion = false;
        QString Sistema;
        bool MostrarProgreso = false;
        QString* VendedorDesde = nullptr;
        QString* VendedorHasta = nullptr;
        bool* IncluirProforma = nullptr;
        bool* HuboError = nullptr;
        qint16 PorVencimiento = 0;
        QVariant DetalleVencimientos;
        QString UnidadNegocio;
    };

    explicit GeneradorMayores(Parametros p) : p_(std::move(p)) {}
    // The whole procedure: preparation, the report type's steps, banner closed.
    void Ejecutar();

    // ---- working values of the preparation ----
    bool compras() const { return compras_; }
    const QString& letraPropia() const { return letraPropia_; }
    const QString& letraContraria() const { return letraContraria_; }
    const QString& columnaPropia() const { return columnaPropia_; }
    const QString& columnaContraria() const { return columnaContraria_; }
    const QString& vistaRemitos() const { return vistaRemitos_; }
    const QString& vistaInsumos() const { return vistaInsumos_; }
    const QString& filtroMaestro() const { return filtroMaestro_; }
    bool noEsCuentaTitulo() const { return noEsTitulo_; }
    Parametros& parametros() { return p_; }

    // ---- shared steps ----
    bool PasoFilasComprobantes();  // type 5's voucher rows, ending with the current balance
    bool PasoSaldoActual();        // the current-balance step (ends with the unowned-rows step)
    bool PasoFilasSinDueno();      // claims the rows this call wrote without an owner
    bool PasoRemitos();            // pending delivery notes (KQInsertaRemitosSF)
    bool PasoCheques();            // cheques in portfolio into SALDO_ANTERIOR
    bool PasoDetalleArticulos();   // KQInsertaDetalleArticulos
    bool PasoDetalleCobranzas();   // KQInsertaDetalleCobranzas

    // ---- the report types' own steps ----
    bool PasoPendientes();     // types 1, 3, 17: pending vouchers and unapplied credits
    bool PasoAsientos();       // type 2: ledger entries
    bool PasoSaldosCuentas();  // types 4, 41, 42: account balances
    bool PasoLibroIva();       // type 6: VAT book
    bool PasoCobranzas();      // type 7: collections or payments, with their delays

    // A step about to insert rows without USUARIO calls this first: the unowned-rows step then
    // claims only rows above the identity this marks, and only when something was marked.
    bool MarcarFilasSinDueno();

    // Runs an action statement; when the connection's error collection then holds an error,
    // runs the failure exit and answers false.
    bool Protegida(const QString& sql);
    // Runs an action statement whose outcome the procedure does not consult.
    void SinConsultar(const QString& sql);
    // Banner lines, when the banner is shown.
    void Cartel(const QString& l1, const QString& l2, const QString& l3);
    // The SQL date literals of the range for the statements that read it whole: an empty start
    // is no lower bound, an empty end no upper one.
    QString LiteralDesde() const;
    QString LiteralHasta() const;

    // The three ways out of a statement under the error trap.
    enum class Trampa { Hecho, Ignorado, Fin };

private:
    bool Preparar();
    bool EjecutarTipo();
    // The call's statements run in one transaction, so a build costs one commit and readers
    // never see half a ledger. It is committed before any box is shown: a lock must not wait on
    // a person. The rows end as the statements left them either way.
    void AbrirTransaccion();
    void CerrarTransaccion();
    template <class Sentencia>
    Trampa Atrapar(Sentencia&& sentencia);
    Trampa AbrirAtrapado(const QString& sql, ado::Recordset& rs);
    void SalidaPorFalla();
    void CerrarCartel();
    bool RemitosSaldosCuentas();
    bool RemitosLibroIva();
    bool DemorasCobranzas();
    Parametros p_;
    bool compras_ = false;
    QString letraPropia_, letraContraria_, columnaPropia_, columnaContraria_, vistaRemitos_, vistaInsumos_;
    QString filtroMaestro_;
    bool noEsTitulo_ = true;
    bool cartelAbierto_ = false;
    bool transaccion_ = false;
    bool terminado_ = false;
    qint64 marcaSinDueno_ = -1;  // -1: this call wrote no rows without an owner
};

// The delay in days between the due dates of the vouchers a receipt or payment settled and its
// own ledger dates. DetalleDias comes back with the delay of each settled voucher rounded to one
// decimal ("10 | -5"), DetalleAplicaciones with one line per settled voucher; the result is the
// average delay (0 when there is none or the delays add up to 0). Never raises: a statement
// that fails is skipped.
qint16 DetalleVencimientosCpte(QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                               QString& DetalleDias, QString& DetalleAplicaciones);
// The average number of days from FechaVencimiento to the dates (due date, else date) of the
// voucher's ledger rows, and the number of those rows; both 0 when the days add up to 0.
// Always answers 0.
qint16 VencimientoCpte(const QString& FechaVencimiento, const QString& TC, const QString& Sucursal,
                       const QString& Numero, const QString& Letra, double& PromedioDias,
                       double& CantidadRenglones);

}  // namespace ledger
