// The FTP window on the offscreen platform, driven like a user against a loopback server.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "ftp/widgets/frm_main_ftp.h"
#include "ftp/widgets/frm_msg.h"
#include "ftp_server.h"
#include "platform/suite/info_equipo.h"
#include "support/test_support.h"

using namespace ftp;
using namespace platform;

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Opens the INI settings in user scope under the name the window uses. Each call returns a fresh
// object that reads the current file.
QSettings Ajustes()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("RIZADEdivaro"),
                     QStringLiteral("RIZADEdivaro"));
}

// Lists the prompts of every box answered so far, in order.
QStringList Prompts(const platform::ScriptedAnswerer& boxes)
{
    QStringList out;
    for (const auto& r : boxes.asked()) out << r.prompt;
    return out;
}

// Each test gets a clean settings file, scripted box answers, and a shown window pointed at the
// loopback server's port. The file and input dialogs are replaced by lambdas that return the
// fixture's fields and record what they were given.
class FtpWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << server.errorText().toStdString();
        // Cleared before the window is built, because the constructor fills the server and user
        // fields from these settings.
        Ajustes().clear();
        boxes = testing_support::ScriptBoxes();
        window = std::make_unique<frmMainFTP>();
        // Set directly on the window because Connect fills only the server, user and password
        // fields.
        window->Puerto = server.port();
        window->mFTP->SetTimeoutSeconds(10);
        // The lambdas read the fields when the dialog is called, so a test sets nextOpen, nextSave
        // or nextInput before clicking.
        window->dialogs.openFile = [this] { return nextOpen; };
        window->dialogs.saveFile = [this](const QString& suggested) {
            suggestedSave = suggested;
            return nextSave;
        };
        window->dialogs.inputBox = [this](const QString& prompt) {
            inputPrompts << prompt;
            return nextInput;
        };
        window->show();
    }
    void TearDown() override
    {
        // window is null if an assertion in SetUp stopped before it was created.
        if (window) window->close();
    }
    // Connects like a user, by filling the fields and clicking. The outcome shows in the title,
    // the list and the boxes.
    void Connect(const QString& password = QString::fromLatin1(LoopbackFtpServer::kPassword))
    {
        window->txtServer->setText(server.host());
        window->txtUser->setText(QString::fromLatin1(LoopbackFtpServer::kUser));
        window->txtPassword->setText(password);
        QTest::mouseClick(window->cmdConnect, Qt::LeftButton);
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < window->lv->topLevelItemCount(); ++i)
            rows << window->lv->topLevelItem(i)->text(0);
        return rows;
    }
    // Returns the first top-level row whose first column equals name, or null.
    QTreeWidgetItem* Row(const QString& name) const
    {
        for (int i = 0; i < window->lv->topLevelItemCount(); ++i)
            if (window->lv->topLevelItem(i)->text(0) == name) return window->lv->topLevelItem(i);
        return nullptr;
    }
    // The commands act on the current, selected row, so both are set. A failed ASSERT here returns
    // only from this helper.
    void Select(const QString& name)
    {
        QTreeWidgetItem* row = Row(name);
        ASSERT_NE(row, nullptr) << name.toStdString();
        window->lv->setCurrentItem(row);
        row->setSelected(true);
    }
    // Clicks once, then double-clicks, at the row's centre on the viewport, which is the widget
    // that receives mouse events in a tree view.
    void DoubleClick(const QString& name)
    {
        QTreeWidgetItem* row = Row(name);
        ASSERT_NE(row, nullptr) << name.toStdString();
        const QPoint at = window->lv->visualItemRect(row).center();
        QTest::mouseClick(window->lv->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(window->lv->viewport(), Qt::LeftButton, {}, at);
    }

    LoopbackFtpServer server;
    QTemporaryDir local;
    std::shared_ptr<platform::ScriptedAnswerer> boxes;
    std::unique_ptr<frmMainFTP> window;
    // An empty value is taken as a cancelled open dialog.
    QString nextOpen;
    QString nextSave;
    QString nextInput;
    // Records the file name the window proposes in the save dialog.
    QString suggestedSave;
    // Records the prompt of each input box, in order.
    QStringList inputPrompts;
};

