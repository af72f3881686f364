/*
 * Implements the print component over the report renderer, along with the process-wide connection
 * provider and preview hook it needs. ImprimirReporte resolves the report path and takes the
 * template from a per-path cache that rereads a file only when its modification time or size
 * changes. It splits the passed entries into sort fields and formula assignments, then renders
 * through RenderFile over the current connection. The document goes to the preview (alone or
 * gathered into one joint preview), to a printer, or to a file whose earlier pages are kept so
 * that repeated prints to the same file accumulate. Failures are recorded in UltimoError through
 * fail, which always returns false.
 */
#include "platform/report/impresion_qt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/ado/ado.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_output.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"

namespace report {

namespace {

// A function-local static is built on first call, so SetConnectionProvider and CurrentConnection
// share one provider whatever the order in which statics of other files are initialised.
ConnectionProvider& Provider()
{
    static ConnectionProvider provider;
    return provider;
}

// Same pattern as Provider: one hook shared by SetPreviewHook, VistaPreviaDisponible and
// MostrarEnPantalla, empty until the widgets side installs it.
PreviewHook& Preview()
{
    static PreviewHook hook;
    return hook;
}

// The pages of `doc` after those of `whole`, its pictures with them.
void AgregarPaginas(Document& whole, const Document& doc)
{
    // Image indexes in `doc` count from its own first picture, so each is shifted by the number of
    // pictures `whole` had before the append. Example: `whole` holds 3 pictures and an element of
    // `doc` has image 1; after the copy it points at 4, the same picture. Elements with -1 keep
    // it.
    const int offset = int(whole.images.size());
    whole.images.insert(whole.images.end(), doc.images.begin(), doc.images.end());
    // Each page is taken by value, because `doc` is const and its indexes must be rewritten in the
    // copy.
    for (Page page : doc.pages) {
        for (Element& e : page.elements)
            if (e.image >= 0) e.image += offset;
        whole.pages.push_back(std::move(page));
    }
}

}  // namespace

bool Desatendido()
{
    // Unattended mode is read from the type of the installed message-box answerer rather than from
    // a flag: any answerer deriving from UnattendedAnswerer counts.
    return dynamic_cast<platform::UnattendedAnswerer*>(&platform::CurrentMessageBoxAnswerer()) != nullptr;
}

void SetConnectionProvider(ConnectionProvider provider)
{
    Provider() = std::move(provider);
}

ado::Connection* CurrentConnection()
{
    // Null either when no provider was set or when the provider returns null; RenderFile treats
    // both as no open connection.
    return Provider() ? Provider()() : nullptr;
}

void SetPreviewHook(PreviewHook hook)
{
    Preview() = std::move(hook);
}

bool VistaPreviaDisponible()
{
    // Both conditions are checked on every call, so installing the hook or entering an unattended
    // run takes effect on the next print.
    return !Desatendido() && Preview();
}

bool MostrarEnPantalla(std::shared_ptr<const Document> doc)
{
    // The hook receives shared ownership of the document, so the preview may keep it after the
    // caller drops its pointer.
    if (!VistaPreviaDisponible()) return false;
    Preview()(std::move(doc));
    return true;
}

QString MotivoSinImpresora(const QString& nombre)
{
    const QString configurar = QStringLiteral(
        " Agreguela o elijala en la configuracion de impresoras del sistema (CUPS) y vuelva a "
        "intentarlo.");
    // The cases are tested in order: no printers at all comes before an empty name, and an empty
    // name before a named printer. The name is trimmed both for the emptiness test and for the
    // message.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return QStringLiteral("No hay ninguna impresora configurada en este equipo.") + configurar;
    if (nombre.trimmed().isEmpty())
        return QStringLiteral("No hay una impresora predeterminada en este equipo.") + configurar;
    return QStringLiteral("La impresora ") + nombre.trimmed() +
           QStringLiteral(" no esta configurada en este equipo.") + configurar;
}

void InstalarImpresion(ConnectionProvider provider)
{
    SetConnectionProvider(std::move(provider));
    // Each instance the factory makes is a fresh ImpresionQt, so its template cache and its file
    // and preview state belong to that instance alone.
    platform::gImpresion.setFactory([] { return std::make_unique<ImpresionQt>(); });
    platform::gImpresion.Release();
}

bool LoadTemplate(const QString& path, Template* out, QString* error)
{
    QFile f(path);
    // A file that exists but cannot be opened gets the same "not found" message as a missing one.
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("No se encontró el reporte %1").arg(path);
        return false;
    }
    return TemplateFromBytes(f.readAll(), path, out, error);
}

