#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Pieces the benchmarks share: figures of this process and the machine, and
// one start of the application executable.
namespace benchsupport {

double median(std::vector<double> values);
// The smallest value (0 for none); also a statistic for ComputeStatistics.
double minimum(const std::vector<double> &values);

// The one-minute load average of the machine (-1: unknown).
double loadAverage();

// A field of /proc/self/status given in kB ("VmRSS:", "VmHWM:"), in MB; 0 when absent.
double statusMegabytes(const char *field);
inline double residentMegabytes() { return statusMegabytes("VmRSS:"); }

struct StartRun
{
    double paintedMs = -1; // -1: not reported, or the process did not end cleanly
    QByteArray output;     // all it wrote on stderr
};

// Starts the executable offscreen on the data folder home, without a session
// bus, and times it from its start to its report of today's list painted (it
// ends right after; its ending is not counted).
StartRun startToTodayPainted(const QString &executable, const QString &home, int timeoutMs);

} // namespace benchsupport
