#include "platform/runtime/program_locale.h"

#include <mutex>

#include "platform/runtime/settings.h"

namespace platform {

namespace {

QString ProgramLocaleName()
{
    return Setting(QStringLiteral("Locale"), QStringLiteral("es_AR"));
}

}  // namespace

QLocale ProgramLocale()
{
    // Every amount of a list or a letter is written in it: the locale is made again only when
    // its setting changes.
    static std::mutex mutex;
    static QString name;
    static QLocale locale;
    const QString current = ProgramLocaleName();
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

void SystemFormatsInProgramLocale()
{
    // Qt reads the system locale's time and number categories from LC_TIME and LC_NUMERIC once,
    // when the system locale is first asked for; the C library reads the environment only when
    // the application object sets its locale, after the variables are back as they were (the
    // machine may not even have the program's locale installed, which would make the C library
    // fall back to "C" whole, and its numbers must stay "C" for the libraries that print them).
    // By the setting's text: a QLocale made here, before the variables are set, would read the
    // system locale as it stands.
    const QByteArray programa = (ProgramLocaleName() + QStringLiteral(".UTF-8")).toLatin1();
    const char* const categorias[] = {"LC_TIME", "LC_NUMERIC"};
    struct Antes {
        bool estaba;
        QByteArray valor;
    } antes[2];
    for (int i = 0; i < 2; ++i) {
        antes[i] = {qEnvironmentVariableIsSet(categorias[i]), qgetenv(categorias[i])};
        qputenv(categorias[i], programa);
    }
    (void)QLocale::system();
    for (int i = 0; i < 2; ++i) {
        if (antes[i].estaba)
            qputenv(categorias[i], antes[i].valor);
        else
            qunsetenv(categorias[i]);
    }
}

}  // namespace platform
