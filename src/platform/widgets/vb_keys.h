#pragma once
// A Qt key event as VB's key handlers receive it: the KeyDown code, the Shift argument and the
// KeyPress character. One translation for every window of the suite's programs.

#include <Qt>
#include <QtGlobal>

class QKeyEvent;

namespace platform {

// VB's key codes for a Qt key (Enter 13, Tab 9, Left 37, Up 38, Right 39, Down 40; letters
// and digits their upper-case code); 0 for keys without one.
int KeyCodeFromQt(int qtKey);
// VB's Shift argument for Qt's modifiers: 1 Shift, 2 Ctrl, 4 Alt, added up (nothing else).
int ShiftFromQt(Qt::KeyboardModifiers modifiers);
// The character a key press types, as VB's KeyPress has it (Backspace 8, Enter 13); 0 for keys
// that type none and for editing shortcuts (Ctrl, Alt or Meta held).
qint16 KeyAsciiFromQt(const QKeyEvent* key);

}  // namespace platform
