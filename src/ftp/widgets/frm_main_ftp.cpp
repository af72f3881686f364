/*
 * Builds the FTP client window and drives a cFTP through it. The window has connection fields,
 * active/passive and TLS options, a binary/ASCII choice, a listing of the current server folder,
 * and buttons for transfers and folder changes. The constructor lays out the widgets and stores
 * the file and input dialogs as replaceable functions. It then calls Form_Load, which creates
 * mFTP, and only after that connects any signal to mFTP. Each action calls one cFTP method and
 * then, on success, RefreshList, which rebuilds the rows from Directory(); a row is matched back
 * to its entry by name. Transfers disable the controls while they run, and the window refuses to
 * close while mFTP is busy.
 */
#include "ftp/widgets/frm_main_ftp.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ftp/widgets/frm_msg.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/error_log.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/vb_keys.h"
#include "platform/widgets/widget_builder.h"

namespace ftp {

namespace {

// RefreshList adds the ".." row above the listing; it is not an entry of Directory(). Every action
// checks for it before looking a name up.
const QString kParentRow = QStringLiteral("..");

// The suite's per-user settings of this window: application "RIZADEdivaro", section
// "Settings", in an INI file of the user's configuration folder, readable by its owner only.
std::unique_ptr<QSettings> Ajustes()
{
    // Each call opens a fresh QSettings positioned in the "Settings" group; a caller keeps it
    // within a block so that its changes are written out when it is destroyed.
    auto s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                         QStringLiteral("RIZADEdivaro"), QStringLiteral("RIZADEdivaro"));
    s->beginGroup(QStringLiteral("Settings"));
    return s;
}

QString Segundos(const QElapsedTimer& timer)
{
    // Milliseconds become seconds with two decimals: 1234 ms is shown as 1.23.
    return vb::Format(static_cast<double>(timer.elapsed()) / 1000.0, QStringLiteral("###,##0.00"));
}

}  // namespace