bool TemplateFromBytes(const QByteArray& bytes, const QString& path, Template* out, QString* error)
{
    // Only the first 256 bytes are inspected, so a saved report document is refused before the
    // template parser sees it; its format tag must appear within those bytes.
    if (Document::looksLikeDocument(bytes.left(256))) {
        *error = QStringLiteral("%1 es un documento ya impreso, no un reporte").arg(path);
        return false;
    }
    // A base ("Base=FC.RPT") lies beside the report that names it.
    const QString folder = QFileInfo(path).absolutePath();
    // The loader captures `folder` by reference, so it must not be kept past this call; it is
    // handed to ParseTemplate for any base the report names.
    const BaseLoader loadBase = [&folder](const QString& name, QByteArray* baseBytes, QString* why) {
        QFile f(platform::ImpresionReportes::BuscarReporte(folder, name));
        if (!f.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("no se encontró el reporte base %1").arg(name);
            return false;
        }
        *baseBytes = f.readAll();
        return true;
    };
    QString why;
    if (!ParseTemplate(bytes, out, &why, loadBase)) {
        *error = QStringLiteral("El reporte %1 no se puede leer: %2").arg(QFileInfo(path).fileName(), why);
        return false;
    }
    // The folder travels with the template; RenderFile resolves subreports beside it and the
    // layout resolves relative picture paths against it.
    out->folder = folder;
    return true;
}

bool RenderFile(const QString& path, const QString& selection, const QStringList& formulas, Document* out,
                QString* error, const Template* preloaded)
{
    // Convenience overload: it wraps the selection and formulas in a request with no sort fields
    // and no subreports.
    RenderRequest req;
    req.selection = selection;
    req.formulas = formulas;
    return RenderFile(path, std::move(req), out, error, preloaded);
}

bool RenderFile(const QString& path, RenderRequest req, Document* out, QString* error,
                const Template* preloaded)
{
    Template local;
    // With no preloaded template the file is read into `local`, which lives in this frame and so
    // outlives the RenderReport call below.
    if (!preloaded) {
        if (!LoadTemplate(path, &local, error)) return false;
        preloaded = &local;
    }
    ado::Connection* cnn = CurrentConnection();
    // A connection whose State() is 0 is treated as not open, with the same message as no
    // connection.
    if (!cnn || cnn->State() == 0) {
        *error = QStringLiteral("No hay una conexión abierta con la base de datos");
        return false;
    }
    const QString folder = preloaded->folder;
    // The loader captures the folder by value, so it does not depend on `preloaded` staying alive.
    // A missing subreport file is reported by name before LoadTemplate is tried.
    req.loadSubreport = [folder](const QString& name, Template* sub, QString* why) {
        const QString file = platform::ImpresionReportes::BuscarReporte(folder, name);
        if (!QFileInfo(file).isFile()) {
            *why = QStringLiteral("no se encontró el reporte %1").arg(name);
            return false;
        }
        return LoadTemplate(file, sub, why);
    };
    QString why;
    if (!RenderReport(*preloaded, cnn->database(), req, out, &why)) {
        *error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), why);
        return false;
    }
    return true;
}

const Template* ImpresionQt::plantilla(const QString& path, QString* why)
{
    // Templates are read again only when the file changed, so a run of letters reads it once.
    const QFileInfo info(path);
    // operator[] inserts a default entry for an unseen path. Its invalid time and size of -1 never
    // match the file's, so the first call always reads.
    Cached& cached = templates_[path];
    if (cached.modified != info.lastModified() || cached.size != info.size()) {
        Template t;
        if (!LoadTemplate(path, &t, why)) {
            // A failed read removes the entry, so a broken file is tried again on the next call
            // instead of leaving an empty template behind. The `cached` reference dangles after
            // the erase, so the function returns at once.
            templates_.erase(path);
            return nullptr;
        }
        cached.tpl = std::move(t);
        cached.modified = info.lastModified();
        cached.size = info.size();
    }
    // std::map never moves its nodes, so the pointer stays valid until the same path is erased by
    // a later failed reread.
    return &cached.tpl;
}

