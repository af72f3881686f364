/*
 * Builds the program's locale from the "Locale" setting, es_AR when unset, and makes it Qt's
 * default.
 */
#include "platform/program_locale.h"

#include "platform/settings.h"

namespace platform {

QLocale ProgramLocale() { return QLocale(Setting(QStringLiteral("Locale"), QStringLiteral("es_AR"))); }

void ApplyProgramLocale() { QLocale::setDefault(ProgramLocale()); }

}  // namespace platform
