#pragma once
// The program's locale: es-AR (decimal comma, dot for thousands, dd/mm/yyyy) whatever the
// machine's, unless the setting "Locale" names another (a Qt locale name such as "en_US").

#include <QLocale>

namespace platform {

// Sets the default QLocale used by every number and date text of the program.
void ApplyProgramLocale();
QLocale ProgramLocale();

}  // namespace platform
