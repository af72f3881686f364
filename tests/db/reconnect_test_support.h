#pragma once
// A database object stand-in for the lost-connection tests: a real embedded database file in a
// temporary folder, a connection that tests can break behind the object's back, and a server
// that can be taken down (the file moved away) and brought back.

#include <functional>
#include <memory>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/connection_recovery.h"
#include "db/widgets/frm_reconectar.h"
#include "platform/ado/ado.h"
#include "platform/runtime/terminator.h"

namespace reconnect_testing {

class FileTarget : public db::ReconnectTarget {
public:
    FileTarget()
    {
        // The cycles show the program's real window, as main installs it.
        db::InstalarVentanaReconexion();
        sqlite3* db = nullptr;
        sqlite3_open(file().toUtf8().constData(), &db);
        sqlite3_exec(
            db,
            "CREATE TABLE T (A int NOT NULL PRIMARY KEY, B varchar(20)); INSERT INTO T VALUES (1, 'uno');",
            nullptr, nullptr, nullptr);
        sqlite3_close(db);
        text = QLatin1String("PROVIDER=SQLOLEDB;Server=sqlite:") + dir.path() +
               QLatin1String(";Database =empresa;UId=u;Pwd=p;");
    }

    // Only a reconnect attempt asks for the connection as it exists: that is where the tests
    // count attempts and act on the reconnect window.
    ado::Connection* ExistingConnection() override
    {
        ++attempts;
        if (onAttempt) onAttempt(attempts);
        return cnn.get();
    }
    ado::Connection& Connection() override
    {
        if (!cnn) cnn = std::make_unique<ado::Connection>();
        return *cnn;
    }
    QString ConnString() const override { return text; }
    void SetOpenFlag(bool open) override { openFlag = open; }
    QString Servidor() const override { return QStringLiteral("SRV-CENTRAL"); }
    QString DBName() const override { return QStringLiteral("empresa"); }

    bool OpenNow() { return Connection().Open(text); }
    void BreakLink() { cnn->database().close(); }
    void ServerDown() { ASSERT_TRUE(QFile::rename(file(), file() + QStringLiteral(".off"))); }
    void ServerUp() { ASSERT_TRUE(QFile::rename(file() + QStringLiteral(".off"), file())); }
    QString file() const { return dir.filePath(QStringLiteral("empresa.db")); }

    QTemporaryDir dir;
    QString text;
    std::unique_ptr<ado::Connection> cnn;
    bool openFlag = false;
    int attempts = 0;
    std::function<void(int attempt)> onAttempt;
};

// The reconnect window on the screen, or nullptr.
inline db::frmReconectar* VisibleReconnectWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<db::frmReconectar*>(w); f && f->isVisible()) return f;
    }
    return nullptr;
}

// Records the program's end instead of ending the test program.
class TerminatorScope {
public:
    TerminatorScope()
    {
        platform::SetTerminateHandler([this](int code) { codes.push_back(code); });
    }
    ~TerminatorScope() { platform::SetTerminateHandler({}); }
    std::vector<int> codes;
};

}  // namespace reconnect_testing
