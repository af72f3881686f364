#pragma once
// The suite's print component: ImpresionReportes prints a report file to the screen, a printer
// or a file with a selection formula and named formulas; DialogoArchivos is the open-file
// dialog; DialogoImpresora the printer dialog of the voucher report form. These are the members
// the system calls; the report renderer, file dialog and printer dialog implement them.

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/runtime/shared_instance.h"
#include "platform/runtime/vb_error.h"

namespace platform {

class ImpresionReportes {
public:
    // Destination codes of Destino.
    static constexpr int DestinoPantalla = 0;
    static constexpr int DestinoImpresora = 1;
    static constexpr int DestinoArchivo = 2;
    static constexpr int DestinoCorreo = 3;

    virtual ~ImpresionReportes() = default;

    int Destino = DestinoPantalla;
    QString pPathSistema;  // the program folder ending in a separator; set at start-up
    // Yes/no settings: the accounting-entry print sets Confirmar, the voucher report form reads
    // it; the letter run sets the two Sin... settings at its start; the unattended letter run
    // sets ModoImpresion to 2 before each print.
    bool Confirmar = false;
    bool SinDialogoImpresora = false;
    bool SinVistaPreviaExterna = false;
    int ModoImpresion = 0;
    // The printer chosen by the voucher printing.
    QString NombreImpresora;
    QString DriverImpresora;
    QString PuertoImpresora;
    // Why the last ImprimirReporte failed (Number 0 after a print that went out): the caller's
    // error trap sees a report that cannot be read, a formula that cannot be parsed or a file
    // that cannot be written.
    vb::VbError UltimoError;
    // UltimoError's number for a print that SoloConFilas kept from printing: its selection
    // picked no row.
    static constexpr int ErrorSinFilas = 3021;
    // True: a print whose selection picks no row prints nothing and fails (ErrorSinFilas), as a
    // voucher that is not there must not print as an empty form. False (the default): the
    // report prints without rows (a list of no vouchers, "Comprobantes: 0").
    bool SoloConFilas = false;

    // The formula list the voucher printing hands over (AsignarFormulas): every later print
    // carries it, before its own formulas, until the list is replaced.
    QStringList Formulas;

    // Prints the report. formulas holds assignments such as "Encabezado = 'x'" and sort fields
    // such as "+{AUX_MV_CPTE.ID}" (ascending; "-" descending), which come before the report's own
    // order; the connection text is the program's ODBC text; formula texts and subreport names
    // not needed stay empty. Only the subreports named here print. Prints to the same file
    // between two closing calls (CompletarImpresion) add their pages to it: a voucher printed to
    // a file in three copies is one file of three copies. True when the print went out; the
    // screen destination with no window to show it (an unattended run) prints nothing and fails.
    virtual bool ImprimirReporte(const QString& reporte, const QStringList& formulas,
                                 const QString& formulaSeleccion, const QString& conexion,
                                 const QString& formula1 = QString(), const QString& formula2 = QString(),
                                 const QString& formula3 = QString(), const QString& formula4 = QString(),
                                 const QString& formula5 = QString(), const QString& subreporte1 = QString(),
                                 const QString& subreporte2 = QString(),
                                 const QString& subreporte3 = QString());
    // Closes what the last print left open; n is the caller's code (20, 30 or 10).
    virtual void CompletarImpresion(int n);
    // Drops what the prints since the last closing call made, for a caller that abandons its
    // print: nothing of it reaches a later print, and the file it was writing is removed.
    virtual void DescartarImpresion();
    // Prints to the window between these two calls go into one preview, one after another: a
    // run of letters to the screen opens one window, which the user pages through and closes
    // once. The closing call shows what was gathered (nothing when no print went to the window)
    // and answers whether a preview opened.
    virtual void IniciarVistaPreviaConjunta();
    virtual bool CerrarVistaPreviaConjunta();
    // "PrintFileName" (the output file's path) and "PrintFileType" (7, 31, 25, 15 or 22).
    virtual void AsignarPropiedad(const QString& nombre, const QVariant& valor);
    QVariant Propiedad(const QString& nombre) const;
    // The report path as printed: a bare name is looked for in pPathSistema (or the program
    // folder), without regard to case and with ".rpt" when the name has no extension.
    QString ResolverReporte(const QString& reporte) const;
    // Whether the report file a print of `reporte` reads is there (an empty name is not).
    bool ExisteReporte(const QString& reporte) const;
    // A report file's path in `folder` by its name, as ResolverReporte finds it.
    static QString BuscarReporte(const QString& folder, const QString& name);
    // Whether the report a print of `reporte` reads can be read whole, before anything is printed
    // from it; false with the reason (the file and its line) in `motivo`. The base component
    // reads no report and answers true.
    virtual bool ComprobarReporte(const QString& reporte, QString* motivo);

    // Hands the voucher printing's formulas to a check; true when they are acceptable.
    virtual bool VerificarFormulas(const QStringList& formulas);
    // Keeps `formulas` as the list every later print carries (n: the caller's code, 0); false
    // when one of them cannot be read (it is kept all the same, and the print says why).
    virtual bool AsignarFormulas(const QStringList& formulas, int n);

    // A value as a text of a formula: between single quotes, a quote inside doubled, so that
    // whatever the value holds stays data ("O'Brien" -> 'O''Brien').
    static QString TextoFormula(const QString& valor);

protected:
    QVariantMap propiedades_;
    bool vistaPreviaConjunta_ = false;
};

class DialogoArchivos {
public:
    virtual ~DialogoArchivos() = default;
    QString Filter;  // "description|pattern;pattern" pairs separated by "|"
    QString DialogTitle;
    int Flags = 0;
    bool CancelError = false;
    QString FileName;  // the chosen file; empty when cancelled
    bool Cancelado = false;
    // Shows the open-file dialog. The base class chooses nothing.
    virtual void ShowOpen();
};

class DialogoImpresora {
public:
    virtual ~DialogoImpresora() = default;
    bool MostrarConfiguracion = false;
    bool Cancelado = false;  // true when the user closed the dialog without printing
    int Copias = 1;
    int DesdePagina = 0;
    int HastaPagina = 0;
    QString Impresora;  // the printer chosen; empty: the default one
    virtual void Mostrar();
};

// Sets SoloConFilas on the print component while it lives, and puts back what it was: the
// prints of a voucher, or of a run of letters, that must never come out without their rows.
class SoloConFilasMientras {
public:
    explicit SoloConFilasMientras(ImpresionReportes& imp) : imp_(imp), antes_(imp.SoloConFilas)
    {
        imp_.SoloConFilas = true;
    }
    ~SoloConFilasMientras() { imp_.SoloConFilas = antes_; }
    SoloConFilasMientras(const SoloConFilasMientras&) = delete;
    SoloConFilasMientras& operator=(const SoloConFilasMientras&) = delete;

private:
    ImpresionReportes& imp_;
    bool antes_;
};

// gImpresion; the program installs its renderer's factory at start.
extern OnFirstUse<ImpresionReportes> gImpresion;

}  // namespace platform
