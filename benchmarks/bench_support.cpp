/*
 * Implements the shared benchmark helpers on POSIX calls. A steady clock gives elapsed
 * milliseconds, and the median is the middle of a sorted copy. Peak memory comes from getrusage.
 * The demo is built in a forked child so that its memory stays out of this process. The global
 * connection is opened on the file through a connection string that names the SQLite file as its
 * server.
 */
#include "bench_support.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <QFileInfo>

#include "core/core_db_hooks.h"
#include "db/db_dll.h"
#include "demo_data.h"
#include "platform/ado/ado.h"
#include "platform/runtime/message_box.h"

using namespace core;
using namespace db;

namespace bench {

double Ms(Clock::time_point desde)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - desde).count();
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // For an even count this takes the upper of the two middle values: {1, 2, 3, 4} gives v[2] =
    // 3, not 2.5.
    return v.empty() ? 0 : v[v.size() / 2];
}

double PeakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives MB.
    return double(u.ru_maxrss) / 1024.0;
}

bool BuildDemo(const QString& file, int customers, int vouchers)
{
    demo::DemoOptions options;
    options.customers = customers;
    options.vouchers = vouchers;
    QString error;
    if (demo::BuildDemoFiles(file, options, &error)) return true;
    std::fprintf(stderr, "demo: %s\n", qPrintable(error));
    return false;
}

bool BuildDemoInChild(const QString& file, int customers, int vouchers)
{
    const pid_t pid = fork();
    if (pid < 0) return false;
    // The child leaves with _exit, skipping the exit handlers and static destructors inherited
    // from the parent; its exit code carries BuildDemo's result.
    if (pid == 0) _exit(BuildDemo(file, customers, vouchers) ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal is not WIFEXITED and counts as a failure, as does any non-zero
    // exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool OpenDemo(const QString& file)
{
    platform::SetMessageBoxAnswerer(nullptr);
    InstalarEnlacesBaseDeDatos();
    gDB->gDBName = QFileInfo(file).completeBaseName();
    gDB->OpenServerADODB(false, ado::adUseClient,
                         QStringLiteral("Provider=SQLOLEDB;Server=sqlite:") + file +
                             QStringLiteral(";Database=") + gDB->gDBName + QStringLiteral(";"),
                         false, false);
    // Success is read from gOpenFlag after the call, not from a return value of OpenServerADODB.
    if (gDB->gOpenFlag) return true;
    std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
    return false;
}

}  // namespace bench
