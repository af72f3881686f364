/*
 * Holds one process-wide display for the FTP class's progress, starting with a NoDisplay whose
 * methods do nothing. SetTransferDisplay swaps it, and CurrentTransferDisplay returns a reference
 * to whichever display is installed.
 */
#include "ftp/transfer_display.h"

namespace ftp {

namespace {

class NoDisplay : public TransferDisplay {
public:
    void SetBar(bool, qint64, qint64) override {}
    void SetBarValue(bool, qint64) override {}
    void SetProgressText(const QString&) override {}
    void SetServerResponse(const QString&) override {}
};

std::shared_ptr<TransferDisplay>& Installed()
{
    static std::shared_ptr<TransferDisplay> display = std::make_shared<NoDisplay>();
    return display;
}

}  // namespace

void SetTransferDisplay(std::shared_ptr<TransferDisplay> display)
{
    Installed() = display ? std::move(display) : std::make_shared<NoDisplay>();
}

TransferDisplay& CurrentTransferDisplay()
{
    return *Installed();
}

}  // namespace ftp
