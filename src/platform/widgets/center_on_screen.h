#pragma once
// The one way a form of the program is centred on the screen, as the suite's forms centre
// themselves on load: on the whole screen the window is on (the primary screen before it is
// shown), not only the part that panels leave free.

class QWidget;

namespace platform {

void CenterOnScreen(QWidget& window);

}  // namespace platform