// The defaults are passive, binary and no TLS. A failed log-in shows one critical box and saves
// nothing. A successful one saves the server and user, but not the password, in a file only its
// owner can read. A new window then loads them.
TEST_F(FtpWindow, ConnectingRemembersServerAndUserButNeverThePassword)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("No Conectado."));
    EXPECT_TRUE(window->optPassive->isChecked());
    EXPECT_TRUE(window->optBin->isChecked());
    EXPECT_FALSE(window->chkTLS->isChecked());

    Connect(QStringLiteral("equivocada"));
    ASSERT_EQ(boxes->asked().size(), 1u);
    EXPECT_EQ(boxes->asked()[0].prompt, QStringLiteral("No se pudo conectar"));
    EXPECT_EQ(boxes->asked()[0].style, vb::vbCritical);
    EXPECT_EQ(boxes->asked()[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("No Conectado."));
    EXPECT_FALSE(Ajustes().contains(QStringLiteral("Settings/Server")));

    Connect();
    EXPECT_EQ(boxes->asked().size(), 1u);
    EXPECT_TRUE(
        window->windowTitle().startsWith(QStringLiteral("Conectado a 127.0.0.1 como usuario a la hora: ")))
        << window->windowTitle().toStdString();
    EXPECT_EQ(window->TxtDir->text(), QStringLiteral("/"));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("..")});
    QSettings s = Ajustes();
    EXPECT_EQ(s.value(QStringLiteral("Settings/Server")).toString(), server.host());
    EXPECT_EQ(s.value(QStringLiteral("Settings/User")).toString(), QStringLiteral("usuario"));
    EXPECT_FALSE(s.contains(QStringLiteral("Settings/Password")));
    // The raw file is searched, not only known keys, so the text is stored under no key at all.
    EXPECT_FALSE(ReadFile(s.fileName()).contains("clave"));
    // The group-read and other-read permission bits must both be clear.
    EXPECT_EQ(QFile::permissions(s.fileName()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    frmMainFTP next;
    EXPECT_EQ(next.txtServer->text(), server.host());
    EXPECT_EQ(next.txtUser->text(), QStringLiteral("usuario"));
    EXPECT_EQ(next.txtPassword->text(), QString());

    QTest::mouseClick(window->cmdDisconnect, Qt::LeftButton);
    // After disconnecting, the title has no final dot, unlike the title at start.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("No Conectado"));
    EXPECT_EQ(window->lv->topLevelItemCount(), 0);
    EXPECT_EQ(window->TxtDir->text(), QStringLiteral("/"));
}

// The boxes the window fills show the start of their texts: the server and user it remembers, and
// a long folder opened on the server.
TEST_F(FtpWindow, FilledBoxesShowTheStartOfALongText)
{
    const QString servidor =
        QStringLiteral("ftp.") + QString(120, QLatin1Char('s')) + QStringLiteral(".example");
    const QString usuario = QStringLiteral("usuario_") + QString(100, QLatin1Char('u'));
    {
        // QSettings writes its values when it is destroyed, so this scope ends before the new
        // window reads them.
        QSettings s = Ajustes();
        s.setValue(QStringLiteral("Settings/Server"), servidor);
        s.setValue(QStringLiteral("Settings/User"), usuario);
    }
    frmMainFTP otra;
    otra.show();
    // Waiting until the window is exposed makes the fields laid out at their real widths before
    // the check.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&otra));
    EXPECT_EQ(otra.txtServer->text(), servidor);
    EXPECT_TRUE(testing_support::ShowsItsStart(*otra.txtServer));
    EXPECT_TRUE(testing_support::ShowsItsStart(*otra.txtUser));
    otra.close();

    const QString carpeta = QStringLiteral("carpeta_") + QString(150, QLatin1Char('c'));
    ASSERT_TRUE(QDir().mkpath(server.file(carpeta)));
    Connect();
    DoubleClick(carpeta);
    EXPECT_EQ(window->TxtDir->text(), QLatin1Char('/') + carpeta);
    EXPECT_TRUE(testing_support::ShowsItsStart(*window->TxtDir));
}

// An upload disables the list and buttons and shows the bar while running, then reports its time.
// A refresh picks up a new server file. Rename and delete show their boxes, and a refused delete
// shows the server's reply.
TEST_F(FtpWindow, UploadRefreshRenameAndDelete)
{
    Connect();
    const QByteArray data(510, 'x');
    nextOpen = WriteFile(local.filePath(QStringLiteral("informe.txt")), data);
    bool disabledDuringTransfer = false;
    bool barShown = false;
    // Sampled inside the progress signal, that is, while the transfer runs.
    QObject::connect(window->mFTP, &cFTP::FileTransferProgress, [&](qint64, qint64) {
        disabledDuringTransfer =
            !window->cmdRefresh->isEnabled() && !window->cmdConnect->isEnabled() && !window->lv->isEnabled();
        barShown = window->pb->isVisible();
    });
    QTest::mouseClick(window->cmdUpload, Qt::LeftButton);
    EXPECT_TRUE(disabledDuringTransfer);
    EXPECT_TRUE(barShown);
    EXPECT_FALSE(window->pb->isVisible());
    EXPECT_TRUE(window->cmdRefresh->isEnabled());
    ASSERT_EQ(boxes->asked().size(), 1u);
    // The seconds are printed with a comma and two decimals, for example "0,05".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Subida de archivos completa en \\d+,\\d\\d segundos\\.$"))
                    .match(boxes->asked()[0].prompt)
                    .hasMatch())
        << boxes->asked()[0].prompt.toStdString();
    EXPECT_EQ(ReadFile(server.file(QStringLiteral("informe.txt"))), data);
    QTreeWidgetItem* row = Row(QStringLiteral("informe.txt"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1), QStringLiteral("510"));
    EXPECT_EQ(row->text(3), QStringLiteral(" -  -  -  -  N  -  -  -  - "));
    EXPECT_FALSE(row->text(2).isEmpty());

    // A file that appears on the server shows after a refresh.
    WriteFile(server.file(QStringLiteral("otro.dat")), "12345");
    EXPECT_EQ(Row(QStringLiteral("otro.dat")), nullptr);
    QTest::mouseClick(window->cmdRefresh, Qt::LeftButton);
    ASSERT_NE(Row(QStringLiteral("otro.dat")), nullptr);
    EXPECT_EQ(Rows().first(), QStringLiteral(".."));

    Select(QStringLiteral("otro.dat"));
    // The blanks around the name are trimmed, as the file's new name on the server shows.
    nextInput = QStringLiteral("  renombrado.dat ");
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    EXPECT_EQ(inputPrompts,
              QStringList{QStringLiteral("Por favor ingrese un nuevo nombre para este archivo:")});
    EXPECT_EQ(Prompts(*boxes).last(), QStringLiteral("Se ha renombrado al archivo correctamente"));
    EXPECT_TRUE(QFile::exists(server.file(QStringLiteral("renombrado.dat"))));
    EXPECT_NE(Row(QStringLiteral("renombrado.dat")), nullptr);
    EXPECT_EQ(Row(QStringLiteral("otro.dat")), nullptr);

    // Delete asks first; No keeps the file.
    boxes->clear();
    // No to the confirmation keeps the file.
    boxes->push(vb::vbNo);
    Select(QStringLiteral("renombrado.dat"));
    QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
    ASSERT_EQ(boxes->asked().size(), 1u);
    EXPECT_EQ(boxes->asked()[0].prompt,
              QStringLiteral("Esta usted seguro que desea eliminarrenombrado.dat?"));
    EXPECT_EQ(boxes->asked()[0].style, vb::vbYesNo + vb::vbQuestion);
    EXPECT_EQ(boxes->asked()[0].title, QStringLiteral("Delete?"));
    EXPECT_TRUE(QFile::exists(server.file(QStringLiteral("renombrado.dat"))));

    boxes->push(vb::vbYes);
    Select(QStringLiteral("renombrado.dat"));
    QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(Prompts(*boxes).last(),
              QStringLiteral("El Archivo renombrado.dat fue eliminado correctamente."));
    EXPECT_EQ(boxes->asked().back().style, vb::vbInformation);
    EXPECT_FALSE(QFile::exists(server.file(QStringLiteral("renombrado.dat"))));
    EXPECT_EQ(Row(QStringLiteral("renombrado.dat")), nullptr);

    // A failing delete shows the server's own answer and leaves the list as it was.
    boxes->clear();
    boxes->push(vb::vbYes);
    // Removed on the server behind the window's back, so the delete is refused with 550 while the
    // row is still listed.
    QFile::remove(server.file(QStringLiteral("informe.txt")));
    Select(QStringLiteral("informe.txt"));
    QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
    // Two boxes: the confirmation, then the server's reply.
    ASSERT_EQ(boxes->asked().size(), 2u);
    EXPECT_TRUE(boxes->asked()[1].prompt.startsWith(QStringLiteral("550 ")))
        << boxes->asked()[1].prompt.toStdString();
    EXPECT_NE(Row(QStringLiteral("informe.txt")), nullptr);
}