frmMainFTP::frmMainFTP(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMainFTP"));
    InstallTransferWindows();

    auto* frame = platform::Build<QGroupBox>(
        this, {.name = "fraConexion", .text = QStringLiteral("Propiedades de Conexion")});
    Label1 = platform::Build<QLabel>(frame, {.name = "Label1", .text = QStringLiteral("Server:")});
    txtServer = platform::Build<QLineEdit>(frame, {.name = "txtServer"});
    Label2 = platform::Build<QLabel>(frame, {.name = "Label2", .text = QStringLiteral("Usuario:")});
    txtUser = platform::Build<QLineEdit>(frame, {.name = "txtUser"});
    Label3 = platform::Build<QLabel>(frame, {.name = "Label3", .text = QStringLiteral("Password:")});
    txtPassword = platform::Build<QLineEdit>(frame, {.name = "txtPassword"});
    Label4 = platform::Build<QLabel>(frame, {.name = "Label4", .text = QStringLiteral("Proxy:")});
    TxtProxy = platform::Build<QLineEdit>(frame, {.name = "TxtProxy"});
    Label5 = platform::Build<QLabel>(frame, {.name = "Label5", .text = QStringLiteral("Password:")});
    TxtProxyPass = platform::Build<QLineEdit>(frame, {.name = "TxtProxyPass"});
    // These three fields hide what is typed into them.
    for (QLineEdit* secreta : {txtPassword, TxtProxy, TxtProxyPass})
        secreta->setEchoMode(QLineEdit::Password);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtServer, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txtUser, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(txtPassword, 2, 1);
    grid->addWidget(Label4, 0, 2);
    grid->addWidget(TxtProxy, 0, 3);
    grid->addWidget(Label5, 1, 2);
    grid->addWidget(TxtProxyPass, 1, 3);

    auto* modo =
        platform::Build<QGroupBox>(this, {.name = "fraModo", .text = QStringLiteral("Modo de conexion")});
    optActive =
        platform::Build<QRadioButton>(modo, {.name = "optActive", .text = QStringLiteral("Conexion Activa")});
    optPassive = platform::Build<QRadioButton>(
        modo, {.name = "optPassive", .text = QStringLiteral("Conexion Pasiva")});
    chkTLS = platform::Build<QCheckBox>(modo, {.name = "chkTLS", .text = QStringLiteral("TLS explicito")});
    auto* modoLayout = new QVBoxLayout(modo);
    modoLayout->addWidget(optActive);
    modoLayout->addWidget(optPassive);
    modoLayout->addWidget(chkTLS);

    auto* tipo = platform::Build<QGroupBox>(
        this, {.name = "fraTipo", .text = QStringLiteral("Modo de Transferecia de archivos")});
    optBin = platform::Build<QRadioButton>(
        tipo, {.name = "optBin", .text = QStringLiteral("Transferencia de archivos binarios")});
    optAscii = platform::Build<QRadioButton>(
        tipo, {.name = "optAscii", .text = QStringLiteral("Transferencia de archivos ASCII")});
    auto* tipoLayout = new QVBoxLayout(tipo);
    tipoLayout->addWidget(optBin);
    tipoLayout->addWidget(optAscii);

    cmdConnect =
        platform::Build<QPushButton>(this, {.name = "cmdConnect", .text = QStringLiteral("&Conectar")});
    cmdDisconnect =
        platform::Build<QPushButton>(this, {.name = "cmdDisconnect", .text = QStringLiteral("&Desconectar")});
    auto* botonesConexion = new QVBoxLayout;
    botonesConexion->addWidget(cmdConnect);
    botonesConexion->addWidget(cmdDisconnect);
    botonesConexion->addStretch();
    // The mode and type boxes sit in the connection frame's grid, each spanning rows 2 and 3 of
    // columns 2 and 3.
    grid->addWidget(modo, 2, 2, 2, 1);
    grid->addWidget(tipo, 2, 3, 2, 1);

    TxtDir = platform::Build<QLineEdit>(this, {.name = "TxtDir"});
    lv = platform::Build<QTreeWidget>(this, {.name = "lv"});
    lv->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Last Accessed"),
                         QStringLiteral("Attributes")});
    lv->setRootIsDecorated(false);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->header()->resizeSection(0, 220);
    lv->header()->resizeSection(1, 110);
    lv->header()->resizeSection(2, 140);

    cmdDownload = platform::Build<QPushButton>(
        this, {.name = "cmdDownload", .text = QStringLiteral("Bajar Archivo del Servidor")});
    cmdDelete =
        platform::Build<QPushButton>(this, {.name = "cmdDelete", .text = QStringLiteral("Eliminar Item")});
    cmdRefresh =
        platform::Build<QPushButton>(this, {.name = "cmdRefresh", .text = QStringLiteral("Refrescar Lista")});
    cmdUpload = platform::Build<QPushButton>(
        this, {.name = "cmdUpload", .text = QStringLiteral("Subir Archivo al Server")});
    cmdRename = platform::Build<QPushButton>(
        this, {.name = "cmdRename", .text = QStringLiteral("Renombrar Archivo")});
    cmdCreateDir = platform::Build<QPushButton>(
        this, {.name = "cmdCreateDir", .text = QStringLiteral("Crear un Directorio")});
    pb = platform::Build<QProgressBar>(this, {.name = "pb"});
    // The bar stays hidden until EnTransferencia shows it for a transfer.
    pb->setVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(frame, 1);
    top->addLayout(botonesConexion);
    auto* fila1 = new QHBoxLayout;
    fila1->addWidget(cmdDownload);
    fila1->addWidget(cmdDelete);
    fila1->addWidget(cmdRefresh);
    auto* fila2 = new QHBoxLayout;
    fila2->addWidget(cmdUpload);
    fila2->addWidget(cmdRename);
    fila2->addWidget(cmdCreateDir);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(TxtDir);
    main->addWidget(lv, 1);
    main->addLayout(fila1);
    main->addLayout(fila2);
    main->addWidget(pb);
    resize(760, 600);

    // The handlers reach the dialogs only through these members, so a dialog can be replaced
    // without changing a handler.
    dialogs.openFile = [this] { return QFileDialog::getOpenFileName(this); };
    dialogs.saveFile = [this](const QString& suggested) {
        // The save dialog suggests the remote file's name.
        return QFileDialog::getSaveFileName(this, QString(), suggested);
    };
    dialogs.inputBox = [this](const QString& prompt) {
        return QInputDialog::getText(this, platform::AppTitle(), prompt);
    };

    Form_Load();

    connect(cmdConnect, &QPushButton::clicked, this, &frmMainFTP::cmdConnect_Click);
    connect(cmdDisconnect, &QPushButton::clicked, this, &frmMainFTP::cmdDisconnect_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmMainFTP::cmdRefresh_Click);
    connect(cmdUpload, &QPushButton::clicked, this, &frmMainFTP::cmdUpload_Click);
    connect(cmdDownload, &QPushButton::clicked, this, &frmMainFTP::cmdDownload_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMainFTP::cmdDelete_Click);
    connect(cmdRename, &QPushButton::clicked, this, &frmMainFTP::cmdRename_Click);
    connect(cmdCreateDir, &QPushButton::clicked, this, &frmMainFTP::cmdCreateDir_Click);
    connect(lv, &QTreeWidget::itemDoubleClicked, this, &frmMainFTP::lv_DblClick);
    TxtDir->installEventFilter(this);
    connect(optActive, &QRadioButton::clicked, this, &frmMainFTP::optActive_Click);
    connect(optPassive, &QRadioButton::clicked, this, &frmMainFTP::optPassive_Click);
    connect(chkTLS, &QCheckBox::toggled, this, &frmMainFTP::chkTLS_Click);
    connect(optAscii, &QRadioButton::clicked, this, &frmMainFTP::optAscii_Click);
    connect(optBin, &QRadioButton::clicked, this, &frmMainFTP::optBin_Click);
    connect(mFTP, &cFTP::FileTransferProgress, this, &frmMainFTP::mFTP_FileTransferProgress);
}

