#pragma once
// The print component over our report renderer: ImprimirReporte reads the report file, fills it
// from the program's open connection (the connection text callers pass is not used to connect)
// and sends it to the window, the printer or a file of the set "PrintFileType".
//
// The window destination needs the widgets library, which installs the preview with
// SetPreviewHook; with no preview installed, or in an unattended run, nothing is shown and
// nothing is written.

#include <functional>
#include <map>
#include <memory>

#include <QDateTime>

#include "platform/report/report_document.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_template.h"
#include "platform/suite/impresion.h"

namespace ado {
class Connection;
}

namespace report {

using ConnectionProvider = std::function<ado::Connection*()>;
using PreviewHook = std::function<void(std::shared_ptr<const Document>)>;

// The program's open connection, as the program hands it over at start (gDB's connection).
void SetConnectionProvider(ConnectionProvider provider);
ado::Connection* CurrentConnection();
void SetPreviewHook(PreviewHook hook);
// Shows a printed document in the print preview; false when none can open (no preview installed,
// or an unattended run).
bool MostrarEnPantalla(std::shared_ptr<const Document> doc);
// Whether a preview can open now (one is installed, and the run is not unattended).
bool VistaPreviaDisponible();
// True in an unattended run (the unattended message-box answerer is installed): no window of the
// print component may open then.
bool Desatendido();
// Why nothing can go to the printer `nombre` (empty: the default one), in words for the user: no
// printer set up on this machine at all, none chosen as the default, or not the one named.
QString MotivoSinImpresora(const QString& nombre);
// Makes gImpresion our print component; `provider` gives the open connection at each print.
void InstalarImpresion(ConnectionProvider provider);

// Reads a report file; false with *error when it is missing or not readable as a template.
bool LoadTemplate(const QString& path, Template* out, QString* error);
// The same for a report file's contents already read from `path`.
bool TemplateFromBytes(const QByteArray& bytes, const QString& path, Template* out, QString* error);

// Renders a report file over the current connection. `request` carries the formulas, sort
// fields and subreports; its subreport loader is set here (subreports lie beside the report).
bool RenderFile(const QString& path, const QString& selection, const QStringList& formulas, Document* out,
                QString* error, const Template* preloaded = nullptr);
bool RenderFile(const QString& path, RenderRequest request, Document* out, QString* error,
                const Template* preloaded = nullptr);

class ImpresionQt : public platform::ImpresionReportes {
public:
    bool ImprimirReporte(const QString& reporte, const QStringList& formulas, const QString& formulaSeleccion,
                         const QString& conexion, const QString& formula1 = QString(),
                         const QString& formula2 = QString(), const QString& formula3 = QString(),
                         const QString& formula4 = QString(), const QString& formula5 = QString(),
                         const QString& subreporte1 = QString(), const QString& subreporte2 = QString(),
                         const QString& subreporte3 = QString()) override;
    // True when every formula assignment ("Nombre = valor") can be read.
    bool VerificarFormulas(const QStringList& formulas) override;
    // Reads the report's template (kept for the prints that follow).
    bool ComprobarReporte(const QString& reporte, QString* motivo) override;
    // Lets go of the last printed document and of the file being written; the templates read
    // stay cached for the next print.
    void CompletarImpresion(int n) override;
    // Drops the file being written and removes it from the disk.
    void DescartarImpresion() override;
    void IniciarVistaPreviaConjunta() override;
    bool CerrarVistaPreviaConjunta() override;
    std::shared_ptr<const Document> UltimoDocumento() const { return last_; }

private:
    bool fail(qint64 number, const QString& description);
    // The template of the report file at `path`, read again only when the file changed; none,
    // with the reason, when it cannot be read.
    const Template* plantilla(const QString& path, QString* why);
    bool toFile(const std::shared_ptr<Document>& doc);
    struct Cached {
        QDateTime modified;
        qint64 size = -1;
        Template tpl;
    };
    std::map<QString, Cached> templates_;
    std::shared_ptr<const Document> last_;
    // The file printed to since the last closing call, and all it holds.
    QString file_;
    int fileType_ = 0;
    std::shared_ptr<Document> fileDoc_;
    // The prints to the window gathered for one preview.
    std::shared_ptr<Document> previewDoc_;
};

}  // namespace report
