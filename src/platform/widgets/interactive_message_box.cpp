#include "platform/widgets/interactive_message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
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

// Esc and the close box answer the box's way out: Cancel where the box offers it, OK where OK is
// its only button. A Yes/No or Abort/Retry/Ignore box has none and stays up until one of its
// buttons is pressed; left to itself, Qt would take No (or Abort) for them.
class VbMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    void setWayOut(QAbstractButton* wayOut)
    {
        wayOut_ = wayOut;
        if (wayOut) setEscapeButton(wayOut);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!wayOut_ && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (!wayOut_) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    QAbstractButton* wayOut_ = nullptr;
};

}  // namespace

int InteractiveAnswerer::answer(const MessageBoxRequest& request)
{
    VbMessageBox box(QApplication::activeWindow());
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
    for (std::size_t i = 0; i < answers.size(); ++i)
        if (answers[i] == vb::vbCancel || answers.size() == 1) box.setWayOut(buttons[i]);
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return answers[i];
    return UnattendedAnswer(request.style);
}

}  // namespace platform
