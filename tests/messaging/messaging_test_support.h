#pragma once
// A real SQLite database for the message-sending tests: the program's schema alone, or the demo
// company, opened as gDB, with a temporary program folder and every shared global reset.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/core_test_db.h"
#include "demo_data.h"
#include "messaging/envio_globals.h"
#include "platform/runtime/app_info.h"

namespace messaging_test {

class MensajeriaDbTest : public core_test::CoreDbTest {
protected:
    void SetUp() override
    {
        ResetEnvioGlobalsForTests();
        core_test::CoreDbTest::SetUp();
        gUsuarioLogeado = QStringLiteral("ADMIN");
    }
    void TearDown() override
    {
        core_test::CoreDbTest::TearDown();
        ResetEnvioGlobalsForTests();
    }
    // The rows of the send log, oldest first.
    QString log(const QString& columnas)
    {
        return rows(QStringLiteral("select ") + columnas + QStringLiteral(" from MA_EMAILMOV order by id"));
    }

    testing_support::ProgramFolderScope programa_;
};

// The demo company (a small one) in place of the bare schema.
class DemoDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetEnvioGlobalsForTests();
        core_test::ResetCoreGlobals();
        boxes_ = testing_support::ScriptBoxes();
        InstalarEnlacesBaseDeDatos();
        file_ = dir_.filePath(QStringLiteral("DEMO.db"));
        demo::DemoOptions options;
        options.customers = 40;
        options.vouchers = 400;
        options.baseDate = QDate(2025, 6, 30);
        QString error;
        ASSERT_TRUE(demo::BuildDemoFiles(file_, options, &error)) << error.toStdString();
        gDB->gDBName = QStringLiteral("DEMO");
        gDB->OpenServerADODB(false, ado::adUseClient,
                             core_test::ConnectionText(file_, QStringLiteral("DEMO")), false, false);
        ASSERT_TRUE(gDB->gOpenFlag);
        gUsuarioLogeado = QStringLiteral("ADMIN");
    }
    void TearDown() override
    {
        core_test::ResetCoreGlobals();
        ResetEnvioGlobalsForTests();
    }
    QString rows(const QString& sql) { return testing_support::QueryRows(gDB->Cnn(), sql); }

    QTemporaryDir dir_;
    QString file_;
    std::shared_ptr<platform::ScriptedAnswerer> boxes_;
    testing_support::ProgramFolderScope programa_;
};

}  // namespace messaging_test
