#pragma once
// Helpers shared by the test programs.

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "platform/runtime/message_box.h"

class QLineEdit;
class QWidget;

namespace ado {
class Connection;
}

namespace testing_support {

// The folder the tests save their screenshots in, made when missing: $SALDOS_SCREENSHOTS when set,
// else "screenshots" in the build folder (each build its own, never a fixed /tmp path).
QString ScreenshotFolder();
// Saves the widget as it shows as <ScreenshotFolder>/<name>.png: the file's path, empty when it
// could not be written.
QString SaveScreenshot(QWidget& widget, const QString& name);

// Types the keys as a user typing faster than the window handles them: every press and release
// waits in the window's queue before the first is handled, and each goes to the control that has
// the focus when its turn comes, as the window system hands keys over; a handler that yields to
// the message loop lets the next ones through. "\r" is Enter. Returns once the keys
// and what they left for later (a posted Tab) are handled.
void TypeAtOnce(QWidget& window, const QString& keys);

// Whether a text box shows the start of its text: the caret at the first place, drawn at the
// box's left edge (a box scrolled to the end of a long text draws it at the right).
bool ShowsItsStart(const QLineEdit& box);

// Installs a fresh scripted answerer for the scope of a test and gives it back.
std::shared_ptr<platform::ScriptedAnswerer> ScriptBoxes(std::initializer_list<int> answers = {});

// A temporary folder used as the program folder for the scope of the object.
class ProgramFolderScope {
public:
    ProgramFolderScope();
    ~ProgramFolderScope();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Writes a file (bytes as given) and returns its path.
QString WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Entries of a folder that are no plain file, made in `folder`: a named pipe ("tuberia.conf"), a
// link to it ("enlace.conf") and a local socket, bound and closed ("s.conf": its entry stays).
// Each path is empty when its entry could not be made.
struct NoPlainFiles {
    QString pipe;
    QString linkToPipe;
    QString socket;
    bool made() const { return !pipe.isEmpty() && !linkToPipe.isEmpty() && !socket.isEmpty(); }
};
NoPlainFiles MakeNoPlainFiles(const QString& folder);

// The text of a PDF file as a reader sees it (pdftotext, layout kept), pages split by form feeds.
QString TextoPdf(const QString& pdf);

// The rows of a query on `cnn`: columns joined by "|", rows by ";", Null as "NULL"; "ERROR: ..."
// when it does not open.
QString QueryRows(ado::Connection& cnn, const QString& sql);

}  // namespace testing_support
