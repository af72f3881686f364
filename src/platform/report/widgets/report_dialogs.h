#pragma once
// The print component's windows: the print preview of the window destination, the open-file
// dialog (DialogoArchivos) and the printer dialog (DialogoImpresora), as Qt dialogs.

#include <memory>

#include <QString>

#include "platform/report/report_document.h"
#include "platform/suite/impresion.h"

class QPrinter;
class QWidget;

namespace report {

// Shows the document in a print preview window of its own (modeless, deleted on close, opened
// maximized: every preview of the programs opens so) and gives the window back.
QWidget* MostrarVistaPrevia(std::shared_ptr<const Document> doc);
// Makes the window destination show the preview (interactive runs call it at start).
void InstalarVistaPrevia();

// "description|pattern;pattern|description|pattern" as the system writes its filters, in Qt's
// "description (pattern pattern);;..." form.
QString FiltroQt(const QString& filtro);

class DialogoArchivosQt : public platform::DialogoArchivos {
public:
    void ShowOpen() override;
};

class DialogoImpresoraQt : public platform::DialogoImpresora {
public:
    DialogoImpresoraQt();
    ~DialogoImpresoraQt() override;
    void Mostrar() override;
    QPrinter& printer() { return *printer_; }

private:
    std::unique_ptr<QPrinter> printer_;  // kept between uses, as the form's dialog keeps its state
};

}  // namespace report
