#pragma once
// Where the FTP class shows its progress: the progress window (its bar and its response line)
// and the notification window (its bar and its progress text). The class sets them and never
// shows them. The windows live in ftp/widgets and are installed there; until then nothing is
// shown, so the class runs without a display.

#include <memory>

#include <QString>

namespace ftp {

class TransferDisplay {
public:
    virtual ~TransferDisplay() = default;
    // The bar of the notification window when `notification`, else that of the progress window.
    virtual void SetBar(bool notification, qint64 maximum, qint64 value) = 0;
    virtual void SetBarValue(bool notification, qint64 value) = 0;
    // The progress text of the notification window.
    virtual void SetProgressText(const QString& text) = 0;
    // The server's response on the progress window's second line, repainted at once.
    virtual void SetServerResponse(const QString& text) = 0;
};

// nullptr restores the display that shows nothing.
void SetTransferDisplay(std::shared_ptr<TransferDisplay> display);
TransferDisplay& CurrentTransferDisplay();

}  // namespace ftp
