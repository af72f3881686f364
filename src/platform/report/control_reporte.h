#pragma once
// The report control a window carries (the suite's report control placed on a form): the
// settings of the next print (report file, selection formula, formula entries, sort fields,
// subreports, destination, copies, pages, preview), kept from one print to the next as the
// control keeps them, and the run action that prints the report file with them through the
// report renderer, over the program's open connection.
//
// The control never connects by itself: the data-source and user names a window cuts out of its
// connection text are kept for the window to read, and no password is kept at all.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/report/report_document.h"
#include "platform/runtime/vb_error.h"

namespace report {

class ControlReporte {
public:
    // Destination codes: the window's print preview, the printer, a file (PrintFileName, of type
    // PrintFileType).
    static constexpr int DestinoPantalla = 0;
    static constexpr int DestinoImpresora = 1;
    static constexpr int DestinoArchivo = 2;

    QString ReportFileName;
    QString SelectionFormula;
    QString DataSource;
    QString UserName;
    int Destination = DestinoPantalla;
    int CopiesToPrinter = 1;
    int PrinterStartPage = 0;  // 0: from the first page
    int PrinterStopPage = 0;   // 0: to the last page
    QString PrinterName;       // empty: the default printer
    int WindowState = 0;       // of the preview: 2 maximized (every preview opens maximized)
    int WindowControls = 1;    // the preview's further setting
    QString PrintFileName;
    int PrintFileType = 0;

    // Formula entries ("Nombre = valor") and sort fields ("+{TABLA.CAMPO}") by position; setting
    // one keeps the others.
    void SetFormula(int index, const QString& formula);
    const QStringList& Formulas() const { return formulas_; }
    void SetSortField(int index, const QString& field);
    const QStringList& SortFields() const { return sortFields_; }
    // The subreport the settings that follow apply to; each name set takes part in the next
    // print (a subreport the print does not name prints nothing). Empty: the main report.
    void SetSubreportToChange(const QString& name);
    const QString& SubreportToChange() const { return subreportToChange_; }
    const QStringList& Subreportes() const { return subreports_; }

    // Yes/no settings and methods known by number, as the window sets and calls them.
    void SetAjuste(int numero, bool valor) { ajustes_[numero] = valor; }
    std::optional<bool> Ajuste(int numero) const;
    void LlamarMetodo(int numero, const QVariantList& argumentos = {});
    const std::vector<std::pair<int, QVariantList>>& MetodosLlamados() const { return metodos_; }

    // The run action (1): prints the report with the settings in force. Number 0 when it went out.
    vb::VbError Ejecutar();
    // The document the last run printed (null after a failed one).
    std::shared_ptr<const Document> UltimoDocumento() const { return last_; }

    // The settings one print leaves behind that the next must not find: the subreports, the
    // connection names, the printer and the print file back to empty, the file type to 0 and the
    // copies to 1. The report file and selection (which every print sets), the formula entries,
    // the sort fields and the pages stay.
    void Restablecer();

    // How a document reaches a printer: tests put their own; by default the named (or default)
    // printer with the control's copies and pages.
    using Impresora = std::function<bool(const Document& doc, const ControlReporte& control, QString* error)>;
    static void SetImpresora(Impresora impresora);

private:
    QStringList formulas_;
    QStringList sortFields_;
    QString subreportToChange_;
    QStringList subreports_;
    std::map<int, bool> ajustes_;
    std::vector<std::pair<int, QVariantList>> metodos_;
    std::shared_ptr<const Document> last_;
};

}  // namespace report
