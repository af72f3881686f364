#include "platform/runtime/program_locale.h"

#include <mutex>

#include "platform/runtime/settings.h"

namespace platform {

QLocale ProgramLocale()
{
    // Every amount of a list or a letter is written in it: the locale is made again only when
    // its setting changes.
    static std::mutex mutex;
    static QString name;
    static QLocale locale;
    const QString current = Setting(QStringLiteral("Locale"), QStringLiteral("es_AR"));
    std::lock_guard<std::mutex> lock(mutex);
    if (current != name || name.isNull()) {
        locale = QLocale(current);
        name = current;
    }
    return locale;
}

void ApplyProgramLocale()
{
    QLocale::setDefault(ProgramLocale());
}

}  // namespace platform
