// The send through the Outlook sending program, with a stand-in program in the program folder.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "core/file_helpers.h"
#include "messaging/outlook_envio.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

using namespace core;
using namespace messaging;
using namespace vb;

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// Records its arguments and the body it was handed, then does what the file "modo" says.
const char kStandIn[] = R"SH(#!/bin/sh
dir=$(dirname "$0")
if [ "$1" = "--espera" ]; then exec sleep 300; fi
printf '%s\n' "$@" > "$dir/args.txt"
for a in "$@"; do
  if [ "$prev" = "--body-file" ]; then cp "$a" "$dir/cuerpo_recibido.html"; fi
  prev="$a"
done
case "$(cat "$dir/modo")" in
  ok) exit 0 ;;
  error) echo "intentando"; printf 'Outlook no responde\nreintente' >&2; exit 2 ;;
  colgado) sleep 300 & echo $! > "$dir/hijo.pid"; sleep 300 ;;
esac
)SH";

// Collects what the send hands to its callbacks, so a test can compare the whole sequence at once.
struct Registro {
    QStringList eventos;
    QList<VbError> errores;
    QList<int> respuestas;  // answers of the error dialog, in order (3 when exhausted)
};

// Each test gets its own program folder. SetUp writes the script there under the program's name,
// and Modo picks what the script does on the next run.
class OutlookEnvioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        programa_ = carpeta_.file(kPrograma);
        WriteFile(programa_, kStandIn);
        // Owner read, write and execute let the shell script be launched directly.
        QFile::setPermissions(programa_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void Modo(const char* modo) { WriteFile(carpeta_.file(QStringLiteral("modo")), modo); }

    // Each callback appends a line to r_. A test can therefore check both which callbacks ran and
    // in what order, and what text they received.
    messaging::Acciones Acciones()
    {
        messaging::Acciones a;
        a.EnvioCorrecto = [this] { r_.eventos << QStringLiteral("correcto"); };
        a.EnvioFallido = [this] { r_.eventos << QStringLiteral("fallido"); };
        a.RegistrarEnvio = [this](bool error, const QString& texto, const QString& codigo) {
            // arg(bool) formats true as 1, so a failure row reads "registro 1|text|code".
            r_.eventos << QStringLiteral("registro %1|%2|%3").arg(error).arg(texto, codigo);
        };
        a.AvisoProgramaFaltante = [this](const QString& t) { r_.eventos << QStringLiteral("aviso ") + t; };
        a.DialogoError = [this](const VbError& e) {
            r_.errores << e;
            return r_.respuestas.isEmpty() ? 3 : r_.respuestas.takeFirst();
        };
        return a;
    }
    // Comparing these lists before and after a send shows which files the send created or left
    // behind.
    static QStringList Temporales(const QString& prefijo)
    {
        return QDir(CarpetaTemporalPrivada()).entryList({prefijo + QStringLiteral("*")}, QDir::Files);
    }
    // Returns a path only when exactly one new send log appeared. A missing log or a stray extra
    // one both give an empty string, which the callers' assertions reject.
    static QString UnicoLog(const QStringList& antes)
    {
        QStringList ahora = Temporales(QStringLiteral("vidirur_outlook_send_"));
        for (const QString& a : antes) ahora.removeAll(a);
        return ahora.size() == 1 ? QDir(CarpetaTemporalPrivada()).filePath(ahora.first()) : QString();
    }

    testing_support::ProgramFolderScope carpeta_;
    QString programa_;
    Registro r_;
    // The padded recipients and attachments test trimming. The capitalised subject with quotes and
    // "Í" tests case conversion and quote doubling, "\r" in the body tests the line break, and "ñ"
    // tests the encoding.
    Mensaje m_{QStringLiteral(" uno@ejemplo.test;dos@ejemplo.test "), QStringLiteral("SALDO \"AL\" D\u00CdA"),
               QStringLiteral("Estimado:\rSaldo \u00F1"), QStringLiteral(" /tmp/a.pdf;/tmp/b.pdf ")};
};

