// The suite's FTP program: its only window, frmMainFTP, for one user's transfers with a server.

#include <QApplication>

#include "ftp/widgets/frm_main_ftp.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/widgets/program_start.h"

int main(int argc, char** argv)
{
    platform::ProgramStart program(argc, argv);
    ftp::frmMainFTP window;
    window.show();
    const int status = QApplication::exec();
    // Ended by a signal: the window closes as when the user closes it.
    if (platform::EndRequested()) window.close();
    return status;
}
