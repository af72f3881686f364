#pragma once
// The demo company on a real SQLite file, opened as gDB, with every core global reset around the
// test and message boxes answered by script:
// - SharedDemoDbTest: the default demo built once for the suite, each test on a copy of its own;
// - SmallDemoDbTest: a small demo (40 customers, 400 vouchers) built for each test;
// - DemoTemplate: a demo built once for a suite, for its tests to copy (the program tests).

#include <memory>

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/core_test_db.h"
#include "demo_data.h"

namespace testing_support {

// A demo company ("DEMO.db") built once in a folder of its own, which a suite's tests copy.
struct DemoTemplate {
    explicit DemoTemplate(const demo::DemoOptions& options)
    {
        ok = demo::BuildDemoFiles(file(), options, &error);
    }
    QString file() const { return dir.filePath(QStringLiteral("DEMO.db")); }

    QTemporaryDir dir;
    bool ok = false;
    QString error;  // why it could not be built
};

// The options of a small demo: so many customers and vouchers, dated up to `baseDate` (today
// when null).
// Copies the shipped report files (reports/, its subfolders included) into a program folder, as
// the build puts them beside the program.
inline void CopyShippedReports(const QString& programFolder)
{
    const QDir reports(QStringLiteral(SALDOS_SOURCE_DIR "/reports"));
    for (QDirIterator it(reports.path(), {QStringLiteral("*.RPT"), QStringLiteral("*.rpt")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        const QString target = QDir(programFolder).filePath(reports.relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

inline demo::DemoOptions SmallDemoOptions(int customers, int vouchers, const QDate& baseDate = QDate())
{
    demo::DemoOptions o;
    o.customers = customers;
    o.vouchers = vouchers;
    if (baseDate.isValid()) o.baseDate = baseDate;
    return o;
}

class SharedDemoDbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        demo::DemoOptions o;
        o.baseDate = QDate(2025, 6, 30);
        BuildSuiteDemo(o);
    }
    // A suite that wants another size calls this from its own SetUpTestSuite.
    static void BuildSuiteDemo(const demo::DemoOptions& o) { suiteDemo_ = new DemoTemplate(o); }
    static void TearDownTestSuite()
    {
        delete suiteDemo_;
        suiteDemo_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(suiteDemo_ && suiteDemo_->ok) << (suiteDemo_ ? suiteDemo_->error.toStdString() : "");
        core_test::ResetCoreGlobals();
        boxes_ = testing_support::ScriptBoxes();
        core::InstalarEnlacesBaseDeDatos();
        BeforeOpen();
        file_ = dir_.filePath(QStringLiteral("DEMO.db"));
        ASSERT_TRUE(QFile::copy(suiteDemo_->file(), file_));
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
    static inline DemoTemplate* suiteDemo_ = nullptr;
};

class SmallDemoDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core_test::ResetCoreGlobals();
        boxes_ = testing_support::ScriptBoxes();
        core::InstalarEnlacesBaseDeDatos();
        file_ = dir_.filePath(QStringLiteral("DEMO.db"));
        QString error;
        ASSERT_TRUE(demo::BuildDemoFiles(file_, Options(), &error)) << error.toStdString();
        db::gDB->gDBName = QStringLiteral("DEMO");
        db::gDB->OpenServerADODB(false, ado::adUseClient,
                                 core_test::ConnectionText(file_, QStringLiteral("DEMO")), false, false);
        ASSERT_TRUE(db::gDB->gOpenFlag);
    }
    void TearDown() override { core_test::ResetCoreGlobals(); }
    // The demo's size; a suite that wants another overrides it.
    virtual demo::DemoOptions Options() const { return SmallDemoOptions(40, 400, QDate(2025, 6, 30)); }
    QString rows(const QString& sql) { return testing_support::QueryRows(db::gDB->Cnn(), sql); }

    QTemporaryDir dir_;
    QString file_;
    std::shared_ptr<platform::ScriptedAnswerer> boxes_;
};

}  // namespace testing_support
