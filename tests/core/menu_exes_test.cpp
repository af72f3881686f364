// The program launcher: the command lines it hands the suite's programs, web pages and the
// messages when nothing starts. No real program is started: a recorder takes the calls.

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include "core/command_line.h"
#include "core/menu_exes.h"
#include "core_test_db.h"
#include "db/db_dll.h"
#include "support/test_support.h"

using namespace core;
using namespace db;

namespace {

// One recorded start request: the program path and the argument list the launcher passed.
struct Inicio {
    QString programa;
    QStringList argumentos;
};

// Starting programs and opening URLs are replaced by recorders, the session globals get known
// values, and a small executable script stands in for the program in the folder.
class MenuExesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Session globals and the database object are reset first, so the values assigned below
        // are the whole session the launcher sees.
        ResetSessionForTests();
        gDB.Release();
        boxes_ = testing_support::ScriptBoxes();
        // The recorder reports 4242 as the started process, which the launcher then hands back
        // through resultado.
        SetIniciadorProcesos([this](const QString& p, const QStringList& a) {
            inicios_.push_back({p, a});
            return qint64(4242);
        });
        SetAbridorUrl([this](const QUrl& u) {
            urls_ << u.toString();
            return true;
        });
        gDB->gServidor = QStringLiteral("SRV1");
        gDB->gDBName = QStringLiteral("EMPRESA");
        gUsuarioLogeado = QStringLiteral("JUAN");
        gPasswordUsuario = QStringLiteral("pw");
        gCaja = QStringLiteral("2");
        // The file has no ".EXE", and the test that asks for "COBRANZAS.EXE" expects this path, so
        // the launcher finds it without the extension.
        programa_ = carpeta_.file(QStringLiteral("COBRANZAS"));
        QFile f(programa_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // Owner execute permission plus a shebang line make it a file the launcher accepts as a
        // program.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void TearDown() override
    {
        // Both hooks capture this fixture, so they are replaced with empty functions before it is
        // destroyed; otherwise a later call would write into freed members.
        SetIniciadorProcesos({});
        SetAbridorUrl({});
        ResetSessionForTests();
        gDB.Release();
    }
    // The prompt texts of every box asked so far, in order.
    QStringList prompts() const { return core_test::Prompts(*boxes_); }

    testing_support::ProgramFolderScope carpeta_;
    QString programa_;
    std::shared_ptr<platform::ScriptedAnswerer> boxes_;
    std::vector<Inicio> inicios_;
    QStringList urls_;
};

// "SHELL:" is removed and the program is found in the program folder; the whole session goes in
// one argument, and no box is shown on success.
TEST_F(MenuExesTest, ProgramOfTheFolderGetsTheSessionLine)
{
    QString programa = QStringLiteral("SHELL:COBRANZAS.EXE");
    QString extra = QStringLiteral("1");
    qint32 resultado = 0;
    MenuExes(programa, extra, resultado);
    EXPECT_EQ(resultado, 4242);
    ASSERT_EQ(inicios_.size(), 1u);
    EXPECT_EQ(inicios_[0].programa, programa_);
    // Server, database, user, password and extra parameter come first, then the " zelt@ " marker,
    // then the logged user and the cash box.
    const QString linea = QStringLiteral(
        " ; @server=SRV1; @dbname=EMPRESA; @usuario=JUAN; @Password=pw; @ParametroAdicional=1; zelt@ ; "
        "@UsuarioLogeado = JUAN; @Caja=2;");
    EXPECT_EQ(inicios_[0].argumentos, QStringList{linea});
    // The started program reads its session back from that line.
    const ElementosLinea e = LeerLineaComandos(inicios_[0].argumentos.join(QLatin1Char(' ')));
    EXPECT_EQ(e.server, QStringLiteral("SRV1"));
    EXPECT_EQ(e.parametroAdicional, QStringLiteral("1"));
    EXPECT_EQ(e.usuarioLogeado, QStringLiteral("JUAN"));
    EXPECT_EQ(e.caja, QStringLiteral("2"));
    EXPECT_TRUE(boxes_->asked().empty());
}

// MenuExes changes the caller's extra parameter: everything up to and including its first blank is
// dropped.
TEST_F(MenuExesTest, CustomerItemFollowsAnEmptyExtraParameter)
{
    QString programa = QStringLiteral("SHELL:COBRANZAS");
    QString extra = QStringLiteral(" ;@Cliente=  12|;");
    qint32 resultado = 0;
    MenuExes(programa, extra, resultado);
    EXPECT_EQ(extra, QStringLiteral(";@Cliente=  12|;"));  // the caller's variable loses the blank
    ASSERT_EQ(inicios_.size(), 1u);
    const QString linea = inicios_[0].argumentos.join(QLatin1Char(' '));
    // The rest of the extra text is written right after "@ParametroAdicional=", so a text starting
    // with ';' leaves that parameter empty, while "@Cliente" becomes a key of its own.
    EXPECT_TRUE(linea.contains(QStringLiteral("@ParametroAdicional=;@Cliente=  12|;; zelt@")));
    EXPECT_EQ(LeerLineaComandos(linea).parametroAdicional, QString());
    // ValorDeClave drops the blanks after '=', so "@Cliente=  12|" reads as "12|".
    EXPECT_EQ(ValorDeClave(linea, QStringLiteral("@Cliente")), QStringLiteral("12|"));

    // A blank in the middle drops everything up to and including it.
    extra = QStringLiteral("abc def");
    MenuExes(programa, extra, resultado);
    EXPECT_EQ(extra, QStringLiteral("def"));
}

// A "localhost" web address is opened with the database server's host in its place, and the final
// address is written back into programa.
TEST_F(MenuExesTest, WebPageTakesOnlyTheServersHost)
{
    struct Caso {
        const char* servidor;
        const char* programa;
        const char* url;
    };
    // The host is what comes before a backslash, slash or colon, in lower case: "srv1\\sqlexpress"
    // gives srv1, and "x/host9:1433" gives x. Scheme and host are lowercased, path and query keep
    // their case, and "shell:" may be absent.
    const Caso casos[] = {
        {"srv1\\sqlexpress", "shell:http://localhost:5055/Cobranzas", "http://srv1:5055/Cobranzas"},
        {"SRV2", "SHELL:HTTP://LOCALHOST:5055/a?b=1", "http://srv2:5055/a?b=1"},
        {"x/host9:1433", "http://localhost:5055/", "http://x:5055/"},
        // The embedded engine runs on this machine: its path gives no host.
        {"sqlite:/srv/datos/EMPRESA.db", "shell:http://localhost:5055/Cobranzas",
         "http://localhost:5055/Cobranzas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.programa);
        urls_.clear();
        gDB->gServidor = QString::fromLatin1(c.servidor);
        QString programa = QString::fromLatin1(c.programa);
        QString extra;
        qint32 resultado = 0;
        MenuExes(programa, extra, resultado);
        // A page that opens reports 1 in resultado, and no process is started.
        EXPECT_EQ(resultado, 1);
        EXPECT_EQ(urls_, QStringList{QString::fromLatin1(c.url)});
        EXPECT_EQ(programa, QString::fromLatin1(c.url));
    }
    EXPECT_TRUE(inicios_.empty());

    // A server text that is no host name opens nothing.
    urls_.clear();
    // A server text with '@' and a blank is rejected as a host, so nothing opens and one box
    // reports the address.
    gDB->gServidor = QStringLiteral("evil.com@x y");
    QString programa = QStringLiteral("http://localhost:5055/p");
    QString extra;
    qint32 resultado = 0;
    MenuExes(programa, extra, resultado);
    EXPECT_TRUE(urls_.isEmpty());
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(boxes_->asked()[0].prompt.startsWith(QStringLiteral("No se pudo abrir la URL: ")));
}

// A missing program reports run-time error 53 in a box whose title names MenuExes; answering
// Ignore adds a critical "Opcion no Implementada!" box, while Abort ends after the first box.
TEST_F(MenuExesTest, MissingProgramReportsThenOpcionNoImplementada)
{
    struct Caso {
        int respuesta;
        bool opcionNoImplementada;
    };
    for (const Caso c : {Caso{vb::vbIgnore, true}, Caso{vb::vbAbort, false}}) {
        SCOPED_TRACE(c.respuesta);
        boxes_->clear();
        boxes_->push(c.respuesta);
        QString programa = QStringLiteral("SHELL:NOEXISTE.EXE");
        QString extra;
        // resultado starts at 99 to show that a failed launch sets it to 0.
        qint32 resultado = 99;
        MenuExes(programa, extra, resultado);
        EXPECT_EQ(resultado, 0);
        const QStringList p = prompts();
        ASSERT_GE(p.size(), 1);
        EXPECT_EQ(boxes_->asked()[0].title.contains(QStringLiteral("MenuExes")), true);
        // The runtime's own words, in Spanish as the rest of the program.
        EXPECT_EQ(p[0], QStringLiteral(
                            "Ha ocurrido el Siguiente Error (53) No se encontró el archivo: NOEXISTE.EXE"));
        if (c.opcionNoImplementada) {
            ASSERT_EQ(p.size(), 2);
            EXPECT_EQ(p[1],
                      QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"));
            EXPECT_EQ(boxes_->asked()[1].title, QStringLiteral("Atención"));
            EXPECT_EQ(boxes_->asked()[1].icon(), vb::vbCritical);
        } else {
            EXPECT_EQ(p.size(), 1);
        }
    }
    EXPECT_TRUE(inicios_.empty());
}

// The program is missing at the first attempt, and the box answer both restores it and asks to
// retry, so the second attempt starts it exactly once.
TEST_F(MenuExesTest, RetryStartsTheProgramOnceItIsThere)
{
    QFile::rename(programa_, programa_ + QStringLiteral(".bak"));
    boxes_->push(vb::vbRetry);
    // The answer to the first report puts the program back before the retry.
    SetIniciadorProcesos([this](const QString& p, const QStringList& a) {
        inicios_.push_back({p, a});
        return qint64(7);
    });
    auto answerer = std::make_shared<platform::ScriptedAnswerer>();
    // This answerer renames the program back into place before returning Retry, so the file exists
    // by the time the launcher looks again.
    struct Restaurar : platform::MessageBoxAnswerer {
        QString desde, hacia;
        int answer(const platform::MessageBoxRequest&) override
        {
            QFile::rename(desde, hacia);
            return vb::vbRetry;
        }
    };
    auto restaurar = std::make_shared<Restaurar>();
    restaurar->desde = programa_ + QStringLiteral(".bak");
    restaurar->hacia = programa_;
    platform::SetMessageBoxAnswerer(restaurar);
    QString programa = QStringLiteral("SHELL:COBRANZAS");
    QString extra;
    qint32 resultado = 0;
    MenuExes(programa, extra, resultado);
    EXPECT_EQ(resultado, 7);
    EXPECT_EQ(inicios_.size(), 1u);
}

// An address of only blanks shows "URL vacía" with an exclamation icon and never reaches the
// opener.
TEST_F(MenuExesTest, BlankAddressShowsUrlVacia)
{
    AbrirURL(QStringLiteral("   "));
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(boxes_->asked()[0].prompt, QStringLiteral("URL vacía"));
    EXPECT_EQ(boxes_->asked()[0].icon(), vb::vbExclamation);
    EXPECT_TRUE(urls_.isEmpty());

    // From here the opener reports failure, so the box shows the trimmed address followed by
    // "Código: 0".
    SetAbridorUrl([](const QUrl&) { return false; });
    AbrirURL(QStringLiteral(" http://srv1:5055/ "));
    ASSERT_EQ(boxes_->asked().size(), 2u);
    EXPECT_EQ(boxes_->asked()[1].prompt,
              QStringLiteral("No se pudo abrir la URL: http://srv1:5055/\r\nCódigo: 0"));
}

}  // namespace
