/*
 * Puts a text into a line edit and then moves the caret back to the first place; a null box is
 * ignored.
 */
#include "platform/widgets/text_box.h"

#include <QLineEdit>

namespace platform {

void SetTextLikeVb(QLineEdit* box, const QString& text)
{
    if (!box) return;
    box->setText(text);
    box->setCursorPosition(0);
}

}  // namespace platform
