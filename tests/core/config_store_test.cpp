// The configuration store on real SQLite files: readers, writers, the statistics database and
// the account lookup.

#include <functional>
#include <vector>

#include "core_test_db.h"

using namespace core;
using namespace db;

namespace {

using core_test::CoreDbTest;

class ConfigStoreTest : public CoreDbTest {};

TEST_F(ConfigStoreTest, MissingKeyReadsOneBlankAndTheme)
{
    QString aux = QStringLiteral("antes");
    EXPECT_EQ(Cfg(QStringLiteral("NOEXISTE"), aux, QStringLiteral("DATOS")), QStringLiteral(" "));
    EXPECT_EQ(aux, QString());
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("TA_CONFIGURACION"));  // blank table name repaired
    EXPECT_EQ(Cfg(QStringLiteral("THEME")), QStringLiteral("1"));
    setConfig(QStringLiteral("THEME"), QStringLiteral("  "));
    EXPECT_EQ(Cfg(QStringLiteral("theme")), QStringLiteral("1"));
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(ConfigStoreTest, StoredThemeAndValuesComeBack)
{
    setConfig(QStringLiteral("THEME"), QStringLiteral("3"));
    exec(
        QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES "
                       "('OTRO', 'PLANTILLA', 'asunto', 'cuerpo largo')"));
    EXPECT_EQ(Cfg(QStringLiteral("THEME")), QStringLiteral("3"));
    QString aux;
    // Group "DATOS" matches the key whatever the row's group; another group filters.
    EXPECT_EQ(Cfg(QStringLiteral(" plantilla "), aux, QStringLiteral("DATOS")), QStringLiteral("asunto"));
    EXPECT_EQ(aux, QStringLiteral("cuerpo largo"));
    EXPECT_EQ(Cfg(QStringLiteral("PLANTILLA"), aux, QStringLiteral("OTRO")), QStringLiteral("asunto"));
    EXPECT_EQ(Cfg(QStringLiteral("PLANTILLA"), aux, QStringLiteral("TERCERO")), QStringLiteral(" "));
    EXPECT_EQ(CfgAux(QStringLiteral("PLANTILLA")), QStringLiteral("cuerpo largo"));
    EXPECT_EQ(CfgAux(QStringLiteral("PLANTILLA"), QStringLiteral("asunto")), QStringLiteral("cuerpo largo"));
    EXPECT_EQ(CfgAux(QStringLiteral("PLANTILLA"), QStringLiteral("otro")), QStringLiteral(" "));
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(ConfigStoreTest, DateRangeKeysAndQuotesInKeys)
{
    setConfig(QStringLiteral("[FECHA HASTA]"), QStringLiteral("31/12/2026"));
    EXPECT_EQ(Cfg(QStringLiteral("[fecha hasta]")), QStringLiteral("31/12/2026"));
    // A key with a quote is a value in the statement, never part of its text.
    EXPECT_EQ(Cfg(QStringLiteral("O'BRIEN' OR '1'='1")), QStringLiteral(" "));
    GrabaCfg(QStringLiteral("clave'rara"), QStringLiteral("v'1"));
    EXPECT_EQ(Cfg(QStringLiteral("CLAVE'RARA")), QStringLiteral("v'1"));
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(ConfigStoreTest, NoConnectionReadsEmptyAndLeavesAuxiliary)
{
    gDB.Release();
    QString aux = QStringLiteral("sin tocar");
    EXPECT_EQ(Cfg(QStringLiteral("THEME"), aux, QStringLiteral("DATOS")), QString());
    EXPECT_EQ(aux, QStringLiteral("sin tocar"));
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(ConfigStoreTest, FailingReadIsReportedUnderCfgAndRetryLeavesLikeAbort)
{
    gTablaConfiguracion = QStringLiteral("NO_EXISTE");
    struct Case {
        int answer;
        const char* expected;
    };
    for (const Case& c : {Case{vb::vbRetry, ""}, Case{vb::vbAbort, ""}, Case{vb::vbIgnore, " "}}) {
        boxes_->clear();
        boxes_->push(vb::vbAbort);  // the database object's own box for the statement
        boxes_->push(c.answer);     // MostrarError
        QString aux = QStringLiteral("sin tocar");
        EXPECT_EQ(Cfg(QStringLiteral("CLAVE"), aux, QStringLiteral("DATOS")).toStdString(),
                  std::string(c.expected));
        ASSERT_EQ(boxes_->asked().size(), 2u);
        EXPECT_TRUE(boxes_->asked().back().title.endsWith(QStringLiteral(" - Cfg Aviso al operador!!! - 2 ")))
            << boxes_->asked().back().title.toStdString();
        EXPECT_EQ(boxes_->asked().back().style, 18);
    }
}

TEST_F(ConfigStoreTest, CfgAuxWithoutConnectionReportsTheFailure)
{
    gDB.Release();
    // The database object's own boxes, then MostrarError under "CfgAux".
    for (int i = 0; i < 5; ++i) boxes_->push(vb::vbAbort);
    EXPECT_EQ(CfgAux(QStringLiteral("X")), QString());
    ASSERT_FALSE(boxes_->asked().empty());
    EXPECT_TRUE(boxes_->asked().back().title.contains(QStringLiteral("- CfgAux Aviso al operador!!! - 2 ")));
}

// Answers every box by its title: the boxes of `rutina` get `respuestas` in turn (then Abort),
// every other box Abort; `alPreguntar` runs when a box of `rutina` is asked.
class AnswersByRoutine : public platform::MessageBoxAnswerer {
public:
    AnswersByRoutine(QString rutina, std::vector<int> respuestas, std::function<void()> alPreguntar)
        : rutina_(std::move(rutina)), respuestas_(std::move(respuestas)), alPreguntar_(std::move(alPreguntar))
    {
    }
    int answer(const platform::MessageBoxRequest& request) override
    {
        if (!request.title.contains(QStringLiteral("- ") + rutina_ + QStringLiteral(" Aviso")))
            return vb::vbAbort;
        ++preguntas;
        if (alPreguntar_) alPreguntar_();
        if (respuestas_.empty()) return vb::vbAbort;
        const int r = respuestas_.front();
        respuestas_.erase(respuestas_.begin());
        return r;
    }
    int preguntas = 0;

private:
    QString rutina_;
    std::vector<int> respuestas_;
    std::function<void()> alPreguntar_;
};

TEST_F(ConfigStoreTest, CfgKQRetryRunsTheFailedStepAgain)
{
    // The statistics database is not open: the read fails and is reported under "CfgKQ".
    auto abort =
        std::make_shared<AnswersByRoutine>(QStringLiteral("CfgKQ"), std::vector<int>{vb::vbAbort}, nullptr);
    platform::SetMessageBoxAnswerer(abort);
    QString aux = QStringLiteral("x");
    EXPECT_EQ(CfgKQ(QStringLiteral("TimeOut"), aux), QString());
    EXPECT_EQ(abort->preguntas, 1);

    // Retry after the database became reachable reads the value.
    auto retry = std::make_shared<AnswersByRoutine>(QStringLiteral("CfgKQ"), std::vector<int>{vb::vbRetry},
                                                    [this] { openStatistics(); });
    platform::SetMessageBoxAnswerer(retry);
    gDBEstadisticas.Release();
    EXPECT_EQ(CfgKQ(QStringLiteral("TimeOut"), aux), QStringLiteral(" "));
    EXPECT_EQ(retry->preguntas, 1);
    platform::SetMessageBoxAnswerer(boxes_);
}

TEST_F(ConfigStoreTest, WriterStoresTrimmedCapitalKeyAndFindsLowerCaseKeyAgain)
{
    gTablaConfiguracion = QStringLiteral("ta_configuracion");
    GrabaCfg(QStringLiteral("email_de"), QStringLiteral("  ventas@empresa.com  "), QStringLiteral(" aux "));
    GrabaCfg(QStringLiteral("email_de"), QStringLiteral("cobranzas@empresa.com"));
    EXPECT_ROWS(
        (QStringLiteral("SELECT GRUPO, CLAVE, VALOR, VALORAUX, PoliticaNegocio FROM TA_CONFIGURACION")),
        QStringLiteral("DATOS|EMAIL_DE|cobranzas@empresa.com|aux|false"));
    // Without the trim flag the value is stored as given.
    GrabaCfg(QStringLiteral("EMAIL_DE"), QStringLiteral(" x "), QString(), false, QStringLiteral("DATOS"),
             false);
    EXPECT_ROWS((QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'EMAIL_DE'")),
                QStringLiteral(" x "));
}

// A batch of writes is one transaction: another connection sees none of it before the commit and
// all of it after; a batch left without a commit leaves nothing behind.
TEST_F(ConfigStoreTest, WriteBatchCommitsAllOrNothing)
{
    ado::Connection otra;
    ASSERT_TRUE(otra.Open(core_test::ConnectionText(file_, QStringLiteral("EMPRESA"))));
    const QString sql = QStringLiteral("SELECT CLAVE, VALOR FROM TA_CONFIGURACION ORDER BY CLAVE");
    {
        ConfigWriteBatch lote;
        GrabaCfg(QStringLiteral("UNO"), QStringLiteral("1"));
        GrabaCfg(QStringLiteral("DOS"), QStringLiteral("2"));
        EXPECT_ROWS(sql, "DOS|2;UNO|1");  // the batch's own connection reads its writes
        EXPECT_EQ(testing_support::QueryRows(otra, sql), QString());
        EXPECT_TRUE(lote.Commit());
    }
    EXPECT_EQ(testing_support::QueryRows(otra, sql), QStringLiteral("DOS|2;UNO|1"));
    {
        ConfigWriteBatch lote;
        GrabaCfg(QStringLiteral("UNO"), QStringLiteral("uno"));
        GrabaCfg(QStringLiteral("TRES"), QStringLiteral("3"));
    }
    EXPECT_ROWS(sql, "DOS|2;UNO|1");
    // Without a connection the writes go one by one and there is nothing to commit.
    gDB->Cnn().Close();
    ConfigWriteBatch sinConexion;
    EXPECT_FALSE(sinConexion.Commit());
}

// The snapshot answers "unchanged" exactly when the writer would leave the table as it is: each
// case is checked against the real write on the same rows. Duplicate keys are left to the writer
// whatever they hold.
TEST_F(ConfigStoreTest, SnapshotAgreesWithTheWriterOnWhatAWriteWouldChange)
{
    const QString filas = QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX, PoliticaNegocio) VALUES "
        "('DATOS', 'ASUNTO', 'Hola', 'cuerpo', 0), ('DATOS', 'SOLO', 'SI', NULL, 0), "
        "('DATOS', 'VACIO', 'v', '', 0), ('DATOS', 'DOBLE', 'a', NULL, 0), ('OTRO', 'DOBLE', 'a', NULL, 0), "
        "('DATOS', 'minus', 'x', NULL, 0), ('DATOS', 'NULO', NULL, NULL, 0), "
        "('OTRO', 'AJENO', 'y', NULL, 0), ('DATOS', 'POLITICA', 'z', NULL, 1)");
    struct Case {
        const char* clave;
        const char* valor;
        const char* auxiliar;
        bool auxiliarVacio;
        bool sinCambios;
        bool cambiaLaTabla;
    };
    const Case cases[] = {
        {"asunto", " Hola ", "", false, true, false},  // key found whatever its case; value trimmed
        {"ASUNTO", "Hola", " cuerpo ", false, true, false},
        {"ASUNTO", "Chau", "", false, false, true},
        {"ASUNTO", "Hola", "otro", false, false, true},
        {"ASUNTO", "Hola", "", true, false, true},  // emptying a body that is not empty
        {"SOLO", "SI", "", false, true, false},
        {"SOLO", "SI", "", true, false, true},  // NULL becomes ''
        {"VACIO", "v", "", true, true, false},
        {"DOBLE", "a", "", false, false, false},
        {"MINUS", "x", "", false, false, true},  // the stored key becomes capitals
        {"NULO", "", "", false, false, true},
        {"AJENO", "y", "", false, false, true},  // the row moves to group DATOS
        {"POLITICA", "z", "", false, false, true},
        {"FALTA", "", "", false, false, true},
    };
    const QString todo = QStringLiteral(
        "SELECT GRUPO, CLAVE, ifnull(VALOR, '<null>'), ifnull(VALORAUX, '<null>'), PoliticaNegocio FROM "
        "TA_CONFIGURACION ORDER BY rowid");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clave) + " / " + c.valor + " / " + c.auxiliar);
        exec(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        exec(filas);
        const ConfigSnapshot guardado(
            {QStringLiteral("ASUNTO"), QStringLiteral("SOLO"), QStringLiteral("VACIO"),
             QStringLiteral("DOBLE"), QStringLiteral("MINUS"), QStringLiteral("NULO"),
             QStringLiteral("AJENO"), QStringLiteral("POLITICA"), QStringLiteral("FALTA")});
        EXPECT_EQ(guardado.SinCambios(QString::fromLatin1(c.clave), QString::fromLatin1(c.valor),
                                      QString::fromLatin1(c.auxiliar), c.auxiliarVacio),
                  c.sinCambios);
        const QString antes = rows(todo);
        GrabaCfg(QString::fromLatin1(c.clave), QString::fromLatin1(c.valor), QString::fromLatin1(c.auxiliar));
        if (c.auxiliarVacio)
            exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALORAUX = '' WHERE CLAVE = ") +
                 DB_Dll::SQLValue(QString::fromLatin1(c.clave).toUpper()));
        EXPECT_EQ(rows(todo) != antes, c.cambiaLaTabla);
    }
    // Without a connection nothing was read: every write is needed.
    gDB.Release();
    EXPECT_FALSE(ConfigSnapshot({QStringLiteral("ASUNTO")})
                     .SinCambios(QStringLiteral("ASUNTO"), QStringLiteral("Hola")));
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(ConfigStoreTest, WriterDeleteFlag)
{
    gTablaConfiguracion = QStringLiteral("ta_configuracion");
    GrabaCfg(QStringLiteral("BORRAR"), QStringLiteral("1"), QString(), false, QStringLiteral("DATOS"), true,
             true);
    EXPECT_ROWS((QStringLiteral("SELECT CLAVE, VALOR FROM TA_CONFIGURACION")), QStringLiteral("BORRAR|1"));
    GrabaCfg(QStringLiteral("BORRAR"), QStringLiteral("2"), QString(), false, QStringLiteral("DATOS"), true,
             true);
    EXPECT_ROWS((QStringLiteral("SELECT CLAVE, VALOR FROM TA_CONFIGURACION")), QString());
}

