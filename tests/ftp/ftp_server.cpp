/*
 * Starts a pyftpdlib server on loopback from the embedded script and reads back the port it bound.
 * The script takes the served root, the user, the password and a mode word as arguments. It prints
 * the port once, then serves until the process is killed. The constructor turns that printed text
 * into port_, and keeps the process's failure text when the result is not a positive number.
 */
#include "ftp_server.h"

namespace {

// A RETR of any file whose base name begins with "cortar" is handed to CutProducer, which sends
// the first 300 bytes once and then closes the control handler. Any mode word other than "mlsd"
// removes MLSD from the commands the handler accepts.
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
    const QByteArray out =
        process_.start(scriptDir_.path(), kScript,
                       {root_.path(), QString::fromLatin1(kUser), QString::fromLatin1(kPassword),
                        withMlsd ? QStringLiteral("mlsd") : QStringLiteral("list")},
                       15000);
    // toInt gives 0 for text that is not a number, so an empty or garbled reply counts as a failed
    // start.
    port_ = out.toInt();
    if (port_ <= 0) error_ = process_.failureText(out);
}