TEST_F(OutlookEnvioTest, ProgramEndingWithZeroIsASuccessAndItsLogTellsTheStory)
{
    Modo("ok");
    const QStringList antes = Temporales(QStringLiteral("vidirur_outlook_send_"));
    const VbError e = EnviarDesdeOutLook(m_, Acciones());
    EXPECT_FALSE(e.isError());
    EXPECT_EQ(r_.eventos, QStringList{QStringLiteral("correcto")});
    EXPECT_TRUE(r_.errores.isEmpty());

    // args.txt holds one argument per line, and its final line break adds an empty last entry. The
    // order is --to and value, --subject and value, --body-file and path, --log-file and path,
    // --html, then --attach and value.
    const QStringList args =
        QString::fromUtf8(ReadFile(carpeta_.file(QStringLiteral("args.txt")))).split('\n');
    ASSERT_GE(args.size(), 11);
    EXPECT_EQ(args.mid(0, 4),
              (QStringList{QStringLiteral("--to"), QStringLiteral("uno@ejemplo.test;dos@ejemplo.test"),
                           QStringLiteral("--subject"), QStringLiteral("Saldo \"al\" d\u00EDa")}));
    EXPECT_EQ(args.at(8), QStringLiteral("--html"));
    EXPECT_EQ(args.mid(9, 2),
              (QStringList{QStringLiteral("--attach"), QStringLiteral("/tmp/a.pdf;/tmp/b.pdf")}));
    // The program read the body as UTF-8 HTML; afterwards the body file is gone.
    EXPECT_EQ(ReadFile(carpeta_.file(QStringLiteral("cuerpo_recibido.html"))),
              QByteArray("\xEF\xBB\xBF<HTML><BODY>Estimado:<BR>Saldo \xC3\xB1</BODY></HTML>"));
    // The body file is deleted once the program ends.
    EXPECT_FALSE(QFile::exists(args.at(5)));
    EXPECT_TRUE(args.at(5).startsWith(CarpetaTemporalPrivada() + QStringLiteral("/vidirur_mail_body_")));

    const QString log = UnicoLog(antes);
    ASSERT_FALSE(log.isEmpty());
    // The log path passed to the program is the same file the send writes its own lines to.
    EXPECT_EQ(log, args.at(7));
    // Lines end in CRLF. Skipping each line's first 19 characters leaves only the fixed text after
    // them.
    const QStringList lineas =
        QString::fromUtf8(ReadFile(log)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 4) << lineas.join('\n').toStdString();
    EXPECT_EQ(lineas[0].mid(19), QStringLiteral(" | INICIO - bodyFile=") + args.at(5));
    // Inside the logged command, quotes in the subject are doubled, and two spaces follow the
    // quoted program name.
    EXPECT_EQ(lineas[1].mid(19),
              QStringLiteral(" | CMD=\"") + programa_ +
                  QStringLiteral("\"  --to \"uno@ejemplo.test;dos@ejemplo.test\" --subject \"Saldo "
                                 "\"\"al\"\" d\u00EDa\" --body-file \"") +
                  args.at(5) + QStringLiteral("\" --log-file \"") + log +
                  QStringLiteral("\" --html --attach \"/tmp/a.pdf;/tmp/b.pdf\""));
    EXPECT_EQ(lineas[2].mid(19), QStringLiteral(" | ExitCode=0"));
    EXPECT_EQ(lineas[3].mid(19), QStringLiteral(" | OK - enviado."));
}