frmMainFTP::~frmMainFTP() = default;

void frmMainFTP::Form_Load()
{
    // The window is mFTP's Qt parent, so mFTP is deleted with it.
    mFTP = new cFTP(this);
    // cFTP's errors are shown in the platform's error box, named after the routine that failed.
    mFTP->ErrorDialog = [](const vb::VbError& error, const QString& routine) {
        return platform::ShowErrorBox(error, -1, routine);
    };
    {
        auto s = Ajustes();
        // The server and user come from the last successful connection, which cmdConnect_Click
        // saved.
        platform::SetTextLikeVb(txtServer, s->value(QStringLiteral("Server")).toString());
        platform::SetTextLikeVb(txtUser, s->value(QStringLiteral("User")).toString());
    }
    // The password is asked for at every start: it is never kept on disk.
    mFTP->SetModePassive();
    // The start modes are set on mFTP here, and the option buttons below are checked to match
    // them.
    mFTP->SetTransferBinary();
    // The options show the modes the window starts with.
    optPassive->setChecked(true);
    optBin->setChecked(true);
    setWindowTitle(QStringLiteral("No Conectado."));
}

void frmMainFTP::Form_Unload()
{
    mFTP->CloseConnection();
}

void frmMainFTP::closeEvent(QCloseEvent* event)
{
    // The transfer's session is in use until its last block.
    if (mFTP->Busy()) {
        // The close is ignored, so the window stays open; closing again after the transfer goes
        // through.
        event->ignore();
        return;
    }
    // The connection is closed before the window goes.
    Form_Unload();
    event->accept();
}

