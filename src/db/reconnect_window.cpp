/*
 * Keeps one factory for the whole process in a function-local static. MakeReconnectWindow calls it
 * when one is set, and otherwise builds the default window, which does nothing.
 */
#include "db/reconnect_window.h"

namespace db {

namespace {
ReconnectWindowFactory& Factory()
{
    static ReconnectWindowFactory factory;
    return factory;
}
}  // namespace

void SetReconnectWindowFactory(ReconnectWindowFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<ReconnectWindow> MakeReconnectWindow()
{
    if (Factory()) return Factory()();
    return std::make_unique<ReconnectWindow>();
}

}  // namespace db
