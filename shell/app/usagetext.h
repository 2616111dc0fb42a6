#pragma once

#include <QString>

// What `plovik --help` prints: the arguments, the variables that change
// where Plovik reads and what it may show (data folder, calendar and
// contact folders, the web engine's sandbox, the addresses of the
// information screens) and where it keeps its files.
namespace UsageText {

QString text();

} // namespace UsageText
