#pragma once
// The suite's FTP window: log in to a server, browse its folders in a list, and upload,
// download, rename and delete files and create and remove folders through one cFTP object.

#include <functional>

#include <QElapsedTimer>
#include <QWidget>

#include "ftp/c_ftp.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ftp {

// The dialogs the window asks through; tests replace them. Each gives "" when cancelled.
struct FtpWindowDialogs {
    std::function<QString()> openFile;                          // the open dialog
    std::function<QString(const QString& suggested)> saveFile;  // the save dialog
    std::function<QString(const QString& prompt)> inputBox;     // the input box, starting empty
};

class frmMainFTP : public QWidget {
    Q_OBJECT

public:
    explicit frmMainFTP(QWidget* parent = nullptr);
    ~frmMainFTP() override;

    cFTP* mFTP = nullptr;
    FtpWindowDialogs dialogs;
    int Puerto = 21;  // the server's port; the suite's servers listen on 21

    // Refills the folder box and the list from a new listing of the current folder.
    void RefreshList();
    // The attribute column of a file row: " A " " C " " D " " H " " N " " O " " R " " S " " T ",
    // each piece " - " when its flag is clear.
    static QString TextoAtributos(const cDirItem& item);

    QLabel* Label1;
    QLineEdit* txtServer;
    QLabel* Label2;
    QLineEdit* txtUser;
    QLabel* Label3;
    QLineEdit* txtPassword;
    QLabel* Label4;
    QLineEdit* TxtProxy;
    QLabel* Label5;
    QLineEdit* TxtProxyPass;
    QRadioButton* optActive;
    QRadioButton* optPassive;
    QCheckBox* chkTLS;
    QRadioButton* optBin;
    QRadioButton* optAscii;
    QPushButton* cmdConnect;
    QPushButton* cmdDisconnect;
    QLineEdit* TxtDir;
    QTreeWidget* lv;
    QPushButton* cmdDownload;
    QPushButton* cmdDelete;
    QPushButton* cmdRefresh;
    QPushButton* cmdUpload;
    QPushButton* cmdRename;
    QPushButton* cmdCreateDir;
    QProgressBar* pb;

    // ---- the window's handlers, each connected to its event ----
    // Creates mFTP, fills the server and user from the settings, starts in passive mode with
    // binary transfers; caption "No Conectado.".
    void Form_Load();
    // Closes the connection.
    void Form_Unload();
    void cmdConnect_Click();
    void cmdDisconnect_Click();
    void cmdRefresh_Click();
    void cmdUpload_Click();
    void cmdDownload_Click();
    void cmdDelete_Click();
    void cmdRename_Click();
    void cmdCreateDir_Click();
    void lv_DblClick();
    // Enter (13) moves to the folder typed in the box; other keys are left alone.
    void TxtDir_KeyPress(qint16& KeyAscii);
    void optActive_Click();
    void optPassive_Click();
    void optAscii_Click();
    void optBin_Click();
    void chkTLS_Click();
    // Both bars follow the transfer, and stand full once it reports its last byte.
    void mFTP_FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Commands stay disabled while a transfer runs: its blocks let window events through.
    void EnTransferencia(bool on);
    QTreeWidgetItem* FilaSeleccionada() const;
};

}  // namespace ftp