// In this mode the script writes one line to stdout, two lines to stderr, and exits with code 2.
TEST_F(OutlookEnvioTest, ProgramEndingWithTwoFailsAndShowsItsErrorOutput)
{
    Modo("error");
    for (int respuesta : {5, 3}) {  // Ignore logs a second row with the exit code; Cancel does not
        // Reset for each answer so that events and errors from the first round do not carry over.
        r_ = Registro();
        r_.respuestas = {respuesta};
        const QStringList antes = Temporales(QStringLiteral("vidirur_outlook_send_"));
        // The send itself reports no error, because the failure goes to the dialog and its answer
        // decides what follows.
        EXPECT_FALSE(EnviarDesdeOutLook(m_, Acciones()).isError());
        QStringList esperado{QStringLiteral("fallido")};
        if (respuesta == 5) esperado << QString::fromUtf8("registro 1||EXE devolvió código 2");
        EXPECT_EQ(r_.eventos, esperado);
        const QString log = UnicoLog(antes);
        ASSERT_EQ(r_.errores.size(), 1);
        EXPECT_EQ(r_.errores[0].Number, kErrCodigoSalida);
        // The expected description is the exit-code text, the log path, then the program's stderr
        // with each line break turned into CRLF and a CRLF at the end.
        EXPECT_EQ(r_.errores[0].Description, QString::fromUtf8("EXE devolvió código 2\r\nLog: ") + log +
                                                 QStringLiteral("\r\nOutlook no responde\r\nreintente\r\n"));
        const QString texto = QString::fromUtf8(ReadFile(log));
        // The program's stdout is copied into the log.
        EXPECT_TRUE(texto.contains(QStringLiteral(" | STDOUT:\r\nintentando\r\n"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral(" | ERROR VB: -2147221501 - EXE devolvi")))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("OK - enviado.")));
        // The body file is removed on failure as well.
        EXPECT_TRUE(Temporales(QStringLiteral("vidirur_mail_body_")).isEmpty());
    }
}

// Reads the Linux process status. The state letter sits two characters after the last ')', because
// the command name in parentheses may itself contain ')'. A missing entry counts as ended.
bool Vivo(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray s = stat.readAll();
    const qsizetype cierre = s.lastIndexOf(')');
    return cierre > 0 && s.mid(cierre + 2, 1) != "Z";  // a zombie has ended
}

// In this mode the script starts a background sleep, writes that child's pid to hijo.pid, and then
// sleeps itself. With the short limits passed here, the wait must end in the time-out error.
TEST_F(OutlookEnvioTest, ProgramThatNeverEndsIsStoppedWithItsChildrenOnly)
{
    Modo("colgado");
    // Another copy of the program, not ours: the time-out must leave it running.
    QProcess otro;
    // "--espera" makes this copy sleep at once, without reading modo or writing args.txt, so it
    // cannot disturb the send's files.
    otro.start(programa_, {QStringLiteral("--espera")});
    ASSERT_TRUE(otro.waitForStarted());
    const QStringList antes = Temporales(QStringLiteral("vidirur_outlook_send_"));
    const VbError e = EnviarDesdeOutLook(m_, Acciones(), {1000, 50});
    const QString log = UnicoLog(antes);
    EXPECT_EQ(e.Number, kErrTiempoAgotado);
    EXPECT_EQ(
        e.Description,
        QString::fromUtf8("Timeout esperando envío por Outlook. Revisá Outlook (alertas / modal). Log: ") +
            log);
    EXPECT_TRUE(r_.eventos.isEmpty());  // no send-log row
    EXPECT_TRUE(QString::fromUtf8(ReadFile(log))
                    .contains(QStringLiteral(" | TIMEOUT esperando EXE. Se intenta taskkill.")));
    EXPECT_TRUE(Temporales(QStringLiteral("vidirur_mail_body_")).isEmpty());
    const qint64 hijo = ReadFile(carpeta_.file(QStringLiteral("hijo.pid"))).trimmed().toLongLong();
    ASSERT_GT(hijo, 0);
    // Polls for up to 400 × 50 ms = 20 s.
    for (int i = 0; i < 400 && Vivo(hijo); ++i) QThread::msleep(50);  // ends at once unless loaded
    EXPECT_FALSE(Vivo(hijo));
    // A second copy of the same program still running shows the stop reached only the send's own
    // process and its child.
    EXPECT_EQ(otro.state(), QProcess::Running);
    otro.kill();
    otro.waitForFinished();
}

