// The main of test executables with web views: a virtual X display of their
// own (Xvfb with -displayfd, so parallel runs never share one), the web
// engine's sandbox off (the tests may run as root), then the fixed
// environment of every test. Without Xvfb the cases skip themselves
// (webtestenvironment.h); listing the cases needs no display.

#define PLOVIK_TEST_GUI

#include "tests/support/testenvironment.h"
#include "tests/support/webtestenvironment.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// Chromium inside the web engine frees some of its objects through a base of
// another size (its own allocator would not mind), and leaves a few blocks of
// drivers it has unloaded by the end, which no suppression can name. The
// -DPLOVIK_ASAN build checks both everywhere else.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0:detect_leaks=0";
}
#endif

namespace {

pid_t g_xvfb = -1;
bool g_display = false;

// Starts Xvfb on a free display; its number, or -1.
int startXvfb(const std::string &program)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    g_xvfb = fork();
    if (g_xvfb == 0) {
        // The display ends with this process, also when the watchdog ends it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(pipeFds[0]);
        const std::string fd = std::to_string(pipeFds[1]);
        execl(program.c_str(), program.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1024x900x24", "-nolisten",
              "tcp", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    if (g_xvfb < 0) {
        close(pipeFds[0]);
        return -1;
    }
    std::string number;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeFds[0]);
    return number.empty() ? -1 : std::atoi(number.c_str());
}

void stopXvfb()
{
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
        g_xvfb = -1;
    }
}

} // namespace

bool testenv::hasVirtualDisplay()
{
    return g_display;
}

int main(int argc, char **argv)
{
    testenv::prepareProcessEnvironment();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage");
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (!listing && !xvfb.isEmpty()) {
        const int display = startXvfb(xvfb.toStdString());
        if (display >= 0) {
            qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
            qputenv("QT_QPA_PLATFORM", "xcb");
            g_display = true;
        }
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        testenv::installListeners();
        status = RUN_ALL_TESTS();
    }
    stopXvfb();
    return status;
}
