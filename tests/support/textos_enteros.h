#pragma once
// What a user reads of a window: every caption, value and list item it shows, and whether each
// shows whole in the font and place its control has. The windows' tests check with it that
// nothing they show is cut at its end (a label, check box or option caption, a frame's title, a
// button, a text box's value, a list's widest item, a status panel).

#include <QStringList>

class QWidget;

namespace testing_support {

// One line per text the window shows cut: the control's class and name, the text, and the width
// it needs against the width it has. Only what shows on screen counts (hidden controls, and
// those on a tab that is not the current one, do not).
QStringList TextosCortados(const QWidget& ventana);

}  // namespace testing_support
