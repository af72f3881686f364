#pragma once
// The server process behind a loopback test server: a Python script written to a folder and run
// with /usr/bin/python3, which prints one line (its ports, chosen free) once it listens. The
// process is killed when the object goes.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

class LoopbackProcess {
public:
    LoopbackProcess() = default;
    LoopbackProcess(const LoopbackProcess&) = delete;
    LoopbackProcess& operator=(const LoopbackProcess&) = delete;
    ~LoopbackProcess();

    // Writes the script as <folder>/server.py, runs it with the arguments after it and waits up to
    // `waitMs` for its first line, which is returned trimmed (empty when the server could not
    // start or stopped first). With an errorFile the server's error output goes there: nobody
    // reads it while the tests run, and a full pipe would stall the server.
    QByteArray start(const QString& folder, const char* script, const QStringList& args, int waitMs,
                     const QString& errorFile = QString());

    // Why the server did not start: the reason the process could not be run, or else what it
    // printed (`out`) followed by its error output.
    QString failureText(const QByteArray& out);

private:
    QProcess process_;
    QString errorFile_;
    QString error_;
};
