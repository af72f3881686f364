#pragma once
// A real SQLite file with the program's schema, opened as the shared database object gDB (and,
// when asked, a statistics database as gDBEstadisticas), with every core global reset around
// the test.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/config_store.h"
#include "core/core_db_hooks.h"
#include "core/datos_unidad_negocio.h"
#include "db/db_dll.h"
#include "demo_schema.h"
#include "platform/ado/ado.h"
#include "platform/ado/ado_engine.h"
#include "platform/sqlite/sqlite_extensions.h"
#include "support/qstring_printer.h"
#include "support/test_support.h"

// Compares the rows of a query, printing both texts on failure.
#define EXPECT_ROWS(sql, expected) EXPECT_EQ(rows(sql).toStdString(), QString(expected).toStdString())

namespace core_test {

inline void ResetCoreGlobals()
{
    core::ResetSessionForTests();
    core::ResetConfiguracionForTests();
    core::ResetConfigStoreForTests();
    core::ResetUnidadNegocioForTests();
    db::gDB.Release();
    db::gDBEstadisticas.Release();
    db::gDBConsulta.Release();
}

// Builds `file` from a schema folder, then runs `extraSql` (SQLite text) on it.
inline bool BuildDatabase(const QString& file, const QString& folder, const QString& extraSql, QString* error)
{
    const QString name = QStringLiteral("core_test_schema");
    bool ok = false;
    {
        QSqlDatabase db = demo::OpenSqliteFile(file, name, error);
        ok = db.isOpen() && demo::ApplySchema(db, folder, error);
        if (ok && !extraSql.isEmpty()) {
            for (const QString& statement : extraSql.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                if (statement.trimmed().isEmpty()) continue;
                QSqlQuery q(db);
                if (!q.exec(statement)) {
                    if (error) *error = statement + QStringLiteral(": ") + q.lastError().text();
                    ok = false;
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The texts of the message boxes asked so far, in order.
inline QStringList Prompts(const platform::ScriptedAnswerer& boxes)
{
    QStringList out;
    for (const auto& r : boxes.asked()) out << r.prompt;
    return out;
}

inline QString ConnectionText(const QString& file, const QString& database)
{
    return QStringLiteral("Provider=SQLOLEDB;Server=sqlite:") + file + QStringLiteral(";Database=") +
           database + QStringLiteral(";");
}

class CoreDbTest : public ::testing::Test {
protected:
    // SQLite text run on the fresh database before gDB opens it.
    virtual QString extraSchema() const { return QString(); }

    void SetUp() override
    {
        ResetCoreGlobals();
        boxes_ = testing_support::ScriptBoxes();
        core::InstalarEnlacesBaseDeDatos();
        file_ = dir_.filePath(QStringLiteral("EMPRESA.db"));
        QString error;
        ASSERT_TRUE(BuildDatabase(file_, demo::SchemaFolder(), extraSchema(), &error)) << error.toStdString();
        db::gDB->gDBName = QStringLiteral("EMPRESA");
        db::gDB->OpenServerADODB(false, ado::adUseClient, ConnectionText(file_, QStringLiteral("EMPRESA")),
                                 false, false);
        ASSERT_TRUE(db::gDB->gOpenFlag);
        ASSERT_EQ(db::gDB->Cnn().State(), ado::adStateOpen);
    }
    void TearDown() override { ResetCoreGlobals(); }

    void openStatistics()
    {
        const QString file = dir_.filePath(QStringLiteral("ESTADISTICAS.db"));
        QString error;
        ASSERT_TRUE(BuildDatabase(file, demo::StatisticsSchemaFolder(), QString(), &error))
            << error.toStdString();
        db::gDBEstadisticas->OpenServerADODB(
            false, ado::adUseClient, ConnectionText(file, QStringLiteral("ESTADISTICAS")), false, false);
        ASSERT_TRUE(db::gDBEstadisticas->gOpenFlag);
    }

    // Runs SQLite text on gDB's connection as it stands (no dialect translation, so that test
    // data is stored exactly as written) and fails the test on error.
    void exec(const QString& sqliteText, db::DB_Dll& db = *db::gDB)
    {
        const ado::detail::Outcome o =
            ado::detail::RunSqlite(sqlite_ext::NativeHandle(db.Cnn().database()), sqliteText);
        ASSERT_TRUE(o.ok) << sqliteText.toStdString() << " -> " << o.error.Description.toStdString();
    }
    // The rows of a query: columns joined by "|", rows by ";", Null as "NULL".
    QString rows(const QString& sql, db::DB_Dll& db = *db::gDB)
    {
        return testing_support::QueryRows(db.Cnn(), sql);
    }
    void setConfig(const QString& clave, const QString& valor, const QString& grupo = QStringLiteral("DATOS"))
    {
        exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES (") +
             db::DB_Dll::SQLValue(grupo) + QStringLiteral(", ") + db::DB_Dll::SQLValue(clave) +
             QStringLiteral(", ") + db::DB_Dll::SQLValue(valor) + QStringLiteral(")"));
    }

    QTemporaryDir dir_;
    QString file_;
    std::shared_ptr<platform::ScriptedAnswerer> boxes_;
};

}  // namespace core_test
