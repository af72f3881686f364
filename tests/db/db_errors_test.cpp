// The database error dialog with its "KQERR.LOG" line, and the server date.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>

#include "db_test_support.h"
#include "platform/runtime/error_log.h"
#include "platform/runtime/text_codec.h"
#include "support/test_support.h"

using namespace db;
using namespace vb;

namespace {

// Builds the error the dialog receives from a number, a description and a source.
VbError Error(qint64 numero, const char* descripcion, const char* origen)
{
    VbError e;
    e.Number = numero;
    e.Description = QString::fromUtf8(descripcion);
    e.Source = QString::fromUtf8(origen);
    return e;
}

QStringList Lines(const QString& path)
{
    const QByteArray bytes = testing_support::ReadFile(path);
    // The log is read as Latin-1 and split on CRLF. The empty piece after the last CRLF is
    // dropped, so the count is the number of written lines.
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    return lines;
}

// Every log line starts with a time stamp: two two-digit fields, a four-digit year and the time,
// followed by a space.
const QString kStamp = QStringLiteral(R"(^\d\d-\d\d-\d{4} \d\d:\d\d:\d\d )");

TEST(TratamientoErrores, BoxAndLogLine)
{
    // This gives a program folder that holds the default KQERR.LOG and is dropped when the test
    // ends.
    testing_support::ProgramFolderScope folder;
    struct Case {
        VbError error;
        std::optional<int> botones;
        QString rutina;
        int respuesta;
        int estiloEsperado;
        QString titulo;
        QString resto;  // the line after the time stamp
    };
    // With no buttons given the style is 18: vbAbortRetryIgnore (2) plus vbCritical (16). Given
    // buttons are used alone: 5, 4 and 0. An OK answer writes nothing after "Respondió : ", and an
    // empty routine leaves out " - " in the title.
    const std::vector<Case> casos{
        {Error(3265, " Falta el campo ", "ADODB.Recordset"), std::nullopt, QStringLiteral("errAddField"),
         vb::vbRetry, 18, QStringLiteral("ADODB.Recordset - errAddField Aviso al operador!!! - 5 "),
         QStringLiteral("Rutina: - errAddField Mensaje Ha ocurrido el Siguiente Error (3265) Falta el campo "
                        "Respondió : Reintentar")},
        {Error(-2147217900, "Sintaxis", "Proveedor"), std::nullopt, QString(), vb::vbIgnore, 18,
         QStringLiteral("Proveedor Aviso al operador!!! - 5 "),
         QStringLiteral(
             "Rutina:  Mensaje Ha ocurrido el Siguiente Error (-2147217900) Sintaxis Respondió : Ignorar")},
        {Error(5, "x", "S"), vb::vbRetryCancel, QStringLiteral("R"), vb::vbCancel, 5,
         QStringLiteral("S - R Aviso al operador!!! - 5 "),
         QStringLiteral("Rutina: - R Mensaje Ha ocurrido el Siguiente Error (5) x Respondió : Cancelar")},
        {Error(5, "x", "S"), vb::vbYesNo, QStringLiteral("R"), vb::vbYes, 4,
         QStringLiteral("S - R Aviso al operador!!! - 5 "),
         QStringLiteral("Rutina: - R Mensaje Ha ocurrido el Siguiente Error (5) x Respondió : Sí")},
        {Error(5, "x", "S"), vb::vbOKOnly, QStringLiteral("R"), vb::vbOK, 0,
         QStringLiteral("S - R Aviso al operador!!! - 5 "),
         QStringLiteral("Rutina: - R Mensaje Ha ocurrido el Siguiente Error (5) x Respondió : ")},
        {Error(5, "x", "S"), std::nullopt, QStringLiteral("R"), vb::vbAbort, 18,
         QStringLiteral("S - R Aviso al operador!!! - 5 "),
         QStringLiteral("Rutina: - R Mensaje Ha ocurrido el Siguiente Error (5) x Respondió : Abortar")},
    };
    DB_Dll db;
    int n = 0;
    for (const Case& c : casos) {
        auto boxes = testing_support::ScriptBoxes({c.respuesta});
        // TratamientoErrores returns the button that was pressed.
        EXPECT_EQ(db.TratamientoErrores(c.error, c.botones, c.rutina), c.respuesta);
        ASSERT_EQ(boxes->asked().size(), 1u);
        EXPECT_EQ(boxes->asked()[0].style, c.estiloEsperado);
        EXPECT_EQ(boxes->asked()[0].title, c.titulo);
        EXPECT_EQ(boxes->asked()[0].prompt, DB_Dll::TratamientoErroresMessage(c.error));
        // Earlier lines stay; each box adds one.
        const QStringList lines = Lines(folder.file(QStringLiteral("KQERR.LOG")));
        // `n` counts the boxes so far, so each answer must add exactly one line.
        ASSERT_EQ(lines.size(), ++n);
        EXPECT_TRUE(QRegularExpression(kStamp + QRegularExpression::escape(c.resto) + QStringLiteral("$"))
                        .match(lines.back())
                        .hasMatch())
            << lines.back().toStdString();
    }
    // One byte per character in the Windows code page.
    EXPECT_TRUE(
        testing_support::ReadFile(folder.file(QStringLiteral("KQERR.LOG"))).contains("Respondi\xf3 : "));
}

TEST(TratamientoErrores, NumberZeroShowsNothing)
{
    testing_support::ProgramFolderScope folder;
    auto boxes = testing_support::ScriptBoxes();
    DB_Dll db;
    // Error number 0 returns 0 with no box and creates no log file.
    EXPECT_EQ(db.TratamientoErrores(Error(0, "nada", "S"), std::nullopt, QStringLiteral("R")), 0);
    EXPECT_TRUE(boxes->asked().empty());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("KQERR.LOG"))));
}

