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
    VbError UltimoError;

    // Prints the report. formulas holds assignments such as "Encabezado = 'x'"; the connection
    // text is the program's ODBC text; formula texts and subreport names not needed stay empty.
    // True when the print went out.
    virtual bool ImprimirReporte(const QString& reporte, const QStringList& formulas,
                                 const QString& formulaSeleccion, const QString& conexion,
                                 const QString& formula1 = QString(), const QString& formula2 = QString(),
                                 const QString& formula3 = QString(), const QString& formula4 = QString(),
                                 const QString& formula5 = QString(), const QString& subreporte1 = QString(),
                                 const QString& subreporte2 = QString(),
                                 const QString& subreporte3 = QString());
    // Closes what the last print left open; n is the caller's code (20, 30 or 10).
    virtual void CompletarImpresion(int n);
    // "PrintFileName" (the output file's path) and "PrintFileType" (7, 31, 25, 15 or 22).
    virtual void AsignarPropiedad(const QString& nombre, const QVariant& valor);
    QVariant Propiedad(const QString& nombre) const;
    // Hands the voucher printing's formulas to a check; true when they are acceptable.
    virtual bool VerificarFormulas(const QStringList& formulas);

protected:
    QVariantMap propiedades_;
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

// gImpresion; the program installs its renderer's factory at start.
extern OnFirstUse<ImpresionReportes> gImpresion;
