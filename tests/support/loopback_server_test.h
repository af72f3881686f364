#pragma once
// A test suite with a loopback server (LoopbackSmtpServer, LoopbackHttpsServer, ...) started
// once for the suite and stopped after it, on top of any fixture. Each test starts with the
// server checked as running. A suite that builds more in its SetUpTestSuite calls StartServer
// (and StopServer from its TearDownTestSuite) itself.

#include <gtest/gtest.h>

template <class Server, class Base = ::testing::Test>
class LoopbackServerTest : public Base {
protected:
    static void SetUpTestSuite()
    {
        Base::SetUpTestSuite();
        StartServer();
    }
    static void TearDownTestSuite()
    {
        StopServer();
        Base::TearDownTestSuite();
    }
    static void StartServer() { server_ = new Server; }
    static void StopServer()
    {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure()) return;
        ASSERT_TRUE(server_ && server_->started()) << (server_ ? server_->errorText().toStdString() : "");
    }

    static inline Server* server_ = nullptr;
};