bool ImpresionQt::ComprobarReporte(const QString& reporte, QString* motivo)
{
    // The check goes through the same cache as printing, so a successful check spares the print
    // that follows a second read.
    const QString path = ResolverReporte(reporte);
    QString why;
    if (!QFileInfo(path).isFile())
        why = QStringLiteral("No se encontró el reporte %1").arg(reporte);
    else if (plantilla(path, &why))
        return true;
    // `motivo` is optional; the reason is dropped when it is null.
    if (motivo) *motivo = why;
    return false;
}

bool ImpresionQt::fail(qint64 number, const QString& description)
{
    // Number, description and source are written together, and false is always returned, so
    // callers can write `return fail(...)`.
    UltimoError.Number = number;
    UltimoError.Description = description;
    UltimoError.Source = QStringLiteral("ImpresionReportes");
    return false;
}

bool ImpresionQt::ImprimirReporte(const QString& reporte, const QStringList& formulas,
                                  const QString& formulaSeleccion, const QString&, const QString& formula1,
                                  const QString& formula2, const QString& formula3, const QString& formula4,
                                  const QString& formula5, const QString& subreporte1,
                                  const QString& subreporte2, const QString& subreporte3)
{
    // The error and the last document are cleared first. After a failure UltimoDocumento is empty,
    // and UltimoError holds only this call's error.
    UltimoError = vb::VbError{};
    last_.reset();
    const QString path = ResolverReporte(reporte);
    const QFileInfo info(path);
    if (!info.isFile()) return fail(53, QStringLiteral("No se encontró el reporte %1").arg(reporte));

    QString leido;
    const Template* tpl = plantilla(path, &leido);
    if (!tpl) return fail(5, leido);

    // The second list holds sort fields ("+{T.F}") and formulas ("Nombre = valor") alike.
    RenderRequest req;
    req.selection = formulaSeleccion;
    // The component's own Formulas come first and the per-call entries after them. The layout
    // stores each assignment under its lower-case name, so a later entry with the same name
    // overrides an earlier one.
    req.formulas = Formulas;
    for (const QString& entry : formulas) {
        const QString e = entry.trimmed();
        if (e.isEmpty()) continue;
        OrderDef order;
        // An entry becomes a sort field only when it starts with '+', '-' or '{' and ParseOrder
        // accepts it. Anything else, including a '{' entry ParseOrder rejects, is passed on
        // untrimmed as a formula. Example: "+{T.F}" sorts, "Total = 5" is a formula.
        if ((e.startsWith(u'+') || e.startsWith(u'-') || e.startsWith(u'{')) && ParseOrder(e, &order))
            req.order.push_back(order);
        else
            req.formulas << entry;
    }
    // The five single formulas are added as given when not blank; the subreport names are trimmed,
    // and only the named subreports will print.
    for (const QString* f : {&formula1, &formula2, &formula3, &formula4, &formula5})
        if (!f->trimmed().isEmpty()) req.formulas << *f;
    for (const QString* s : {&subreporte1, &subreporte2, &subreporte3})
        if (!s->trimmed().isEmpty()) req.subreports << s->trimmed();
    auto doc = std::make_shared<Document>();
    QString why;
    if (!RenderFile(path, std::move(req), doc.get(), &why, tpl)) return fail(5, why);
    // doc->rows is the query's row count, so with SoloConFilas set, a selection that picked
    // nothing fails before anything is shown, printed or written.
    if (SoloConFilas && doc->rows == 0)
        return fail(ErrorSinFilas,
                    QStringLiteral("La selección no eligió ningún registro del reporte %1").arg(reporte));
    // last_ is set before dispatch, so UltimoDocumento holds the rendered document even if the
    // destination then fails.
    last_ = doc;

    switch (Destino) {
        case DestinoPantalla:
            // With no window to show it (an unattended run) nothing is shown and nothing written.
            if (!VistaPreviaDisponible())
                return fail(5, QStringLiteral("No hay una ventana donde mostrar el reporte %1").arg(reporte));
            // In a joint preview the first print is copied into previewDoc_ and later ones are
            // appended with their picture indexes shifted. Nothing is shown until
            // CerrarVistaPreviaConjunta. The copy keeps last_ unchanged by later appends.
            if (vistaPreviaConjunta_) {
                if (!previewDoc_)
                    previewDoc_ = std::make_shared<Document>(*doc);
                else
                    AgregarPaginas(*previewDoc_, *doc);
                return true;
            }
            // Availability was checked above, so the result of MostrarEnPantalla is not needed
            // here.
            MostrarEnPantalla(doc);
            return true;
        case DestinoImpresora: {
            QPrinter printer(QPrinter::HighResolution);
            // Without a name the printer keeps its default. A printer that is not valid, or whose
            // output format is not the native one, is refused with MotivoSinImpresora's text.
            if (!NombreImpresora.trimmed().isEmpty()) printer.setPrinterName(NombreImpresora.trimmed());
            if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
                return fail(482, MotivoSinImpresora(NombreImpresora));
            printer.setDocName(doc->title);
            // The document's title becomes the print job's name, and painting errors are reported
            // with the same number as a missing printer.
            if (!PaintDocument(*doc, printer, &why)) return fail(482, why);
            return true;
        }
        case DestinoArchivo:
            return toFile(doc);
        default:
            return fail(5, QStringLiteral("destino de impresión no disponible: %1").arg(Destino));
    }
}