// A created folder is listed as "< DIRECTORIO >" with no attributes. A double-click opens a
// folder, goes up through "..", or downloads a file. Enter in the folder box moves there, and an
// empty folder can be deleted.
TEST_F(FtpWindow, FoldersOpenWithADoubleClickAndFilesDownload)
{
    Connect();
    nextInput = QStringLiteral("carpeta");
    QTest::mouseClick(window->cmdCreateDir, Qt::LeftButton);
    EXPECT_EQ(Prompts(*boxes).last(), QStringLiteral("El Directorio carpeta fue creado correctamente"));
    ASSERT_NE(Row(QStringLiteral("carpeta")), nullptr);
    EXPECT_EQ(Row(QStringLiteral("carpeta"))->text(1), QStringLiteral("< DIRECTORIO >"));
    EXPECT_EQ(Row(QStringLiteral("carpeta"))->text(3), QString());

    WriteFile(server.file(QStringLiteral("carpeta/dentro.bin")), QByteArray(700, 'q'));
    DoubleClick(QStringLiteral("carpeta"));
    EXPECT_EQ(window->TxtDir->text(), QStringLiteral("/carpeta"));
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral(".."), QStringLiteral("dentro.bin")}));

    // Double-clicking a file downloads it as the download button does.
    boxes->clear();
    nextSave = local.filePath(QStringLiteral("bajado.bin"));
    // The save dialog is offered the row's name, and the file is written where that dialog
    // answered.
    DoubleClick(QStringLiteral("dentro.bin"));
    EXPECT_EQ(suggestedSave, QStringLiteral("dentro.bin"));
    EXPECT_EQ(ReadFile(nextSave), QByteArray(700, 'q'));
    ASSERT_EQ(boxes->asked().size(), 1u);
    EXPECT_TRUE(boxes->asked()[0].prompt.startsWith(QStringLiteral("Bajada completada en ")));
    EXPECT_TRUE(boxes->asked()[0].prompt.endsWith(QStringLiteral(" Segundos.")));

    DoubleClick(QStringLiteral(".."));
    EXPECT_EQ(window->TxtDir->text(), QStringLiteral("/"));

    // The folder box moves on Enter; a folder that does not exist changes nothing.
    window->TxtDir->setText(QStringLiteral("/carpeta"));
    QTest::keyClick(window->TxtDir, Qt::Key_Return);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral(".."), QStringLiteral("dentro.bin")}));
    boxes->clear();
    window->TxtDir->setText(QStringLiteral("/no/existe"));
    // A folder that does not exist shows no box and leaves the list as it was.
    QTest::keyClick(window->TxtDir, Qt::Key_Return);
    EXPECT_TRUE(boxes->asked().empty());
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral(".."), QStringLiteral("dentro.bin")}));

    // A folder is removed with its own message once it is empty.
    QFile::remove(server.file(QStringLiteral("carpeta/dentro.bin")));
    // Goes up first, because the folder is deleted from its parent's list.
    DoubleClick(QStringLiteral(".."));
    boxes->clear();
    boxes->push(vb::vbYes);
    Select(QStringLiteral("carpeta"));
    QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(Prompts(*boxes).last(), QStringLiteral("El directorio carpeta fue eliminado correctamente"));
    EXPECT_FALSE(QFileInfo::exists(server.file(QStringLiteral("carpeta"))));

    WriteFile(server.file(QStringLiteral("Leeme.txt")), "hola");
    QDir(server.root()).mkdir(QStringLiteral("Respaldos"));
    QTest::mouseClick(window->cmdRefresh, Qt::LeftButton);
    // SaveScreenshot returns an empty value when it fails.
    EXPECT_FALSE(testing_support::SaveScreenshot(*window, QStringLiteral("ftp_window")).isEmpty());
}

