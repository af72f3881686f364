#include "platform/widgets/interactive_message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

namespace platform {
namespace {
// The room a title bar takes besides its text: the window's icon, the close, maximize and
// minimize buttons and the margins between them.
constexpr int kTitleBarDecorations = 150;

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

// Qt sizes a box by its text and leaves only a little room for the title, so a window manager
// cuts the title of a box with a short text ("Aviso... erador"). The box is made as wide as its
// title, drawn in bold as title bars draw it, plus the frame's icon and buttons, within the
// screen.
void KeepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || box.windowTitle().isEmpty()) return;
    QFont font = box.font();
    font.setBold(true);
    int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarDecorations;
    if (const QScreen* screen = box.screen())
        width = qMin(width, screen->availableGeometry().width() * 9 / 10);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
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
    KeepTitleWhole(box);
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return answers[i];
    return UnattendedAnswer(request.style);
}

}  // namespace platform