TEST(TratamientoErrores, LogFileNamedByTheObject)
{
    testing_support::ProgramFolderScope folder;
    QTemporaryDir otro;
    DB_Dll db;
    // A file named on the object replaces KQERR.LOG in the program folder, which is never created.
    db.setArchivoErrores(otro.filePath(QStringLiteral("mi.log")));
    EXPECT_EQ(db.ArchivoErrores(), otro.filePath(QStringLiteral("mi.log")));
    auto boxes = testing_support::ScriptBoxes({vb::vbIgnore});
    db.TratamientoErrores(Error(1, "a", "S"));
    EXPECT_EQ(Lines(otro.filePath(QStringLiteral("mi.log"))).size(), 1);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("KQERR.LOG"))));
}

TEST(TratamientoErrores, UnwritableLogFallsBackToTheUserFolder)
{
    testing_support::ProgramFolderScope folder;
    // A path under a plain file cannot be created, whoever runs the test.
    const QString bloqueo = testing_support::WriteFile(folder.file(QStringLiteral("bloqueo")), "x");
    DB_Dll db;
    db.gLogErr = bloqueo + QStringLiteral("/KQERR.LOG");
    const QString fallback = platform::ErrorLogFallbackFolder() + QStringLiteral("/KQERR.LOG");
    // The fallback log is removed before and after the run, so exactly one line is expected.
    QFile::remove(fallback);
    auto boxes = testing_support::ScriptBoxes({vb::vbAbort});
    EXPECT_EQ(db.TratamientoErrores(Error(7, "sin memoria", "S"), std::nullopt, QStringLiteral("R")),
              vb::vbAbort);
    const QStringList lines = Lines(fallback);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(
        "Rutina: - R Mensaje Ha ocurrido el Siguiente Error (7) sin memoria Respondió : Abortar")));
    QFile::remove(fallback);
}

// ---- server date ----

// The database's own clock, told apart from the workstation's: getdate() answers a fixed moment.
void FixServerClock(DB_Dll& db)
{
    QVariant handle = db.gCnn->database().driver()->handle();
    ASSERT_TRUE(handle.isValid());
    // The Qt driver's handle holds a pointer to the sqlite3 connection; the function is registered
    // on it.
    sqlite3* h = *static_cast<sqlite3* const*>(handle.data());
    ASSERT_EQ(sqlite3_create_function(
                  h, "getdate", 0, SQLITE_UTF8, nullptr,
                  [](sqlite3_context* ctx, int, sqlite3_value**) {
                      // The fixed answer carries milliseconds (.250); the expected QDateTime has
                      // whole seconds only.
                      sqlite3_result_text(ctx, "2031-07-04 05:06:07.250", -1, SQLITE_STATIC);
                  },
                  nullptr, nullptr),
              SQLITE_OK);
}

TEST(FechaServidor, ReturnsTheDatabaseClock)
{
    // SharedDb opens the global database for this test.
    db_test::SharedDb shared;
    FixServerClock(*gDB);
    EXPECT_EQ(FechaServidor(), QDateTime(QDate(2031, 7, 4), QTime(5, 6, 7)));
}

TEST(FechaServidor, WithoutAnAnswerFallsBack)
{
    struct Case {
        bool usarFechaDia;
        QString fechaOperHasta;
        std::optional<QDateTime> esperado;  // nullopt: the workstation's clock
    };
    // With the day-date option on and a valid FECHAOPERHASTA, the fallback is that date at
    // midnight. Invalid text, or the option off, gives the workstation clock.
    const std::vector<Case> casos{
        {true, QStringLiteral("15/08/2030"), QDateTime(QDate(2030, 8, 15), QTime(0, 0))},
        {true, QStringLiteral("no es fecha"), std::nullopt},
        {false, QStringLiteral("15/08/2030"), std::nullopt},
    };
    for (const Case& c : casos) {
        // The object is never opened, so the server query cannot answer.
        gDB.Release();  // never opened: the query cannot run
        // Abort to the failed open of AsegurarConexion, then to the query's own error.
        auto boxes = testing_support::ScriptBoxes({vb::vbAbort, vb::vbAbort});
        QString pedida;
        db_test::Hooks().utilizarFechaDia = [&] { return c.usarFechaDia; };
        db_test::Hooks().cfg = [&](const QString& clave, const QString& grupo) {
            pedida = grupo + QLatin1Char('/') + clave;
            return c.fechaOperHasta;
        };
        // One second of slack on each side allows for the workstation clock moving during the
        // call.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        const QDateTime fecha = FechaServidor();
        if (c.esperado) {
            EXPECT_EQ(fecha, *c.esperado);
            EXPECT_EQ(pedida, QStringLiteral("DATOS/FECHAOPERHASTA"));
        } else {
            EXPECT_GE(fecha, antes);
            EXPECT_LE(fecha, QDateTime::currentDateTime().addSecs(1));
        }
        // In every case the fallback gives a real date, never one before 1900.
        EXPECT_GT(fecha.date().year(), 1899);
    }
    gDB.Release();
    db_test::ResetHooks();
}

}  // namespace