// A local file error of a transfer shows the suite's error box (Abort, Retry, Ignore) and leaves
// its line in the temporary folder's "KQERR.LOG" (TMP, as TEMP is set).
TEST_F(FtpWindow, ATransferErrorShowsTheErrorBoxAndWritesTheTemporaryLog)
{
    // TEMP is set to "x" and TMP to a fresh folder, so the log can only land in TMP's folder. Both
    // are restored right after the click, before any ASSERT can return.
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TEMP"), oldTmp = qgetenv("TMP");
    qputenv("TEMP", "x");
    qputenv("TMP", temp.path().toUtf8());
    WriteFile(server.file(QStringLiteral("d.bin")), QByteArray(600, 'd'));
    Connect();
    boxes->clear();
    // The only scripted answer is Abort, so the error box ends the download.
    boxes->push(vb::vbAbort);
    nextSave = local.filePath(QStringLiteral("no-existe/d.bin"));
    Select(QStringLiteral("d.bin"));
    QTest::mouseClick(window->cmdDownload, Qt::LeftButton);
    qputenv("TEMP", oldTemp);
    qputenv("TMP", oldTmp);

    ASSERT_FALSE(boxes->asked().empty());
    const auto& box = boxes->asked()[0];
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (")))
        << box.prompt.toStdString();
    EXPECT_TRUE(box.title.endsWith(QStringLiteral(" - ftpdownloadfile Aviso al operador!!! - 2 ")))
        << box.title.toStdString();
    EXPECT_EQ(box.style, vb::vbAbortRetryIgnore + vb::vbCritical);
    const QString log = QString::fromLatin1(ReadFile(temp.filePath(QStringLiteral("KQERR.LOG"))));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Rutina: - ftpdownloadfile Mensaje Ha ocurrido el Siguiente Error")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Abortar")));
    // The aborted download creates no file at the path the save dialog gave.
    EXPECT_FALSE(QFileInfo::exists(nextSave));
}

