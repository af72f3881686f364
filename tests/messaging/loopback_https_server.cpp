/*
 * Starts the Python HTTPS script below in a temporary folder and parses the one JSON line it
 * prints, which gives both ports and the path of the trusted CA file. The script stores each POST
 * as a numbered pair under "req": a ".json" file with the path and lower-cased headers, and a
 * ".body" file with the raw bytes. peticiones() reads those pairs back in name order, which is
 * also arrival order. A trusted port of zero after construction marks a start that failed, and its
 * text is taken from the process.
 */
#include "loopback_https_server.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

const char kScript[] = R"PY(
import json, os, ssl, subprocess, sys, threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

work = sys.argv[1]
out = os.path.join(work, "req")
os.makedirs(out, exist_ok=True)
lock = threading.Lock()
count = [0]


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True, cwd=work)


def ca(name):
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", name + ".key", "-out", name + ".pem", "-days", "2", "-subj", "/CN=" + name,
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")


def cert(name, authority):
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=localhost")
    with open(os.path.join(work, name + ".ext"), "w") as f:
        f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nextendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", name + ".csr", "-CA", authority + ".pem", "-CAkey", authority + ".key",
            "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext")
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(os.path.join(work, name + ".pem"), os.path.join(work, name + ".key"))
    return ctx


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_POST(self):
        n = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(n)
        with lock:
            count[0] += 1
            k = count[0]
        base = os.path.join(out, "%04d" % k)
        with open(base + ".body", "wb") as f:
            f.write(body)
        with open(base + ".json", "w") as f:
            json.dump({"path": self.path,
                       "headers": {h.lower(): v for h, v in self.headers.items()}}, f)
        if self.path.startswith("/falla500") or b"FALLA500" in body:
            status, text = 500, b"Error interno del servidor"
        else:
            status, text = 200, b"OK"
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(text)))
        self.end_headers()
        self.wfile.write(text)


def serve(ctx):
    httpd = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    httpd.daemon_threads = True
    httpd.socket = ctx.wrap_socket(httpd.socket, server_side=True)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd.server_address[1]


ca("ca")
ca("otra_ca")
trusted = serve(cert("bueno", "ca"))
unknown = serve(cert("ajeno", "otra_ca"))
print(json.dumps({"trusted": trusted, "unknown": unknown, "ca": os.path.join(work, "ca.pem")}), flush=True)
threading.Event().wait()
)PY";

}  // namespace

LoopbackHttpsServer::LoopbackHttpsServer()
{
    // The script gets the temporary folder as its argument and works there, and its standard error
    // goes to server.err in the same folder.
    const QByteArray out = process_.start(dir_.path(), kScript, {dir_.path()}, 30000,
                                          dir_.path() + QStringLiteral("/server.err"));
    // If the output is not valid JSON, object() is empty, so the ports read as 0 and the check
    // below records the failure.
    const QJsonObject ports = QJsonDocument::fromJson(out).object();
    trusted_ = ports.value(QStringLiteral("trusted")).toInt();
    unknown_ = ports.value(QStringLiteral("unknown")).toInt();
    caFile_ = ports.value(QStringLiteral("ca")).toString();
    // Only the trusted port decides success. The unknown port and the CA path are not checked
    // separately.
    if (trusted_ <= 0) error_ = process_.failureText(out);
}

QList<LoopbackHttpsServer::Peticion> LoopbackHttpsServer::peticiones() const
{
    QList<Peticion> lista;
    QDir d(dir_.path() + QStringLiteral("/req"));
    // The "%04d" numbering makes name order equal to arrival order, for up to 9999 requests.
    for (const QString& name : d.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile j(d.filePath(name));
        // chopped(5) removes ".json", so each record is paired with the body file of the same
        // number.
        QFile b(d.filePath(name.chopped(5) + QStringLiteral(".body")));
        // A pair that cannot be opened is skipped rather than ending the whole list.
        if (!j.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) continue;
        const QJsonObject o = QJsonDocument::fromJson(j.readAll()).object();
        lista << Peticion{o.value(QStringLiteral("path")).toString(),
                          o.value(QStringLiteral("headers")).toObject(), b.readAll()};
    }
    return lista;
}
