#pragma once
// The one way the program puts a text into an input box: as VB's Text property does, the caret
// goes to the first place, so the box shows the start of a long text (Qt's setText leaves the
// caret at the end and scrolls the box to the end of the text).

class QLineEdit;
class QString;

namespace platform {

void SetTextLikeVb(QLineEdit* box, const QString& text);

}  // namespace platform
