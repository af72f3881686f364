#include "platform/widgets/interactive_message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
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
    KeepTitleWhole(box);
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return answers[i];
    return UnattendedAnswer(request.style);
}

}  // namespace platform