bool frmMainFTP::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtDir && event->type() == QEvent::KeyPress) {
        // Keys that carry no character give 0 and pass straight to the line edit.
        qint16 ascii = platform::KeyAsciiFromQt(static_cast<const QKeyEvent*>(event));
        if (ascii != 0) {
            TxtDir_KeyPress(ascii);
            // A handler that sets the code to 0 swallows the key; any other key still reaches the
            // line edit.
            if (ascii == 0) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString frmMainFTP::TextoAtributos(const cDirItem& item)
{
    // Each flag becomes a three-character cell, " A " when set and " - " when clear. An entry with
    // only Normal set reads " -  -  -  -  N  -  -  -  - ".
    auto pieza = [](bool set, char letter) {
        return set ? QStringLiteral(" ") + QLatin1Char(letter) + QStringLiteral(" ") : QStringLiteral(" - ");
    };
    return pieza(item.Archive, 'A') + pieza(item.Compressed, 'C') + pieza(item.Directory, 'D') +
           pieza(item.Hidden, 'H') + pieza(item.Normal, 'N') + pieza(item.Offline, 'O') +
           pieza(item.ReadOnly, 'R') + pieza(item.System, 'S') + pieza(item.Temporary, 'T');
}

void frmMainFTP::cmdConnect_Click()
{
    const QString server = txtServer->text();
    const QString user = txtUser->text();
    // When the connection fails, a box is shown and the title, list and settings stay as they
    // were.
    if (!mFTP->OpenConnection(server, user, txtPassword->text(), Puerto)) {
        platform::MsgBox(QStringLiteral("No se pudo conectar"), vb::vbCritical,
                         QStringLiteral("Aviso al Operador"));
        return;
    }
    // After login, the working folder is set to the root, so the first listing starts there.
    mFTP->SetFTPDirectory(QStringLiteral("/"));
    setWindowTitle(QStringLiteral("Conectado a ") + server + QStringLiteral(" como ") + user +
                   QStringLiteral(" a la hora: ") + vb::CStr(QDateTime::currentDateTime()));
    RefreshList();
    // The settings are written only after a successful connection.
    auto s = Ajustes();
    s->setValue(QStringLiteral("Server"), server);
    s->setValue(QStringLiteral("User"), user);
    // A password that an earlier version kept in clear is removed.
    s->remove(QStringLiteral("Password"));
    s->sync();
    // After sync, the settings file is limited to reading and writing by its owner.
    QFile::setPermissions(s->fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void frmMainFTP::cmdDisconnect_Click()
{
    mFTP->CloseConnection();
    lv->clear();
    setWindowTitle(QStringLiteral("No Conectado"));
}

void frmMainFTP::EnTransferencia(bool on)
{
    // The list and the folder field are disabled as well, so no second request can start on the
    // busy session.
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdConnect, cmdDisconnect, cmdDownload, cmdDelete, cmdRefresh,
                                         cmdUpload, cmdRename, cmdCreateDir, lv, TxtDir})
        w->setEnabled(!on);
    pb->setVisible(on);
}

void frmMainFTP::cmdUpload_Click()
{
    // A cancelled dialog gives an empty path and so an empty remoto. The transfer is then skipped,
    // but the controls still toggle and the list is still refreshed.
    const QString local = dialogs.openFile();
    // The remote name is only the file-name part of the local path, trimmed.
    const QString remoto = vb::Trim(QFileInfo(local).fileName());
    EnTransferencia(true);
    QElapsedTimer inicio;
    // The timer covers only the FTPUploadFile call.
    inicio.start();
    if (!remoto.isEmpty()) {
        if (!mFTP->FTPUploadFile(local, remoto))
            platform::MsgBox(mFTP->GetLastErrorMessage());
        else
            platform::MsgBox(QStringLiteral("Subida de archivos completa en ") + Segundos(inicio) +
                             QStringLiteral(" segundos."));
    }
    EnTransferencia(false);
    RefreshList();
}

QTreeWidgetItem* frmMainFTP::FilaSeleccionada() const
{
    const QList<QTreeWidgetItem*> sel = lv->selectedItems();
    // The list allows a single selection, so there is at most one row.
    return sel.isEmpty() ? nullptr : sel.first();
}

void frmMainFTP::cmdDownload_Click()
{
    QTreeWidgetItem* fila = FilaSeleccionada();
    // Nothing happens when no row is selected or when the ".." row is selected.
    if (!fila || fila->text(0) == kParentRow) return;
    const QString remoto = fila->text(0);
    const cDirItem* entrada = mFTP->Directory().Item(remoto);
    // A folder is not downloaded. A name missing from Directory() gives nullptr and is still tried
    // as a file.
    if (entrada && entrada->Directory) return;
    // An empty or cancelled save path skips the transfer.
    const QString local = vb::Trim(dialogs.saveFile(remoto));
    EnTransferencia(true);
    QElapsedTimer inicio;
    inicio.start();
    if (!local.isEmpty()) {
        if (!mFTP->FTPDownloadFile(local, remoto))
            platform::MsgBox(mFTP->GetLastErrorMessage());
        else
            platform::MsgBox(QStringLiteral("Bajada completada en ") + Segundos(inicio) +
                             QStringLiteral(" Segundos."));
    }
    EnTransferencia(false);
    RefreshList();
}

void frmMainFTP::cmdDelete_Click()
{
    QTreeWidgetItem* fila = FilaSeleccionada();
    if (!fila || fila->text(0) == kParentRow) return;
    const QString nombre = fila->text(0);
    // Only a Yes answer goes on; No and closing the box both stop here.
    if (platform::MsgBox(
            QStringLiteral("Esta usted seguro que desea eliminar") + nombre + QStringLiteral("?"),
            vb::vbYesNo + vb::vbQuestion, QStringLiteral("Delete?")) != vb::vbYes)
        return;
    // The entry decides between removing a folder and deleting a file; a name missing from the
    // listing is treated as a file.
    const cDirItem* entrada = mFTP->Directory().Item(nombre);
    if (entrada && entrada->Directory) {
        if (mFTP->RemoveFTPDirectory(nombre)) {
            platform::MsgBox(
                QStringLiteral("El directorio ") + nombre + QStringLiteral(" fue eliminado correctamente"),
                vb::vbInformation);
            RefreshList();
            return;
        }
    } else if (mFTP->DeleteFTPFile(nombre)) {
        platform::MsgBox(
            QStringLiteral("El Archivo ") + nombre + QStringLiteral(" fue eliminado correctamente."),
            vb::vbInformation);
        RefreshList();
        return;
    }
    // This line is reached only when the chosen removal failed; it shows cFTP's last error.
    platform::MsgBox(mFTP->GetLastErrorMessage());
}

void frmMainFTP::cmdRename_Click()
{
    QTreeWidgetItem* fila = FilaSeleccionada();
    if (!fila || fila->text(0) == kParentRow) return;
    const QString nombre = fila->text(0);
    const cDirItem* entrada = mFTP->Directory().Item(nombre);
    // Folders are not renamed here; only a file name or a name missing from the listing goes on.
    if (entrada && entrada->Directory) return;
    const QString nuevo =
        vb::Trim(dialogs.inputBox(QStringLiteral("Por favor ingrese un nuevo nombre para este archivo:")));
    // A blank answer or a cancelled input ends without calling the server.
    if (nuevo.isEmpty()) return;
    if (mFTP->RenameFTPFile(nombre, nuevo)) {
        platform::MsgBox(QStringLiteral("Se ha renombrado al archivo correctamente"));
        RefreshList();
    } else {
        platform::MsgBox(mFTP->GetLastErrorMessage());
    }
}

void frmMainFTP::cmdCreateDir_Click()
{
    const QString nombre =
        vb::Trim(dialogs.inputBox(QStringLiteral("Por Favor ingrese el nombre para el directorio:")));
    // A blank name or a cancelled input creates nothing.
    if (nombre.isEmpty()) return;
    if (mFTP->CreateFTPDirectory(nombre)) {
        platform::MsgBox(
            QStringLiteral("El Directorio ") + nombre + QStringLiteral(" fue creado correctamente"),
            vb::vbInformation);
        RefreshList();
    } else {
        platform::MsgBox(mFTP->GetLastErrorMessage());
    }
}

void frmMainFTP::lv_DblClick()
{
    QTreeWidgetItem* fila = FilaSeleccionada();
    // The ".." row moves to the parent folder.
    if (fila && fila->text(0) == kParentRow) {
        mFTP->SetFTPDirectory(kParentRow);
    } else if (fila) {
        const QString nombre = fila->text(0);
        const cDirItem* entrada = mFTP->Directory().Item(nombre);
        // A folder entry changes the folder. The second lookup then decides whether to download,
        // and a file entry leads to cmdDownload_Click with the same row selected.
        if (entrada && entrada->Directory) mFTP->SetFTPDirectory(nombre);
        entrada = mFTP->Directory().Item(nombre);
        if (entrada && !entrada->Directory) cmdDownload_Click();
    }
    // The list is refreshed in every case, even when no row was selected.
    RefreshList();
}

void frmMainFTP::TxtDir_KeyPress(qint16& KeyAscii)
{
    // Only Enter (13) acts here; every other key is left to the line edit.
    if (KeyAscii != 13) return;
    // The list is refreshed only when the folder change succeeds; after a failure, the old list
    // stays.
    if (mFTP->SetFTPDirectory(TxtDir->text())) RefreshList();
}

void frmMainFTP::cmdRefresh_Click()
{
    RefreshList();
}

void frmMainFTP::optActive_Click()
{
    mFTP->SetModeActive();
}

void frmMainFTP::optPassive_Click()
{
    mFTP->SetModePassive();
}

void frmMainFTP::optAscii_Click()
{
    mFTP->SetTransferASCII();
}

void frmMainFTP::optBin_Click()
{
    mFTP->SetTransferBinary();
}

void frmMainFTP::chkTLS_Click()
{
    // toggled also fires when the box is changed from code, not only on a click.
    mFTP->SetExplicitTLS(chkTLS->isChecked());
}

void frmMainFTP::mFTP_FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes)
{
    // The last event reports the total as done: the bar then stands full rather than one block
    // short of it while the completion box is up.
    for (QProgressBar* bar : {FrmMsgForm().pb, pb}) {
        // Both the notification window's bar and this window's bar get the event's total and
        // position.
        SetBarRange(bar, lTotalBytes);
        SetBarValue(bar, lCurrentBytes);
    }
}

void frmMainFTP::RefreshList()
{
    // The folder field shows cFTP's current folder, trimmed.
    platform::SetTextLikeVb(TxtDir, vb::Trim(mFTP->GetFTPDirectory()));
    // "*.*" is the match-all filter, so every entry of the folder is listed.
    mFTP->GetDirectoryListing(QStringLiteral("*.*"));
    lv->clear();
    const QIcon carpeta = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon archivo = style()->standardIcon(QStyle::SP_FileIcon);
    // The ".." row always comes first, even at the root.
    auto* arriba = new QTreeWidgetItem(lv, QStringList{kParentRow});
    arriba->setIcon(0, carpeta);
    for (const cDirItem& item : mFTP->Directory()) {
        auto* fila = new QTreeWidgetItem(lv);
        fila->setText(0, item.Filename);
        if (item.Directory) {
            fila->setIcon(0, carpeta);
            // A folder shows a marker in place of its size, and its date and attribute columns
            // stay empty.
            fila->setText(1, QStringLiteral("< DIRECTORIO >"));
        } else {
            fila->setIcon(0, archivo);
            fila->setText(1, QString::number(item.FileSize));
            // The column shows the last write time, a date value turned back into a local
            // QDateTime.
            fila->setText(2, vb::Format(FromDateValue(item.LastWriteTime), QStringLiteral("General Date")));
            fila->setText(3, TextoAtributos(item));
        }
    }
}

}  // namespace ftp
