#!/usr/bin/env python3
# The loopback SMTP server of the tests, the benchmarks and tools/readme-commands: Debian's
# aiosmtpd with a certificate authority made at start (openssl) and four listeners on free ports
# (implicit TLS, STARTTLS, STARTTLS with a certificate for another host, plain). Arguments: a work
# folder, the user, the password, and "parse" (every mail written under <folder>/mail as it came,
# NNNNNN.eml, and parsed, NNNNNN.json, numbered on from the mails already there) or "count". Prints
# one JSON line with the ports and the authority's certificate once it listens. Every connection
# is noted in <folder>/connections.log (its listener), every AUTH command in <folder>/auth.log.
# A file <folder>/login.hold holds the next AUTH command before its answer: the server removes it,
# writes <folder>/login.held and answers only once <folder>/login.release is there (which it
# removes), or after two minutes, so that a test can act while a client waits in its log-in.
import asyncio, hashlib, json, os, ssl, subprocess, sys, warnings
from email import message_from_bytes, policy
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

work, user, password, parse = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == "parse"
warnings.simplefilter("ignore")
out = os.path.join(work, "mail")
os.makedirs(out, exist_ok=True)


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True, cwd=work)


def cert(name, san):
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name)
    with open(os.path.join(work, name + ".ext"), "w") as f:
        f.write("subjectAltName=" + san + "\nextendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext")
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(os.path.join(work, name + ".pem"), os.path.join(work, name + ".key"))
    return ctx


openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
        "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Saldos Test CA",
        "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
good = cert("localhost", "DNS:localhost,IP:127.0.0.1")
other = cert("otro", "DNS:otro.ejemplo.test")
count = [max([int(n[:6]) for n in os.listdir(out) if n[:6].isdigit()], default=0)]
auth_log = open(os.path.join(work, "auth.log"), "a", buffering=1)
connection_log = open(os.path.join(work, "connections.log"), "a", buffering=1)


class Handler:
    def __init__(self, name):
        self.name = name

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("rechazado"):
            return "550 5.1.1 Destinatario desconocido"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if any(r.lower().startswith("cortar") for r in envelope.rcpt_tos):
            server.transport.abort()
            return "421 4.4.2 Conexion cortada"
        if any(r.lower().startswith("demorar") for r in envelope.rcpt_tos):
            await asyncio.sleep(3600)
        count[0] += 1
        n = count[0]
        if parse:
            raw = envelope.original_content or envelope.content
            with open(os.path.join(out, "%06d.eml" % n), "wb") as f:
                f.write(raw)
            msg = message_from_bytes(raw, policy=policy.default)
            text = msg.get_body(("plain",))
            html = msg.get_body(("html",))
            atts = []
            for part in msg.iter_attachments():
                data = part.get_payload(decode=True) or b""
                atts.append({"filename": part.get_filename(), "content_type": part.get_content_type(),
                             "size": len(data), "sha256": hashlib.sha256(data).hexdigest()})
            info = {"listener": self.name, "mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                    "subject": str(msg["subject"]), "from": str(msg["from"]),
                    "reply_to": str(msg["reply-to"] or ""), "to": str(msg["to"] or ""),
                    "to_addresses": [a.addr_spec for a in msg["to"].addresses] if msg["to"] else [],
                    "raw_headers": raw.split(b"\r\n\r\n", 1)[0].decode("latin-1"),
                    "content_type": msg.get_content_type(),
                    "text": text.get_content() if text else None,
                    "html": html.get_content() if html else None,
                    "attachments": atts}
            with open(os.path.join(out, "%06d.json" % n), "w", encoding="utf-8") as f:
                json.dump(info, f, ensure_ascii=False)
        with open(os.path.join(work, "count.tmp"), "w") as f:
            f.write(str(n))
        os.replace(os.path.join(work, "count.tmp"), os.path.join(work, "count"))
        return "250 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user
          and auth_data.password.decode() == password)
    return AuthResult(success=ok, handled=False)


class Smtp(SMTP):
    def connection_made(self, transport):
        if self._original_transport is None:  # not the same connection after STARTTLS
            connection_log.write("%s\n" % self.event_handler.name)
        super().connection_made(transport)

    async def smtp_AUTH(self, arg):
        tls = 1 if self.transport.get_extra_info("ssl_object") is not None else 0
        auth_log.write("%s tls=%d %s\n" % (self.event_handler.name, tls, (arg or "").split(" ")[0]))
        await hold_login()
        return await super().smtp_AUTH(arg)


async def hold_login():
    try:
        os.remove(os.path.join(work, "login.hold"))
    except FileNotFoundError:
        return
    release = os.path.join(work, "login.release")
    open(os.path.join(work, "login.held"), "w").close()
    loop = asyncio.get_running_loop()
    end = loop.time() + 120
    while not os.path.exists(release) and loop.time() < end:
        await asyncio.sleep(0.005)
    try:
        os.remove(release)
    except FileNotFoundError:
        pass


async def main():
    loop = asyncio.get_running_loop()
    ports = {}

    async def listen(name, tls=None, **kw):
        server = await loop.create_server(lambda: Smtp(Handler(name), authenticator=authenticator, **kw),
                                          "127.0.0.1", 0, ssl=tls)
        ports[name] = server.sockets[0].getsockname()[1]

    await listen("implicit", tls=good, auth_required=True, auth_require_tls=False)
    await listen("starttls", tls_context=good, require_starttls=True, auth_required=True)
    await listen("wronghost", tls_context=other, require_starttls=True, auth_required=True)
    await listen("plain", auth_require_tls=False)
    ports["ca"] = os.path.join(work, "ca.pem")
    print(json.dumps(ports), flush=True)
    await asyncio.Event().wait()


asyncio.run(main())
