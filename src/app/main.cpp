// The balance-letter program: lists customers with pending balances, builds their ledgers and
// balance letters, and sends them by e-mail or WhatsApp.

#include <QApplication>
#include <QStringList>

#include "platform/app_info.h"
#include "platform/message_box.h"
#include "platform/program_locale.h"
#include "platform/widgets/date_picker.h"
#include "platform/widgets/interactive_message_box.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::ApplyProgramLocale();
    // The suite hands the session on the command line: the arguments joined by blanks.
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    platform::SetCommandLineText(args.join(QLatin1Char(' ')));
    platform::SetMessageBoxAnswerer(std::make_shared<platform::InteractiveAnswerer>());
    platform::InstallDatePicker();
    return 0;
}
