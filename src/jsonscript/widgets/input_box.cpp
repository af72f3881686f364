/*
 * Shows the interactive input box as a modal Qt dialog over the active window. It also bundles
 * that dialog with the program's message boxes into the dialogs of an interactive run.
 */
#include "jsonscript/widgets/input_box.h"

#include <QApplication>
#include <QInputDialog>

namespace jsonscript {

QString ShowInputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("Aceptar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    // Cancelling or closing the dialog gives an empty text, not the default text.
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.textValue();
}

std::shared_ptr<ScriptDialogs> InteractiveScriptDialogs()
{
    return std::make_shared<PlatformScriptDialogs>(&ShowInputBox);
}

}  // namespace jsonscript
