/*
 * Implements the shared test helpers. They cover reading and writing files, a scoped program
 * folder and message-box answerer, and folder entries that are not plain files, made with POSIX
 * calls. They also give PDF text through pdftotext, query rows flattened to one string,
 * screenshots, and key input posted in a burst.
 */
#include "support/test_support.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include "platform/ado/ado.h"
#include "platform/runtime/app_info.h"

namespace testing_support {

std::shared_ptr<platform::ScriptedAnswerer> ScriptBoxes(std::initializer_list<int> answers)
{
    auto answerer = std::make_shared<platform::ScriptedAnswerer>(answers);
    // Replaces the process-wide answerer; the returned pointer shares that same answerer with the
    // test.
    platform::SetMessageBoxAnswerer(answerer);
    return answerer;
}

// The previous folder is captured before the new one is set, and the destructor restores it.
ProgramFolderScope::ProgramFolderScope() : previous_(platform::ProgramFolder())
{
    platform::SetProgramFolder(dir_.path());
}

ProgramFolderScope::~ProgramFolderScope()
{
    platform::SetProgramFolder(previous_);
}

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Open failures are silent: the path comes back either way.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    return path;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {

QString MakeSocketEntry(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // Names that would not fit sun_path with a terminating zero are refused. Because address was
    // zero-initialized, the copied name stays terminated.
    if (name.size() >= qsizetype(sizeof address.sun_path)) return {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    // Binding creates the socket entry in the folder; closing the descriptor leaves that entry
    // behind.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound ? path : QString();
}

}  // namespace

NoPlainFiles MakeNoPlainFiles(const QString& folder)
{
    NoPlainFiles made;
    const QString pipe = folder + QStringLiteral("/tuberia.conf");
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0) made.pipe = pipe;
    const QString link = folder + QStringLiteral("/enlace.conf");
    // The link is attempted only when the pipe exists, so a failed mkfifo leaves both of these
    // paths empty.
    if (!made.pipe.isEmpty() && QFile::link(pipe, link)) made.linkToPipe = link;
    made.socket = MakeSocketEntry(folder + QStringLiteral("/s.conf"));
    return made;
}

QString TextoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Output is read only after the process ends. If pdftotext is missing or runs past 30 s, the
    // result is empty or holds whatever was buffered.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString QueryRows(ado::Connection& cnn, const QString& sql)
{
    ado::Recordset rs;
    // A failed open returns error text in place of rows, so a comparison with expected rows fails
    // visibly. Example: rows (1,'a') and (2,NULL) give "1|a;2|NULL".
    if (!rs.Open(sql, &cnn)) return QStringLiteral("ERROR: ") + rs.LastError.Description;
    QStringList out;
    while (!rs.Eof()) {
        QStringList cols;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QVariant v = rs.Fields(i).Value();
            cols << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        out << cols.join(QLatin1Char('|'));
        rs.MoveNext();
    }
    return out.join(QLatin1Char(';'));
}

QString ScreenshotFolder()
{
    const QString chosen = qEnvironmentVariable("SALDOS_SCREENSHOTS");
    // An empty variable counts as unset.
    const QString folder = chosen.isEmpty() ? QStringLiteral(SALDOS_SCREENSHOTS_DIR) : chosen;
    QDir().mkpath(folder);
    return folder;
}

QString SaveScreenshot(QWidget& widget, const QString& name)
{
    const QString path = ScreenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    // An unwritable path or a failed save gives an empty string.
    return widget.grab().save(path) ? path : QString();
}

void TypeAtOnce(QWidget& window, const QString& keys)
{
    QWindow* w = window.window()->windowHandle();
    // A widget that has no native window handle receives no keys.
    if (!w) return;
    for (const QChar c : keys) {
        // Letters map to their upper-case code, which matches Qt::Key_A to Key_Z, while the event
        // text keeps the typed character. Example: 'a' posts key 0x41 with text "a"; '\r' becomes
        // Key_Return.
        const int k = c == QLatin1Char('\r') ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, QString(c)));
    }
    // Sent from here, not from an event loop's round: a yield inside one key's handling then hands
    // on the next ones, as it does with keys waiting in the window system's queue.
    QCoreApplication::sendPostedEvents();
    // This final pass handles events that the keys themselves posted, such as a deferred Tab.
    QApplication::processEvents();
}

bool ShowsItsStart(const QLineEdit& box)
{
    const QRect caret = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Both conditions must hold. Example: for a box 200 pixels wide, the caret at position 0 must
    // be drawn left of x = 50.
    return box.cursorPosition() == 0 && caret.left() < box.width() / 4;
}

}  // namespace testing_support
