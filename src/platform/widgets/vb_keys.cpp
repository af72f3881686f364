/*
 * Translates Qt key events into VB's key code, Shift mask and KeyPress character, each through its
 * own function.
 */
#include "platform/widgets/vb_keys.h"

#include <QKeyEvent>

namespace platform {

int ShiftFromQt(Qt::KeyboardModifiers modifiers)
{
    // Qt keeps Shift, Control and Alt in bits 25 to 27, so shifting by 25 gives 1, 2 and 4:
    // Ctrl+Shift, 0x06000000, gives 3. Meta and keypad bits fall outside the mask.
    return int(modifiers.toInt() >> 25) & 7;
}

int KeyCodeFromQt(int qtKey)
{
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        default:
            break;
    }
    // Qt's digit and letter keys already carry their ASCII upper-case codes, so they pass through
    // unchanged.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    return 0;
}

qint16 KeyAsciiFromQt(const QKeyEvent* key)
{
    // Editing shortcuts type nothing: they stay Qt's.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    if (key->key() == Qt::Key_Backspace) return 8;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return 13;
    // Characters below 32, such as Tab and Escape, type nothing here; Shift+A, whose text is "A",
    // gives 65.
    if (!key->text().isEmpty() && key->text().at(0).unicode() >= 32)
        return qint16(key->text().at(0).unicode());
    return 0;
}

}  // namespace platform
