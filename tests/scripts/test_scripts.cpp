// The README's test command and the package installer it runs, each with
// stand-ins for the commands it calls (apt-get, dpkg-query, cmake, ctest...)
// that record their arguments: how many tests run at once, and waiting for
// another install's locks instead of failing.

#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Scripts : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(bin()));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("build"))));
        // Every command called records its arguments, one line a call.
        for (const char *name : {"cmake", "ctest", "nproc", "sleep"})
            fake(name, QStringLiteral("echo \"$*\" >> \"$LOG_DIR/%1\"\n").arg(QLatin1String(name)));
        // Replaces the recording nproc so it only prints 8; that is the job count the unset-level
        // case expects test.sh to use.
        fake("nproc", QStringLiteral("echo 8\n"));
        // Drops its first argument and runs the rest, so the wrapped command runs directly.
        fake("dbus-run-session", QStringLiteral("shift\nexec \"$@\"\n"));
        // Runs the command exactly as given, with no change of user.
        fake("sudo", QStringLiteral("exec \"$@\"\n"));
        // By default every package counts as installed; the installer tests turn this off.
        installed(true);
    }

    QString bin() const { return dir.filePath(QStringLiteral("bin")); }

    void fake(const char *name, const QString &body)
    {
        QFile file(bin() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("#!/bin/bash\n" + body).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // dpkg-query answers every package installed, or none.
    void installed(bool all)
    {
        fake("dpkg-query", all ? QStringLiteral("echo -n 'install ok installed'\n") : QStringLiteral("exit 1\n"));
    }

    // apt-get: "update" fails as a held lock would make it, so many times;
    // every call is recorded.
    void aptGetWithListsLockHeld(int times, const QString &otherFailure = {})
    {
        // With times 2, the first update sees a count of 1 and the second a count of 2. Both are
        // at most 2, so both fail with exit 100. The third sees 3 and runs otherFailure, or ":",
        // which does nothing. Calls other than update just log and exit 0.
        fake("apt-get", QStringLiteral("echo \"$*\" >> \"$LOG_DIR/apt-get\"\n"
                                       "case \" $* \" in *' update '*)\n"
                                       "  n=$(grep -c ' update ' \"$LOG_DIR/apt-get\")\n"
                                       "  if [ \"$n\" -le %1 ]; then\n"
                                       "    echo 'E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)' >&2\n"
                                       "    exit 100\n"
                                       "  fi\n"
                                       "  %2 ;;\n"
                                       "esac\n")
                            .arg(times)
                            .arg(otherFailure.isEmpty() ? QStringLiteral(":") : otherFailure));
    }

    int run(const QString &script, const QMap<QString, QString> &extra = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin() + QStringLiteral(":/usr/bin:/bin"));
        env.insert(QStringLiteral("LOG_DIR"), dir.path());
        env.insert(QStringLiteral("PLOVIK_BUILD_DIR"), dir.filePath(QStringLiteral("build")));
        // Removed so the outer environment cannot set the job count; a test sets it through extra.
        env.remove(QStringLiteral("CTEST_PARALLEL_LEVEL"));
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            env.insert(it.key(), it.value());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("bash"), {QStringLiteral(PLOVIK_SOURCE_DIR "/scripts/") + script});
        EXPECT_TRUE(process.waitForFinished(testenv::kHangGuardMs));
        output = process.readAllStandardOutput() + process.readAllStandardError();
        // A crash or hang gives -1, which fails the ASSERT_EQ(…, 0) checks and counts as nonzero
        // for EXPECT_NE.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QStringList calls(const char *name) const
    {
        QFile file(dir.filePath(QLatin1String(name)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // No log file means the command never ran, which gives an empty list.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QByteArray output;
};

TEST_F(Scripts, TheTestCommandRunsAsManyTestsAtOnceAsCTestParallelLevelSays)
{
    struct Case
    {
        QString level;
        QString jobs;
    };
    for (const Case &c : {Case{QStringLiteral("3"), QStringLiteral("3")}, Case{QString(), QStringLiteral("8")}}) {
        // The ctest log is cleared each round, so the size check sees only this run's call.
        QFile::remove(dir.filePath(QStringLiteral("ctest")));
        QMap<QString, QString> env;
        if (!c.level.isEmpty())
            env.insert(QStringLiteral("CTEST_PARALLEL_LEVEL"), c.level);
        ASSERT_EQ(run(QStringLiteral("test.sh"), env), 0) << output.constData();
        const QStringList ctest = calls("ctest");
        ASSERT_EQ(ctest.size(), 1) << output.constData();
        EXPECT_TRUE(ctest.first().contains(QStringLiteral("-j ") + c.jobs))
            << "CTEST_PARALLEL_LEVEL=" << c.level.toStdString() << ": " << ctest.first().toStdString();
    }
}

TEST_F(Scripts, TheInstallerWaitsForThePackageLocksOfAnotherInstall)
{
    installed(false);
    // Two updates fail on the lock and the third succeeds. That makes four apt-get calls in all
    // (update, update, update, install) and one sleep after each failed try.
    aptGetWithListsLockHeld(2);
    ASSERT_EQ(run(QStringLiteral("install-deps.sh")), 0) << output.constData();
    const QStringList aptGet = calls("apt-get");
    ASSERT_EQ(aptGet.size(), 4) << output.constData();
    for (const QString &call : aptGet)
        EXPECT_TRUE(call.contains(QStringLiteral("DPkg::Lock::Timeout="))) << call.toStdString();
    // Index 2 is the update that got through, and index 3 the install that follows it.
    EXPECT_TRUE(aptGet.at(2).contains(QStringLiteral(" update")));
    EXPECT_TRUE(aptGet.at(3).contains(QStringLiteral(" install ")));
    EXPECT_EQ(calls("sleep").size(), 2) << "waited between the tries";
}

TEST_F(Scripts, TheInstallerGivesUpOnOtherFailuresAndAfterItsWait)
{
    installed(false);
    // Not a lock: no second try.
    aptGetWithListsLockHeld(0, QStringLiteral("echo 'E: Failed to fetch' >&2; exit 100"));
    EXPECT_NE(run(QStringLiteral("install-deps.sh")), 0);
    EXPECT_EQ(calls("apt-get").size(), 1) << output.constData();
    EXPECT_TRUE(calls("sleep").isEmpty());

    // A lock held longer than the wait.
    QFile::remove(dir.filePath(QStringLiteral("apt-get")));
    // Every update fails on the lock. With the wait set to 10, the test expects two sleeps before
    // the script gives up, and no install call.
    aptGetWithListsLockHeld(1000);
    EXPECT_NE(run(QStringLiteral("install-deps.sh"), {{QStringLiteral("PLOVIK_APT_LOCK_WAIT"), QStringLiteral("10")}}), 0);
    EXPECT_EQ(calls("sleep").size(), 2) << output.constData();
    EXPECT_FALSE(calls("apt-get").join(QLatin1Char('\n')).contains(QStringLiteral(" install "))) << output.constData();
}

TEST_F(Scripts, NothingIsInstalledWhenEveryPackageIsThere)
{
    // With every package reported installed, no apt-get call may run at all, not even update.
    aptGetWithListsLockHeld(0);
    ASSERT_EQ(run(QStringLiteral("install-deps.sh")), 0) << output.constData();
    EXPECT_TRUE(calls("apt-get").isEmpty());
}

} // namespace
