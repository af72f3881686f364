#pragma once
// The program's locale: es-AR (decimal comma, dot for thousands, dd/mm/yyyy) whatever the
// machine's, unless the setting "Locale" names another (a Qt locale name such as "en_US").

#include <QLocale>

namespace platform {

// Sets the default QLocale used by every number and date text of the program.
void ApplyProgramLocale();
QLocale ProgramLocale();

// Gives the system locale, which Qt's own file dialog writes its dates and sizes in, the program
// locale's month names, date and time formats and decimal separator ("13/12/26 09:05", not
// "13 Dec 2026"; "9,21 MiB"), unless LC_ALL names another. It must run before anything reads the
// system locale (before the application object is made); the environment the program hands on
// to the programs it starts, and the C library's locale, are left as they were.
void SystemFormatsInProgramLocale();

}  // namespace platform
