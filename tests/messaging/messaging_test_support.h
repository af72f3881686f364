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
#include "support/demo_db_test.h"

namespace messaging_test {

class MensajeriaDbTest : public core_test::CoreDbTest {
protected:
    void SetUp() override
    {
        messaging::ResetEnvioGlobalsForTests();
        core_test::CoreDbTest::SetUp();
        core::gUsuarioLogeado = QStringLiteral("ADMIN");
    }
    void TearDown() override
    {
        core_test::CoreDbTest::TearDown();
        messaging::ResetEnvioGlobalsForTests();
    }
    // The rows of the send log, oldest first.
    QString log(const QString& columnas)
    {
        return rows(QStringLiteral("select ") + columnas + QStringLiteral(" from MA_EMAILMOV order by id"));
    }

    testing_support::ProgramFolderScope programa_;
};

// The demo company (a small one) in place of the bare schema.
class DemoDbTest : public testing_support::SmallDemoDbTest {
protected:
    void SetUp() override
    {
        messaging::ResetEnvioGlobalsForTests();
        SmallDemoDbTest::SetUp();
        if (HasFatalFailure()) return;
        core::gUsuarioLogeado = QStringLiteral("ADMIN");
    }
    void TearDown() override
    {
        SmallDemoDbTest::TearDown();
        messaging::ResetEnvioGlobalsForTests();
    }

    testing_support::ProgramFolderScope programa_;
};

}  // namespace messaging_test
