#pragma once
// A database test of the print data: the schema on a real SQLite file opened as gDB, the error
// log in a folder of the test's own (TEMP and TMP point there, and back afterwards), the
// workstation "PC1|JUAN" and amounts with two decimals. Each suite adds the rows it prints.

#include <QDir>

#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/core_test_db.h"

namespace testing_support {

class PrintDataDbTest : public core_test::CoreDbTest {
protected:
    void SetUp() override
    {
        core_test::CoreDbTest::SetUp();
        if (HasFatalFailure()) return;
        previousTemp_ = qEnvironmentVariable("TEMP");
        previousTmp_ = qEnvironmentVariable("TMP");
        logDir_ = dir_.filePath(QStringLiteral("tmp"));
        QDir().mkpath(logDir_);
        qputenv("TEMP", logDir_.toUtf8());
        qputenv("TMP", logDir_.toUtf8());
        core::gPuesto = QStringLiteral("PC1|JUAN");
        core::gCantidadDecimales = QStringLiteral("2");
    }
    void TearDown() override
    {
        qputenv("TEMP", previousTemp_.toUtf8());
        qputenv("TMP", previousTmp_.toUtf8());
        core_test::CoreDbTest::TearDown();
    }

    QString logErrores()
    {
        return QString::fromUtf8(testing_support::ReadFile(logDir_ + QStringLiteral("/KQERR.LOG")));
    }

    QString logDir_;
    QString previousTemp_, previousTmp_;
};

}  // namespace testing_support
