// The suite's FTP program: its only window, frmMainFTP, for one user's transfers with a server.

#include <QApplication>
#include <QStringList>

#include "ftp/widgets/frm_main_ftp.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/program_locale.h"
#include "platform/widgets/interactive_message_box.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::ApplyProgramLocale();
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    platform::SetCommandLineText(args.join(QLatin1Char(' ')));
    platform::SetMessageBoxAnswerer(std::make_shared<platform::InteractiveAnswerer>());

    ftp::frmMainFTP window;
    window.show();
    return app.exec();
}