// With no row, or only "..", selected, download, delete and rename show no box and ask for no
// input.
TEST_F(FtpWindow, CommandsWithoutARowDoNothing)
{
    Connect();
    boxes->clear();
    window->lv->clearSelection();
    QTest::mouseClick(window->cmdDownload, Qt::LeftButton);
    QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    Select(QStringLiteral(".."));
    QTest::mouseClick(window->cmdDownload, Qt::LeftButton);
    QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    EXPECT_TRUE(boxes->asked().empty());
    EXPECT_TRUE(inputPrompts.isEmpty());

    // Cancelling the open dialog transfers nothing and still refreshes the list.
    WriteFile(server.file(QStringLiteral("nuevo.txt")), "n");
    // An empty path acts as a cancelled open dialog. The list is refreshed anyway, so the new
    // server file shows.
    nextOpen.clear();
    QTest::mouseClick(window->cmdUpload, Qt::LeftButton);
    EXPECT_TRUE(boxes->asked().empty());
    EXPECT_NE(Row(QStringLiteral("nuevo.txt")), nullptr);
}

// After an upload both progress windows are hidden but keep their last texts and ranges. The bar
// maximum equals the file's 1000 bytes.
TEST_F(FtpWindow, ProgressWindowsStayHiddenAndKeepTheirTexts)
{
    Connect();
    nextOpen = WriteFile(local.filePath(QStringLiteral("p.bin")), QByteArray(1000, 'p'));
    QTest::mouseClick(window->cmdUpload, Qt::LeftButton);
    EXPECT_FALSE(FrmNotificacionForm().isVisible());
    EXPECT_FALSE(FrmMsgForm().isVisible());
    EXPECT_EQ(FrmNotificacionForm().LblProgreso->text(), QStringLiteral(",00 de ,00 MB"));
    EXPECT_EQ(FrmMsgForm().pb->maximum(), 1000);
    EXPECT_EQ(FrmNotificacionForm().windowTitle(), QStringLiteral("Recepcionando..."));
    EXPECT_EQ(FrmNotificacionForm().LblTitulo->text(),
              QStringLiteral("Recepcionando información de Puntos de Venta"));

    // A refusal by the server lands on the progress window's second line.
    EXPECT_FALSE(window->mFTP->DeleteFTPFile(QStringLiteral("no-existe.txt")));
    EXPECT_EQ(FrmMsgForm().Label1->text(), window->mFTP->GetLastErrorMessage());
    EXPECT_TRUE(FrmMsgForm().Label1->text().startsWith(QStringLiteral("550 ")));
}

