// The mail component as a letter run drives it: 1,000 one-page balance letters, each with its
// PDF attached, sent one after another to a real SMTP server on loopback (aiosmtpd, started
// here). Prints the time per message for the STARTTLS port and for the implicit-TLS port, with a
// component per message (a connection and log-in each, as the message form sends) and with one
// component for the run (one connection, each message its own transaction, as the letter run
// sends).
//   build/benchmarks/mail_benchmarks [letters]

#include <chrono>
#include <cstdio>
#include <memory>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "platform/mail/py_email.h"
#include "platform/runtime/settings.h"
#include "support/loopback_smtp_server.h"

using namespace mail;

namespace {

// The letter is a one-page A4 PDF built in memory: a title at y 400, then 40 lines each 220 units
// lower, so the last line is at 9200.
QByteArray OnePageLetter()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&pdf);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    int y = 400;
    p.drawText(400, y, QStringLiteral("Empresa Demo SA - Resumen de cuenta corriente"));
    for (int i = 0; i < 40; ++i)
        p.drawText(400, y += 220,
                   QStringLiteral("FC A 0001-%1   12/05/2025   $ 12.345,67   saldo $ 98.765,43")
                       .arg(1000 + i, 8, 10, QLatin1Char('0')));
    p.end();
    return buffer.data();
}

// msPerMessage averages over every letter, failed ones included, and failures counts the letters
// that did not send.
struct Result {
    double msPerMessage = 0;
    int failures = 0;
};

Result Run(const LoopbackSmtpServer& server, int port, const QString& pdfPath, int letters, bool oneComponent)
{
    Result r;
    const QString body = QStringLiteral(
        "Estimado cliente:\r\n\r\nLe informamos que su cuenta registra un saldo pendiente de $ 98.765,43 al "
        "30/06/2025.\r\nAdjuntamos el resumen de cuenta.\r\n\r\nSaludos cordiales,\r\nEmpresa Demo SA");
    QString html = body;
    // Each \r becomes <BR> while the \n is kept, so every line break of the text shows in the
    // HTML.
    html.replace(QLatin1Char('\r'), QStringLiteral("<BR>"));
    html = QStringLiteral("<HTML><BODY>") + html + QStringLiteral("</BODY></HTML>");
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<PyEmail> forTheRun;
    for (int i = 0; i < letters; ++i) {
        std::unique_ptr<PyEmail> own;
        // With oneComponent, a single PyEmail is created on the first letter and reused. Otherwise
        // a new one is created for each letter and destroyed at the end of that iteration.
        if (!oneComponent || !forTheRun) (oneComponent ? forTheRun : own) = std::make_unique<PyEmail>();
        PyEmail& mail = oneComponent ? *forTheRun : *own;
        // Conectar and Crear are called for every letter in both modes. A failure of either skips
        // the message and counts it as failed.
        bool ok = mail.Conectar(server.host(), QString::fromLatin1(LoopbackSmtpServer::kUser),
                                QString::fromLatin1(LoopbackSmtpServer::kPassword), port) &&
                  mail.Crear();
        if (ok) {
            mail.Remitente(QString::fromLatin1(LoopbackSmtpServer::kUser));
            mail.ResponderA(QStringLiteral("cobranzas@empresa.test"));
            ok = mail.AgregarDestinatario(QStringLiteral("cliente%1@ejemplo.test").arg(i));
            mail.Motivo(QStringLiteral("Saldo de cuenta corriente"));
            mail.MensajeTexto(body);
            mail.MensajeHTML(html);
            // && short-circuits, so a failed attachment skips Enviar.
            ok = ok && mail.Adjuntar(pdfPath) && mail.Enviar();
        }
        if (!ok) ++r.failures;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The division by letters is safe from zero because main never passes fewer than 1.
    r.msPerMessage = ms / letters;
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int letters = argc > 1 ? qMax(1, atoi(argv[1])) : 1000;

    LoopbackSmtpServer server(false);
    if (!server.started()) {
        std::fprintf(stderr, "SMTP server did not start: %s\n", qPrintable(server.errorText()));
        return 1;
    }
    // Both overrides are set before any Run, pointing the mail component at the server's CA file
    // and its implicit-TLS port.
    platform::SetSettingOverride(QStringLiteral("Mail/CaFile"), server.caFile());
    platform::SetSettingOverride(QStringLiteral("Mail/ImplicitTlsPorts"),
                                 QString::number(server.implicitTlsPort()));

    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("Resumen 000123.pdf"));
    QFile f(pdfPath);
    const QByteArray pdf = OnePageLetter();
    // The PDF is written once, and every message of the four runs attaches the same file.
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size()) return 1;
    f.close();

    std::printf("%d letters, PDF of %lld bytes attached\n", letters, static_cast<long long>(pdf.size()));
    // The received count is taken as a difference from this starting value.
    const int before = server.receivedCount();
    int failures = 0;
    // There are four runs in all: STARTTLS and implicit TLS with a component per message, then
    // both again with one component for the run.
    for (bool oneComponent : {false, true}) {
        std::printf("%s\n", oneComponent ? "one component for the run (one connection):"
                                         : "a component per message (a connection each):");
        const Result starttls = Run(server, server.startTlsPort(), pdfPath, letters, oneComponent);
        std::printf("  STARTTLS:     %.2f ms per message (%d failed)\n", starttls.msPerMessage,
                    starttls.failures);
        const Result implicit = Run(server, server.implicitTlsPort(), pdfPath, letters, oneComponent);
        std::printf("  implicit TLS: %.2f ms per message (%d failed)\n", implicit.msPerMessage,
                    implicit.failures);
        failures += starttls.failures + implicit.failures;
    }
    std::printf("server received %d messages\n", server.receivedCount() - before);
    // The exit status is 1 if any letter failed in any of the four runs.
    return failures == 0 ? 0 : 1;
}