// With the program gone, a notice with CRLF lines and a failure row with an empty code are
// expected, and nothing is launched.
TEST_F(OutlookEnvioTest, MissingProgramIsAFailureRowAndNoFiles)
{
    QFile::remove(programa_);
    // The "vidirur_" prefix covers both the body and log names. Equal lists before and after show
    // that neither file was created.
    const QStringList cuerpos = Temporales(QStringLiteral("vidirur_"));
    EXPECT_FALSE(EnviarDesdeOutLook(m_, Acciones()).isError());
    EXPECT_EQ(r_.eventos, (QStringList{QStringLiteral("aviso NO SE ENCUENTRA EL ARCHIVO:\r\n") + programa_ +
                                           QStringLiteral("\r\nNECESARIO PARA EL ENVIO DE EMAIL POR OUTLOOK"),
                                       QStringLiteral("registro 1|NO SE ENCUENTRA EL ARCHIVO:") + programa_ +
                                           QStringLiteral("|")}));
    EXPECT_EQ(Temporales(QStringLiteral("vidirur_")), cuerpos);
}

// The dialog queue is empty, so the answer is 3. The send stops before launching, which leaves no
// args.txt.
TEST_F(OutlookEnvioTest, EmptyRecipientsGoToTheErrorDialog)
{
    Modo("ok");
    m_.Para = QStringLiteral("   ");
    EXPECT_FALSE(EnviarDesdeOutLook(m_, Acciones()).isError());
    ASSERT_EQ(r_.errores.size(), 1);
    EXPECT_EQ(r_.errores[0].Number, kErrDestinatarioVacio);
    EXPECT_EQ(r_.errores[0].Description, QString::fromUtf8("Destinatario vacío (--to)."));
    EXPECT_TRUE(r_.eventos.isEmpty());
    EXPECT_FALSE(QFile::exists(carpeta_.file(QStringLiteral("args.txt"))));

    // Ignore goes on, as the dialog promises, with an empty value; no attachments: "--html" ends it.
    r_ = Registro();
    // Answer 5 is expected to continue the send.
    r_.respuestas = {5};
    m_.Adjuntos = QStringLiteral("  ");
    EnviarDesdeOutLook(m_, Acciones());
    EXPECT_EQ(r_.eventos, QStringList{QStringLiteral("correcto")});
    QStringList args = QString::fromUtf8(ReadFile(carpeta_.file(QStringLiteral("args.txt")))).split('\n');
    // Drops the empty entry after the final line break, so last() is the real final argument.
    args.removeLast();  // after the final line break
    EXPECT_EQ(args.value(0), QStringLiteral("--to"));
    EXPECT_EQ(args.value(1), QString());
    // Blank attachments leave out --attach and its value altogether.
    EXPECT_EQ(args.last(), QStringLiteral("--html"));
}

// Quoting wraps the text in double quotes and doubles each quote inside it, and an empty string
// gives a pair of quotes.
TEST(OutlookArchivos, QuotesAndTemporaryNames)
{
    EXPECT_EQ(EntreComillas(QStringLiteral("a \"b\" c")), QStringLiteral("\"a \"\"b\"\" c\""));
    EXPECT_EQ(EntreComillas(QString()), QStringLiteral("\"\""));
    // The send's files go to the program's own folder under the temporary folder, which only its
    // owner can enter: the body file holds the customer's letter.
    const QString carpeta = GetWindowsTempFolder();
    EXPECT_EQ(carpeta, CarpetaTemporalPrivada() + QLatin1Char('/'));
    // Masking out the owner bits leaves any group or other permission. The result must be empty.
    EXPECT_EQ(QFileInfo(carpeta).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFileDevice::Permissions());
    // An extension given with or without its dot must end up as a single ".log".
    for (const char* ext : {"log", ".log"}) {
        const QString ruta = TempFilePath(QStringLiteral("vidirur_outlook_send"), QString::fromLatin1(ext));
        const QString nombre = QFileInfo(ruta).fileName();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^vidirur_outlook_send_\\d{8}_\\d{6}_\\d{1,7}\\.log$"))
                        .match(nombre)
                        .hasMatch())
            << nombre.toStdString();
        EXPECT_EQ(QFileInfo(ruta).absolutePath(), CarpetaTemporalPrivada());
        // Removes the file in case the call created it.
        QFile::remove(ruta);
    }
}

}  // namespace
