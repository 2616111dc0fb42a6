// The crash report: a child process with the reporter started dies of a
// fatal signal, sent from outside or of its own making, and leaves one short
// report (time, signal, backtrace) in its folder, user-only; it still ends by
// that signal.

#include "platform/desktop/crashreporter.h"

#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Run as a child process: starts the reporter in the folder it is given,
// says so, then waits to be killed or crashes by itself.
TEST(CrashReporterChild, StartThenDie)
{
    if (qEnvironmentVariableIsEmpty("PLOVIK_CHILD_CRASH_FOLDER"))
        GTEST_SKIP() << "only run as a child of the crash report tests";
    // No core file of the test's own crash.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ASSERT_TRUE(CrashReporter::start(qEnvironmentVariable("PLOVIK_CHILD_CRASH_FOLDER")));
    std::fputs("STARTED\n", stdout);
    std::fflush(stdout);
    if (qEnvironmentVariable("PLOVIK_CHILD_CRASH_HOW") == QLatin1String("fault")) {
        // A store to a read-only page: a real fault, which the sanitizer
        // builds do not stop before it happens (a null store would be).
        void *page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int *>(page) = 1;
    }
    for (;;)
        ::pause();
}

struct Death
{
    QProcess::ExitStatus status = QProcess::NormalExit;
    QString report;
    QStringList reports;
};

Death runChild(const QString &folder, const QString &how, int killWith)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PLOVIK_CHILD_CRASH_FOLDER"), folder);
    env.insert(QStringLiteral("PLOVIK_CHILD_CRASH_HOW"), how);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CrashReporterChild.StartThenDie")});
    EXPECT_TRUE(child.waitForStarted(testenv::kHangGuardMs));
    QByteArray out;
    EXPECT_TRUE(testenv::pumpUntil(
        [&] {
            child.waitForReadyRead(10);
            out += child.readAllStandardOutput();
            return out.contains("STARTED") || child.state() == QProcess::NotRunning;
        }));
    if (killWith)
        ::kill(pid_t(child.processId()), killWith);
    EXPECT_TRUE(child.waitForFinished(testenv::kHangGuardMs));
    Death death;
    death.status = child.exitStatus();
    death.reports = CrashReporter::reports(folder);
    QFile report(death.reports.value(0));
    if (report.open(QIODevice::ReadOnly))
        death.report = QString::fromUtf8(report.readAll());
    return death;
}

TEST(CrashReporter, AFatalSignalLeavesOneShortReportAndStillEndsTheProcess)
{
    struct Case
    {
        const char *how;
        int killWith;
        const char *signal;
    };
    for (const Case &c : {Case{"wait", SIGSEGV, "signal: 11 (SIGSEGV)"}, Case{"wait", SIGABRT, "signal: 6 (SIGABRT)"},
                          Case{"fault", 0, "signal: 11 (SIGSEGV)"}}) {
        SCOPED_TRACE(c.signal);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("state/crashes"));
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const Death death = runChild(folder, QString::fromLatin1(c.how), c.killWith);
        EXPECT_EQ(death.status, QProcess::CrashExit) << "it still dies of the signal";
        ASSERT_EQ(death.reports.size(), 1);
        EXPECT_TRUE(QFileInfo(death.reports.first()).fileName().startsWith(QStringLiteral("crash-")));
        struct stat info{};
        ASSERT_EQ(::stat(QFile::encodeName(death.reports.first()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << "user-only";
        const QStringList lines = death.report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 6) << death.report.toStdString();
        EXPECT_EQ(lines.at(0), QStringLiteral("Plovik crash report"));
        ASSERT_TRUE(lines.at(1).startsWith(QStringLiteral("time: "))) << death.report.toStdString();
        const qint64 at = lines.at(1).mid(6).section(QLatin1Char(' '), 0, 0).toLongLong();
        EXPECT_GE(at, before);
        EXPECT_LE(at, QDateTime::currentSecsSinceEpoch());
        EXPECT_EQ(lines.at(2), QString::fromLatin1(c.signal));
        EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("pid: ")));
        EXPECT_EQ(lines.at(4), QStringLiteral("backtrace:"));
        // This program in its first frames (a sanitizer's signal wrapper may come first).
        EXPECT_FALSE(lines.mid(5, 3).filter(QStringLiteral("test_desktopintegration")).isEmpty())
            << death.report.toStdString();
    }
}

TEST(CrashReporter, AFolderThatCannotBeMadeIsRefused)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(CrashReporter::start(dir.filePath(QStringLiteral("file/crashes"))));
    EXPECT_FALSE(CrashReporter::isStarted());
}

} // namespace
