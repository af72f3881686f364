// What the benchmark programs share: the demo company built at a size, the connection to it,
// the process's peak memory and the timing figures they print.

#pragma once

#include <chrono>
#include <vector>

#include <QString>

namespace bench {

using Clock = std::chrono::steady_clock;

// Milliseconds since `desde`.
double Ms(Clock::time_point desde);

// The middle value of the measures (0 without measures).
double Mediana(std::vector<double> v);

// The process's peak resident memory so far, in MB.
double PeakMb();

// Builds the demo company of that size in `file`; says why on stderr when it cannot.
bool BuildDemo(const QString& file, int customers, int vouchers);

// The same in a child process, so that the building's memory is not counted in this one's peak.
bool BuildDemoInChild(const QString& file, int customers, int vouchers);

// Opens the global connection on the demo file with message boxes unanswered (nobody is there to
// answer them); the database is the file's own name, since beside a file another name is a sibling
// file. Says why on stderr when it cannot.
bool OpenDemo(const QString& file);

}  // namespace bench