TEST_F(ConfigStoreTest, WriterInAnotherGroupAndNumbersAsValues)
{
    gTablaConfiguracion = QStringLiteral("ta_configuracion");
    GrabaCfg(QStringLiteral("CFondo"), 16774118);
    GrabaCfg(QStringLiteral("CFondo"), QStringLiteral("5"), QString(), true, QStringLiteral("OTRO"));
    EXPECT_ROWS(
        (QStringLiteral("SELECT GRUPO, CLAVE, VALOR, PoliticaNegocio FROM TA_CONFIGURACION ORDER BY GRUPO")),
        QStringLiteral("DATOS|CFONDO|16774118|false;OTRO|CFONDO|5|true"));
}

TEST_F(ConfigStoreTest, StatisticsDatabase)
{
    openStatistics();
    QString aux = QStringLiteral("x");
    EXPECT_EQ(CfgKQ(QStringLiteral("TimeOut"), aux), QStringLiteral(" "));
    EXPECT_EQ(aux, QString());
    GrabaCfgKQ(QStringLiteral("TimeOut"), 0, QString(), false, QStringLiteral("BaseDeDatos"), true);
    EXPECT_EQ(CfgKQ(QStringLiteral("TIMEOUT"), aux), QStringLiteral("0"));
    // The row is found by key alone and moves to the group given; the auxiliary value is trimmed.
    GrabaCfgKQ(QStringLiteral("TimeOut"), 45, QStringLiteral(" a "), false, QStringLiteral("OTRO"), false);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT GRUPO, CLAVE, VALOR, VALORAUX FROM TA_CONFIGURACION"), *gDBEstadisticas)
            .toStdString(),
        std::string("OTRO|TIMEOUT|45|a"));
    // The main database is not touched.
    EXPECT_ROWS((QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION")), QStringLiteral("0"));
}

TEST_F(ConfigStoreTest, ExisteCuentaByCodeAndByOptionalCode)
{
    exec(
        QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION) VALUES ('1120101', "
                       "'CLI-7', 'Cliente')"));
    struct Case {
        const char* codigo;
        bool porOpcional;
        bool existe;
        const char* codigoDespues;
        bool porOpcionalDespues;
    };
    const Case cases[] = {
        {"1120101", false, true, "1120101", false},
        {"CLI-7", false, true, "1120101", true},  // found by its optional code instead
        {"CLI-7", true, true, "1120101", true},
        {"1120101", true, true, "1120101", true},  // not an optional code: found by code, code kept
        {"9999", false, false, "9999", false},
        {"9999", true, false, "9999", true},
    };
    for (const Case& c : cases) {
        QString codigo = QString::fromUtf8(c.codigo);
        bool porOpcional = c.porOpcional;
        std::unique_ptr<ado::Recordset> rs;
        EXPECT_EQ(ExisteCuenta(codigo, &rs, true, porOpcional), c.existe) << c.codigo;
        EXPECT_EQ(codigo, QString::fromUtf8(c.codigoDespues)) << c.codigo;
        EXPECT_EQ(porOpcional, c.porOpcionalDespues) << c.codigo;
        ASSERT_TRUE(rs);
        if (c.existe) {
            EXPECT_EQ(rs->State(), ado::adStateOpen);
            EXPECT_EQ(rs->Value(QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("Cliente"));
        }
    }
}

}  // namespace
