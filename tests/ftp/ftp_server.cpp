#include "ftp_server.h"

#include <QDeadlineTimer>
#include <QFile>

namespace {

const char kScript[] = R"PY(
import os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, user, password, mlsd = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]


class CutProducer:
    """Hands over the first 300 bytes, then drops both connections without a final reply."""

    def __init__(self, handler, fd):
        self.handler = handler
        self.data = fd.read(300)
        fd.close()
        self.sent = False

    def more(self):
        if not self.sent:
            self.sent = True
            return self.data
        self.handler.close()
        return b""


class Handler(FTPHandler):
    def push_dtp_data(self, data, isproducer=False, file=None, cmd=None):
        if cmd == "RETR" and file is not None and os.path.basename(file.name).startswith("cortar"):
            return FTPHandler.push_dtp_data(self, CutProducer(self, file), True, None, cmd)
        return FTPHandler.push_dtp_data(self, data, isproducer, file, cmd)


auth = DummyAuthorizer()
auth.add_user(user, password, root, perm="elradfmwMT")
Handler.authorizer = auth
Handler.permit_foreign_addresses = False
if mlsd != "mlsd":
    Handler.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k != "MLSD"}
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.address[1], flush=True)
server.serve_forever(timeout=0.2)
)PY";

}  // namespace

LoopbackFtpServer::LoopbackFtpServer(bool withMlsd)
{
    const QString script = scriptDir_.path() + QStringLiteral("/server.py");
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("cannot write the server script");
        return;
    }
    f.write(kScript);
    f.close();
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {script, root_.path(), QString::fromLatin1(kUser), QString::fromLatin1(kPassword),
                    withMlsd ? QStringLiteral("mlsd") : QStringLiteral("list")});
    if (!process_.waitForStarted(10000)) {
        error_ = process_.errorString();
        return;
    }
    QDeadlineTimer deadline(15000);
    QByteArray out;
    while (!deadline.hasExpired() && !out.contains('\n')) {
        if (process_.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            out += process_.readAllStandardOutput();
        else if (process_.state() != QProcess::Running)
            break;
    }
    port_ = out.trimmed().toInt();
    if (port_ <= 0) error_ = QString::fromUtf8(out + process_.readAllStandardError());
}

LoopbackFtpServer::~LoopbackFtpServer()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}
