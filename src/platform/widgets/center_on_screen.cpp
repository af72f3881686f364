/*
 * Moves the window so that its current width and height sit centred on its screen's full geometry,
 * using the primary screen when it has none; with no screen at all, it does nothing.
 */
#include "platform/widgets/center_on_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

void CenterOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    window.move(area.x() + (area.width() - window.width()) / 2,
                area.y() + (area.height() - window.height()) / 2);
}

}  // namespace platform
