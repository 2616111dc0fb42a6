// libFuzzer entry for the calendar store's reading of files (built with
// -DPLOVIK_FUZZ=ON and clang; see tests/fuzz/CMakeLists.txt).

#include "tests/fuzz/icsfilefuzz.h"

#include <QCoreApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("TZ", "Europe/Berlin", 1);
    setenv("QT_LOGGING_RULES", "*.warning=false", 1);
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzzCalendarFile(data, size);
}
