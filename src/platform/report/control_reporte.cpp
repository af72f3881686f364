/*
 * Collects the formulas, sort fields and subreport names a report run needs, then Ejecutar finds
 * the report file, renders it into a Document and sends it to the screen, a printer or a file, as
 * Destination says. The rendered document is kept as the last one. A failure comes back as a
 * VbError whose Source is "ControlReporte". Printing goes through a hook that SetImpresora
 * replaces, and falls back to the system printer when the hook is empty.
 */
#include "platform/report/control_reporte.h"

#include <QFileInfo>
#include <QPrinter>

#include "platform/report/impresion_qt.h"
#include "platform/report/report_output.h"
#include "platform/runtime/app_info.h"
#include "platform/suite/impresion.h"

namespace report {

namespace {

void Poner(QStringList& lista, int index, const QString& valor)
{
    // A negative index is ignored. The list grows with empty strings, so index 3 on an empty list
    // gives four entries with only the last set.
    if (index < 0) return;
    while (lista.size() <= index) lista << QString();
    lista[index] = valor;
}

vb::VbError Falla(qint64 numero, const QString& descripcion)
{
    vb::VbError e;
    e.Number = numero;
    e.Description = descripcion;
    e.Source = QStringLiteral("ControlReporte");
    return e;
}

// The pages from..to (1-based, 0 open) of the document.
Document Paginas(const Document& doc, int desde, int hasta)
{
    Document parte = doc;
    const int total = int(doc.pages.size());
    // With 10 pages: 0..0 gives 1..10, 12..0 gives 10..10, and 5..3 gives no page at all. An empty
    // document gives 1..0, so no page.
    const int primera = std::clamp(desde > 0 ? desde : 1, 1, std::max(total, 1));
    const int ultima = std::clamp(hasta > 0 ? hasta : total, 0, total);
    parte.pages.clear();
    for (int i = primera; i <= ultima; ++i) parte.pages.push_back(doc.pages[size_t(i - 1)]);
    return parte;
}

bool ImpresoraDelSistema(const Document& doc, const ControlReporte& c, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!c.PrinterName.trimmed().isEmpty()) printer.setPrinterName(c.PrinterName.trimmed());
    // Refused when the printer is not valid or does not print natively (it writes a file instead).
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat) {
        *error = MotivoSinImpresora(c.PrinterName);
        return false;
    }
    printer.setDocName(doc.title);
    // At least one copy, even for a count of 0 or below.
    printer.setCopyCount(std::max(1, c.CopiesToPrinter));
    return PaintDocument(Paginas(doc, c.PrinterStartPage, c.PrinterStopPage), printer, error);
}

ControlReporte::Impresora& ImpresoraActual()
{
    // Shared by every ControlReporte. An empty one means the system printer.
    static ControlReporte::Impresora impresora;
    return impresora;
}

}  // namespace

void ControlReporte::SetImpresora(Impresora impresora)
{
    ImpresoraActual() = std::move(impresora);
}

void ControlReporte::SetFormula(int index, const QString& formula)
{
    Poner(formulas_, index, formula);
}

void ControlReporte::SetSortField(int index, const QString& field)
{
    Poner(sortFields_, index, field);
}

void ControlReporte::SetSubreportToChange(const QString& name)
{
    subreportToChange_ = name;
    const QString nombre = name.trimmed();
    // Each name is listed once, compared without regard to case. A blank name only sets
    // subreportToChange_.
    if (!nombre.isEmpty() && !subreports_.contains(nombre, Qt::CaseInsensitive)) subreports_ << nombre;
}

std::optional<bool> ControlReporte::Ajuste(int numero) const
{
    const auto it = ajustes_.find(numero);
    // nullopt tells a setting never made apart from one set to false.
    if (it == ajustes_.end()) return std::nullopt;
    return it->second;
}

void ControlReporte::LlamarMetodo(int numero, const QVariantList& argumentos)
{
    // Calls are only recorded, in order.
    metodos_.emplace_back(numero, argumentos);
}

vb::VbError ControlReporte::Ejecutar()
{
    // Cleared first, so a failed run leaves no earlier document behind.
    last_.reset();
    QString ruta = ReportFileName;
    ruta.replace(u'\\', u'/');
    const QFileInfo info(ruta);
    // When the exact path is no file, the name is looked up in its folder without regard to case.
    const QString archivo =
        info.isFile() ? ruta : platform::FindFileIgnoringCase(info.path(), info.fileName());
    if (!QFileInfo(archivo).isFile())
        return Falla(53, QStringLiteral("No se encontró el reporte %1").arg(ReportFileName));

    RenderRequest req;
    req.selection = SelectionFormula;
    // Blank entries, such as the gaps Poner fills, never reach the renderer.
    for (const QString& f : formulas_)
        if (!f.trimmed().isEmpty()) req.formulas << f;
    for (const QString& campo : sortFields_) {
        OrderDef orden;
        // A sort field that ParseOrder cannot read is dropped without an error.
        if (!campo.trimmed().isEmpty() && ParseOrder(campo.trimmed(), &orden)) req.order.push_back(orden);
    }
    req.subreports = subreports_;
    auto doc = std::make_shared<Document>();
    QString why;
    if (!RenderFile(archivo, std::move(req), doc.get(), &why)) return Falla(5, why);
    last_ = doc;

    switch (Destination) {
        case DestinoPantalla:
            // An unattended run shows nothing, as the print component does; the preview opens
            // maximized, as every preview does.
            MostrarEnPantalla(doc);
            return {};
        case DestinoImpresora: {
            const Impresora& impresora = ImpresoraActual();
            // The hook, when set, prints instead of the system printer.
            const bool ok = impresora ? impresora(*doc, *this, &why) : ImpresoraDelSistema(*doc, *this, &why);
            return ok ? vb::VbError{} : Falla(482, why);
        }
        case DestinoArchivo: {
            QString file = PrintFileName;
            file.replace(u'\\', u'/');
            if (!WriteReportFile(*doc, file, PrintFileType, &why)) return Falla(75, why);
            return {};
        }
        default:
            return Falla(5, QStringLiteral("destino de impresión no disponible: %1").arg(Destination));
    }
}

void ControlReporte::Restablecer()
{
    subreportToChange_.clear();
    subreports_.clear();
    DataSource.clear();
    UserName.clear();
    PrinterName.clear();
    // One copy again, the same floor ImpresoraDelSistema applies.
    CopiesToPrinter = 1;
    PrintFileName.clear();
    PrintFileType = 0;
}

}  // namespace report