// Answers OK and notes where both progress bars stood when each box came up.
class BarWatcher : public platform::MessageBoxAnswerer {
public:
    explicit BarWatcher(QProgressBar* own) : own_(own) {}
    int answer(const platform::MessageBoxRequest& request) override
    {
        seen.push_back({request.prompt, own_->isVisible(), own_->value(), own_->maximum(),
                        FrmMsgForm().pb->value(), FrmMsgForm().pb->maximum()});
        return vb::vbOK;
    }
    struct Seen {
        QString prompt;
        bool visible;
        int value, maximum, msgValue, msgMaximum;
    };
    std::vector<Seen> seen;

private:
    // The window's own bar, compared with the message form's bar at each box.
    QProgressBar* own_;
};

// The box that says the transfer is complete comes up over full bars, not one block short of the end.
TEST_F(FtpWindow, BarsStandFullWhenTheTransferIsComplete)
{
    Connect();
    auto watcher = std::make_shared<BarWatcher>(window->pb);
    platform::SetMessageBoxAnswerer(watcher);
    nextOpen = WriteFile(local.filePath(QStringLiteral("lleno.bin")), QByteArray(1000, 'l'));
    QTest::mouseClick(window->cmdUpload, Qt::LeftButton);
    WriteFile(server.file(QStringLiteral("bajar.bin")), QByteArray(700, 'b'));
    // bajar.bin was written straight to the server, so a refresh is needed before it can be
    // selected.
    QTest::mouseClick(window->cmdRefresh, Qt::LeftButton);
    Select(QStringLiteral("bajar.bin"));
    nextSave = local.filePath(QStringLiteral("bajado.bin"));
    QTest::mouseClick(window->cmdDownload, Qt::LeftButton);

    // Exactly two boxes: one for the upload and one for the download.
    ASSERT_EQ(watcher->seen.size(), 2u);
    const std::pair<const char*, int> expected[] = {{"Subida de archivos completa en ", 1000},
                                                    {"Bajada completada en ", 700}};
    for (std::size_t i = 0; i < 2; ++i) {
        const BarWatcher::Seen& s = watcher->seen[i];
        SCOPED_TRACE(s.prompt.toStdString());
        EXPECT_TRUE(s.prompt.startsWith(QString::fromLatin1(expected[i].first)));
        EXPECT_TRUE(s.visible);
        EXPECT_EQ(s.maximum, expected[i].second);
        EXPECT_EQ(s.value, s.maximum);
        EXPECT_EQ(s.msgMaximum, expected[i].second);
        EXPECT_EQ(s.msgValue, s.msgMaximum);
    }
    EXPECT_FALSE(window->pb->isVisible());
}

