#include "platform/widgets/interactive_message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {
QString caption(int answer)
{
    switch (answer) {
        case vb::vbOK:
            return QStringLiteral("Aceptar");
        case vb::vbCancel:
            return QStringLiteral("Cancelar");
        case vb::vbAbort:
            return QStringLiteral("Anular");
        case vb::vbRetry:
            return QStringLiteral("Reintentar");
        case vb::vbIgnore:
            return QStringLiteral("Omitir");
        case vb::vbYes:
            return QStringLiteral("Sí");
        default:
            return QStringLiteral("No");
    }
}
QMessageBox::ButtonRole role(int answer)
{
    switch (answer) {
        case vb::vbOK:
        case vb::vbYes:
            return QMessageBox::YesRole;
        case vb::vbNo:
            return QMessageBox::NoRole;
        case vb::vbCancel:
        case vb::vbAbort:
            return QMessageBox::RejectRole;
        default:
            return QMessageBox::ActionRole;
    }
}
}  // namespace

int InteractiveAnswerer::answer(const MessageBoxRequest& request)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.title);
    box.setText(request.prompt);
    switch (request.icon()) {
        case vb::vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vb::vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vb::vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vb::vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    if (request.style & vb::vbSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const std::vector<int> answers = OfferedAnswers(request.style);
    std::vector<QAbstractButton*> buttons;
    for (int a : answers) buttons.push_back(box.addButton(caption(a), role(a)));
    const int defaultIndex = (request.style >> 8) & 3;
    if (defaultIndex < int(buttons.size()))
        box.setDefaultButton(static_cast<QPushButton*>(buttons[std::size_t(defaultIndex)]));
    // Esc answers Cancel where offered, else the only button (as Windows does).
    for (std::size_t i = 0; i < answers.size(); ++i)
        if (answers[i] == vb::vbCancel || answers.size() == 1) box.setEscapeButton(buttons[i]);
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return answers[i];
    return UnattendedAnswer(request.style);
}

}  // namespace platform
