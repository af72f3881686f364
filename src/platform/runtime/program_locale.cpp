#include "platform/runtime/program_locale.h"

#include "platform/runtime/settings.h"

namespace platform {

QLocale ProgramLocale()
{
    return QLocale(Setting(QStringLiteral("Locale"), QStringLiteral("es_AR")));
}

void ApplyProgramLocale()
{
    QLocale::setDefault(ProgramLocale());
}

}  // namespace platform