// For each value of the chosen section, the notification window's skin and INI name, and the
// progress window's skin path, follow the table. There is one pass with no database link and one
// with the link answering "Demo".
TEST(FtpProgressWindows, SkinFollowsTheWorkstationStyleOfTheProgramsDatabase)
{
    testing_support::ProgramFolderScope folder;
    const QString identidad = gInfoEquipo->Identidad().toUpper();
    struct Case {
        const char* value;
        const char* skin;
        const char* ini;
    };
    const Case cases[] = {
        {nullptr, "Styles\\iTunes", "Normalitunes.ini"},  // no INI file at all
        {"1", "Styles\\Vista.cjstyles", ""},
        {"2", "Styles\\WinXP.Luna.cjstyles", ""},
        {"3", "Styles\\WinXP.Royale.cjstyles", ""},
        {"4", "Styles\\iTunes", "Normalitunes.ini"},
        {"0", "Styles\\Office2007.cjstyles", ""},
        {"5", "Styles\\Office2007.cjstyles", ""},
        {"abc", "Styles\\Office2007.cjstyles", ""},
    };
    // A program with a database names it through the link (in any case: the section is in
    // capitals); the FTP program installs none and reads the workstation's own section. The
    // other section holds a style that would show a wrong pick.
    struct Programa {
        const char* base;  // nullptr: no link
        QString seccion;
        QString otra;
    };
    const Programa programas[] = {
        {nullptr, identidad + QStringLiteral("_Styles"), identidad + QStringLiteral("_DEMOStyles")},
        {"Demo", identidad + QStringLiteral("_DEMOStyles"), identidad + QStringLiteral("_Styles")},
    };
    for (const Programa& p : programas) {
        if (p.base)
            SetEnlaceBaseDatos([base = QString::fromLatin1(p.base)] { return base; });
        else
            SetEnlaceBaseDatos(nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.base ? p.base : "(no database)") + " " +
                         (c.value ? c.value : "(none)"));
            // Removed each time, so the first case really runs with no INI file.
            QFile::remove(folder.file(QStringLiteral("qv215tz.ini")));
            if (c.value)
                WriteFile(
                    folder.file(QStringLiteral("qv215tz.ini")),
                    ("[" + p.otra + "]\r\nStyles=3x\r\n[" + p.seccion + "]\r\nStyles=" + c.value + "\r\n")
                        .toLatin1());
            // A new form for each case, so the skin is read from the file as it is now.
            FrmNotificacionRecepcioon form;
            QWidget other;
            form.CargarSkin(&other);
            EXPECT_EQ(form.SkinCargado().ruta, QString::fromLatin1(c.skin));
            EXPECT_EQ(form.SkinCargado().ini, QString::fromLatin1(c.ini));
            // The progress window takes the same section's skin.
            const FrmMsg msg;
            // The progress window's SkinPath property must end with the same skin as the
            // notification window's.
            EXPECT_TRUE(msg.property("SkinPath").toString().endsWith(QString::fromLatin1(c.skin)))
                << msg.property("SkinPath").toString().toStdString();
        }
    }
    // Clears the link so later tests see no database.
    SetEnlaceBaseDatos(nullptr);
}

// A QProgressBar range is an int. 3 GiB is above 2,147,483,647, so SetBarRange scales it: the
// maximum stays positive and half the size maps to half the maximum. 510 fits and is kept as it
// is.
TEST(FtpProgressWindows, LargeSizesScaleOnTheBar)
{
    QProgressBar bar;
    const qint64 size = 3LL * 1024 * 1024 * 1024;
    SetBarRange(&bar, size);
    SetBarValue(&bar, size / 2);
    EXPECT_GT(bar.maximum(), 0);
    EXPECT_EQ(bar.value(), bar.maximum() / 2);
    SetBarRange(&bar, 510);
    SetBarValue(&bar, 255);
    EXPECT_EQ(bar.maximum(), 510);
    EXPECT_EQ(bar.value(), 255);
}

}  // namespace
