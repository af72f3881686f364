/*
 * Runs a loopback server script under Python and reads its ready line. start writes the script,
 * launches it, and gathers standard output until a newline arrives or the deadline passes.
 * failureText explains an empty result, using the recorded launch error or else the server's
 * output. The destructor kills a process that is still running.
 */
#include "loopback_process.h"

#include <QDeadlineTimer>
#include <QFile>

LoopbackProcess::~LoopbackProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        // The wait is bounded to five seconds so a stuck process cannot hang teardown, and its
        // result is not checked.
        process_.waitForFinished(5000);
    }
}

QByteArray LoopbackProcess::start(const QString& folder, const char* script, const QStringList& args,
                                  int waitMs, const QString& errorFile)
{
    const QString path = folder + QStringLiteral("/server.py");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("cannot write the server script");
        return {};
    }
    f.write(script);
    f.close();
    errorFile_ = errorFile;
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // Set before start because the redirection applies to the process being launched; without a
    // file, stderr stays in a pipe that failureText reads.
    if (!errorFile_.isEmpty()) process_.setStandardErrorFile(errorFile_);
    process_.start(QStringLiteral("/usr/bin/python3"), QStringList{path} + args);
    if (!process_.waitForStarted(10000)) {
        error_ = process_.errorString();
        return {};
    }
    QDeadlineTimer deadline(waitMs);
    QByteArray out;
    // Output may come in several chunks, so it accumulates until it holds a newline. Example: with
    // waitMs 30000 and the line arriving after 2 s, this returns after about 2 s.
    while (!deadline.hasExpired() && !out.contains('\n')) {
        // The timeout never drops below 1 ms as the deadline nears. When nothing is ready and the
        // process has stopped, the loop ends early.
        if (process_.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            out += process_.readAllStandardOutput();
        else if (process_.state() != QProcess::Running)
            break;
    }
    return out.trimmed();
}

QString LoopbackProcess::failureText(const QByteArray& out)
{
    // A launch failure wins, since then the process produced no output worth reporting.
    if (!error_.isEmpty()) return error_;
    if (errorFile_.isEmpty()) return QString::fromUtf8(out + process_.readAllStandardError());
    QFile err(errorFile_);
    return QString::fromUtf8(out + (err.open(QIODevice::ReadOnly) ? err.readAll() : QByteArray()));
}