bool ImpresionQt::toFile(const std::shared_ptr<Document>& doc)
{
    // The system writes its paths with "\\"; here that is the folder separator too.
    const QString file = QString(Propiedad(QStringLiteral("PrintFileName")).toString()).replace(u'\\', u'/');
    bool ok = false;
    // A missing or non-numeric PrintFileType fails here, before anything is written.
    const int type = Propiedad(QStringLiteral("PrintFileType")).toInt(&ok);
    if (!ok) return fail(5, QStringLiteral("falta el tipo de archivo (PrintFileType)"));
    std::shared_ptr<Document> whole = doc;
    // Appending needs the same name and the same type as the previous print since the last
    // CompletarImpresion; any other combination starts over with this document alone. Example: two
    // prints to the same name and type give a file holding the pages of both.
    if (fileDoc_ && file == file_ && type == fileType_) {
        // A further copy of the same print: its pages follow the ones already in the file.
        whole = std::make_shared<Document>(*fileDoc_);
        AgregarPaginas(*whole, *doc);
    }
    QString why;
    // The whole file is rewritten on each print; the state below changes only after a successful
    // write.
    if (!WriteReportFile(*whole, file, type, &why)) return fail(75, why);
    file_ = file;
    fileType_ = type;
    fileDoc_ = whole;
    return true;
}

void ImpresionQt::IniciarVistaPreviaConjunta()
{
    // The base class handles its own joint-preview state first; then any pages gathered by an
    // earlier unfinished preview are dropped.
    ImpresionReportes::IniciarVistaPreviaConjunta();
    previewDoc_.reset();
}

bool ImpresionQt::CerrarVistaPreviaConjunta()
{
    ImpresionReportes::CerrarVistaPreviaConjunta();
    // Ownership is moved out, so previewDoc_ ends up empty whatever MostrarEnPantalla does. The
    // result is false when nothing was gathered or no preview can open.
    std::shared_ptr<Document> doc = std::move(previewDoc_);
    previewDoc_.reset();
    return doc && MostrarEnPantalla(std::move(doc));
}

void ImpresionQt::CompletarImpresion(int)
{
    // The argument is not used. With fileDoc_ reset, the next toFile starts a new file even for
    // the same name and type.
    last_.reset();
    fileDoc_.reset();
    file_.clear();
}

void ImpresionQt::DescartarImpresion()
{
    // The file holds only what the abandoned prints wrote: each print rewrites it whole.
    if (fileDoc_ && !file_.isEmpty()) QFile::remove(file_);
    CompletarImpresion(0);
}

bool ImpresionQt::VerificarFormulas(const QStringList& formulas)
{
    for (const QString& f : formulas)
        if (!f.trimmed().isEmpty() && !ParseAssignment(f).error.isEmpty()) return false;
    return true;
}

}  // namespace report
