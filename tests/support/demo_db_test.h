#pragma once
// The demo company on a real SQLite file, opened as gDB, with every core global reset around the
// test and message boxes answered by script:
// - SharedDemoDbTest: the default demo built once for the suite, each test on a copy of its own;
// - SmallDemoDbTest: a small demo (40 customers, 400 vouchers) built for each test.

#include <memory>

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "core/core_test_db.h"
#include "demo_data.h"

namespace testing_support {

class SharedDemoDbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        demo::DemoOptions o;
        o.baseDate = QDate(2025, 6, 30);
        BuildSuiteDemo(o);
    }
    // A suite that wants another size calls this from its own SetUpTestSuite.
    static void BuildSuiteDemo(const demo::DemoOptions& o)
    {
        suiteDir_ = new QTemporaryDir();
        QString error;
        demoOk_ = demo::BuildDemoFiles(suiteDir_->filePath(QStringLiteral("DEMO.db")), o, &error);
        demoError_ = error;
    }
    static void TearDownTestSuite()
    {
        delete suiteDir_;
        suiteDir_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(demoOk_) << demoError_.toStdString();
        core_test::ResetCoreGlobals();
        boxes_ = testing_support::ScriptBoxes();
        core::InstalarEnlacesBaseDeDatos();
        BeforeOpen();
        file_ = dir_.filePath(QStringLiteral("DEMO.db"));
        ASSERT_TRUE(QFile::copy(suiteDir_->filePath(QStringLiteral("DEMO.db")), file_));
        db::gDB->gDBName = QStringLiteral("DEMO");
        db::gDB->OpenServerADODB(false, ado::adUseClient,
                                 core_test::ConnectionText(file_, QStringLiteral("DEMO")), false, false);
        ASSERT_TRUE(db::gDB->gOpenFlag);
    }
    // What a suite needs in place before the database opens.
    virtual void BeforeOpen() {}

    void exec(const QString& sqliteText)
    {
        const ado::detail::Outcome o =
            ado::detail::RunSqlite(sqlite_ext::NativeHandle(db::gDB->Cnn().database()), sqliteText);
        ASSERT_TRUE(o.ok) << sqliteText.toStdString() << " -> " << o.error.Description.toStdString();
    }
    QString rows(const QString& sql) { return testing_support::QueryRows(db::gDB->Cnn(), sql); }

    QTemporaryDir dir_;
    QString file_;
    std::shared_ptr<platform::ScriptedAnswerer> boxes_;
    static inline QTemporaryDir* suiteDir_ = nullptr;
    static inline bool demoOk_ = false;
    static inline QString demoError_;
};

class SmallDemoDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core_test::ResetCoreGlobals();
        boxes_ = testing_support::ScriptBoxes();
        core::InstalarEnlacesBaseDeDatos();
        file_ = dir_.filePath(QStringLiteral("DEMO.db"));
        demo::DemoOptions options;
        options.customers = 40;
        options.vouchers = 400;
        options.baseDate = QDate(2025, 6, 30);
        QString error;
        ASSERT_TRUE(demo::BuildDemoFiles(file_, options, &error)) << error.toStdString();
        db::gDB->gDBName = QStringLiteral("DEMO");
        db::gDB->OpenServerADODB(false, ado::adUseClient,
                                 core_test::ConnectionText(file_, QStringLiteral("DEMO")), false, false);
        ASSERT_TRUE(db::gDB->gOpenFlag);
    }
    void TearDown() override { core_test::ResetCoreGlobals(); }
    QString rows(const QString& sql) { return testing_support::QueryRows(db::gDB->Cnn(), sql); }

    QTemporaryDir dir_;
    QString file_;
    std::shared_ptr<platform::ScriptedAnswerer> boxes_;
};

}  // namespace testing_support
