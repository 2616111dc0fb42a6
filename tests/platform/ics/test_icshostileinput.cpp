// Hostile calendar files, one small generated fixture per case. Each case is
// answered by the day-query tool in a process of its own (so that a crash, a
// runaway or a memory blow-up is that process's, and its CPU time and peak
// memory can be read): a 42-day query must either answer in full or skip or
// cut the hostile part with exactly one warning, hand out a bounded number of
// occurrences and stay under 200 MB. A well-formed file beside the hostile
// one must still be answered every day. The CPU time is only a guard against
// a hang, ten times the slowest case of a Release build, so that an
// unoptimised build on a loaded machine passes; speed goals are the benchmarks'.

#include "tests/platform/ics/icstestfiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kDays = 42;
// The slowest case (500 SECONDLY series) takes 0.2 s of CPU in a Release build.
constexpr double kHangGuardCpuSeconds = 10 * 0.2;
constexpr long kMemoryLimitMb = 200;
// Whatever the file asks for, a query hands out at most this many occurrences.
constexpr qsizetype kMaxOccurrencesAnswered = 100000;

// Under a sanitizer (PLOVIK_TSAN, PLOVIK_ASAN) the tool takes many times the
// time and reserves terabytes of address space: the cases then check only what
// the tool answers, and that the sanitizer reports nothing.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
constexpr bool kUnderSanitizer = true;
#else
constexpr bool kUnderSanitizer = false;
#endif
#else
constexpr bool kUnderSanitizer = false;
#endif

QByteArray vcalendar(const QByteArray &body)
{
    return icstest::calendar(body);
}

QByteArray vevent(const QByteArray &uid, const QByteArray &summary, const QByteArray &lines)
{
    return icstest::event(uid, "SUMMARY:" + summary + "\n" + lines);
}

QByteArray repeated(int count, const std::function<QByteArray(int)> &event)
{
    QByteArray body;
    for (int i = 0; i < count; ++i)
        body += event(i);
    return vcalendar(body);
}

struct ToolRun
{
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
    double cpuSeconds = 0;
    long maxRssMb = 0;
    QByteArray out;
    QByteArray err;
};

// Runs the tool with CPU and memory ceilings well above the budgets, so
// that a runaway fails quickly instead of taking the machine.
ToolRun runTool(const QStringList &arguments, const QString &workDir)
{
    const QByteArray outPath = QFile::encodeName(workDir + QStringLiteral("/out.txt"));
    const QByteArray errPath = QFile::encodeName(workDir + QStringLiteral("/err.txt"));
    QList<QByteArray> owned{QByteArray(PLOVIK_DAYQUERY)};
    for (const QString &argument : arguments)
        owned.append(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : owned)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Days in UTC: a day of the query is 24 hours long, even in spring.
    QByteArray zone("TZ=UTC");
    std::vector<char *> envp{zone.data()};
    for (char **entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "TZ=", 3) != 0)
            envp.push_back(*entry);
    }
    envp.push_back(nullptr);

    ToolRun run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        const rlimit cpu{10, 10};
        const rlimit data{1024L * 1024 * 1024, 1024L * 1024 * 1024};
        if (!kUnderSanitizer) {
            ::setrlimit(RLIMIT_CPU, &cpu);
            ::setrlimit(RLIMIT_DATA, &data);
        }
        const int out = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid < 0)
        return run;
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.maxRssMb = usage.ru_maxrss / 1024;
    QFile out(QFile::decodeName(outPath));
    if (out.open(QIODevice::ReadOnly))
        run.out = out.readAll();
    QFile err(QFile::decodeName(errPath));
    if (err.open(QIODevice::ReadOnly))
        run.err = err.readAll();
    return run;
}

struct HostileCase
{
    const char *name;
    std::function<QByteArray()> file; // the hostile file
    // What must show: title -> occurrences on every day of the query
    // (-1: any number, not checked).
    QMap<QByteArray, int> perDay;
    // The one warning, when the file (or part of it) is skipped or cut.
    const char *warning;
};

const QList<HostileCase> &hostileCases()
{
    static const QList<HostileCase> cases = {
        {"nested VCALENDAR",
         [] {
             const int depth = 60000;
             QByteArray text;
             for (int i = 0; i < depth; ++i)
                 text += "BEGIN:VCALENDAR\r\n";
             text += vevent("deep", "Deep", "DTSTART:20260302T090000\nRRULE:FREQ=DAILY");
             for (int i = 0; i < depth; ++i)
                 text += "END:VCALENDAR\r\n";
             return text;
         },
         {{"Deep", 0}},
         "nested deeper"},
        {"50 series counted from year 1",
         [] {
             return repeated(50, [](int i) {
                 return vevent("counted-" + QByteArray::number(i), "Counted",
                               "DTSTART:00010101T090000\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=2000000000");
             });
         },
         {{"Counted", 50}},
         nullptr},
        {"never-matching rules",
         [] {
             const QList<QByteArray> rules = {
                 "FREQ=MONTHLY;BYSETPOS=366", "FREQ=YEARLY;BYDAY=MO;BYSETPOS=366",
                 "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=366", "FREQ=DAILY;BYMONTHDAY=30;BYMONTH=2",
                 "FREQ=MONTHLY;BYMONTHDAY=30;BYMONTH=2", "FREQ=YEARLY;BYMONTHDAY=30;BYMONTH=2",
                 "FREQ=DAILY;BYMONTHDAY=31;BYMONTH=4,6,9,11", "FREQ=WEEKLY;BYMONTHDAY=30;BYMONTH=2"};
             QByteArray body;
             int n = 0;
             for (const QByteArray &rule : rules) {
                 for (const QByteArray &start : {QByteArray("00010101T090000"), QByteArray("20200101T090000")}) {
                     for (const QByteArray &count : {QByteArray(), QByteArray(";COUNT=2000000000")}) {
                         // Distinct texts, so that nothing learnt of one rule helps with the next.
                         for (int hour = 0; hour < 3; ++hour)
                             body += vevent("never-" + QByteArray::number(n++), "Never",
                                            "DTSTART:" + start + "\nDURATION:PT1H\nRRULE:" + rule + count
                                                + ";BYHOUR=" + QByteArray::number(9 + hour));
                     }
                 }
             }
             return vcalendar(body);
         },
         {{"Never", 0}},
         nullptr},
        {"the long TZID",
         [] {
             return repeated(50, [](int i) {
                 QByteArray tzid;
                 for (int part = 0; part < 20000; ++part)
                     tzid += "/a";
                 tzid += "/x" + QByteArray::number(i) + "/Europe/Berlin";
                 return vevent("tz-" + QByteArray::number(i), "Zoned",
                               "DTSTART;TZID=" + tzid + ":20260302T090000\nDURATION:PT1H\nRRULE:FREQ=DAILY");
             });
         },
         {{"Zoned", 50}},
         nullptr},
        {"the long parameter line",
         [] {
             QByteArray parameters;
             for (int i = 0; i < 170000; ++i)
                 parameters += ";FOO=b";
             return vcalendar("BEGIN:VEVENT\r\nUID:params\r\nDTSTART:20260302T090000\r\nRRULE:FREQ=DAILY\r\nSUMMARY"
                              + parameters + ":Parameters\r\nEND:VEVENT\r\n");
         },
         {{"Parameters", 0}},
         "parameters"},
        {"500 SECONDLY series",
         [] {
             return repeated(500, [](int i) {
                 return vevent("secondly-" + QByteArray::number(i), "Secondly",
                               "DTSTART:20260101T000000Z\nRRULE:FREQ=SECONDLY");
             });
         },
         {{"Secondly", -1}},
         "cut"},
        {"a series counted too far to walk",
         [] {
             return vcalendar(vevent("far", "Far", "DTSTART:00010101T090000\nDURATION:PT1H\n"
                                                   "RRULE:FREQ=DAILY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;COUNT=700000"));
         },
         {{"Far", -1}},
         "cut"},
        {"the 15-minute rule",
         [] {
             return vcalendar(vevent("quarter", "Quarter", "DTSTART:20260201T000000\nDURATION:PT5M\n"
                                                           "RRULE:FREQ=MINUTELY;INTERVAL=15"));
         },
         {{"Quarter", 96}},
         nullptr},
    };
    return cases;
}

TEST(IcsHostileInput, EveryCaseAnswersWithinItsBudgetOrIsCutWithOneWarning)
{
    for (const HostileCase &c : hostileCases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString calendar = dir.path() + QStringLiteral("/root/cal");
        ASSERT_TRUE(QDir().mkpath(calendar));
        QFile hostile(calendar + QStringLiteral("/hostile.ics"));
        ASSERT_TRUE(hostile.open(QIODevice::WriteOnly));
        hostile.write(c.file());
        hostile.close();
        QFile sentinel(calendar + QStringLiteral("/sentinel.ics"));
        ASSERT_TRUE(sentinel.open(QIODevice::WriteOnly));
        sentinel.write(vcalendar(vevent("sentinel", "Sentinel", "DTSTART:20260301T120000\nDURATION:PT1H\nRRULE:FREQ=DAILY")));
        sentinel.close();

        const ToolRun run = runTool({QStringLiteral("--root"), dir.path() + QStringLiteral("/root"),
                                     QStringLiteral("--from"), QStringLiteral("2026-03-02"), QStringLiteral("--days"),
                                     QString::number(kDays)},
                                    dir.path());
        std::printf("[ hostile  ] %-36s %.3f s CPU, %ld MB peak, %lld lines\n", c.name, run.cpuSeconds, run.maxRssMb,
                    qint64(run.out.count('\n')));
        if (!run.exited) {
            ADD_FAILURE() << "ended by signal " << run.signal;
            continue;
        }
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_LE(run.out.count('\n'), kMaxOccurrencesAnswered);
        if (!kUnderSanitizer) {
            EXPECT_LT(run.cpuSeconds, kHangGuardCpuSeconds) << "a hang, not a slow build";
            EXPECT_LT(run.maxRssMb, kMemoryLimitMb);
        }

        QMap<QByteArray, QMap<QByteArray, int>> counts; // title -> day -> occurrences
        for (const QByteArray &line : run.out.split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() >= 4)
                ++counts[fields.mid(3).join(' ')][fields[0].left(10)];
        }
        const QDate first(2026, 3, 2);
        QMap<QByteArray, int> expected = c.perDay;
        expected.insert("Sentinel", 1);
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            if (it.value() < 0)
                continue;
            for (int day = 0; day < kDays; ++day) {
                const QByteArray date = first.addDays(day).toString(Qt::ISODate).toLatin1();
                EXPECT_EQ(counts.value(it.key()).value(date), it.value())
                    << it.key().constData() << " on " << date.constData();
            }
        }
        const QList<QByteArray> warnings = run.err.trimmed().isEmpty() ? QList<QByteArray>()
                                                                         : run.err.trimmed().split('\n');
        if (c.warning) {
            EXPECT_EQ(warnings.size(), 1) << run.err.constData();
            EXPECT_TRUE(warnings.value(0).contains(c.warning)) << run.err.constData();
            EXPECT_TRUE(warnings.value(0).contains("hostile.ics")) << run.err.constData();
        } else {
            EXPECT_TRUE(warnings.isEmpty()) << run.err.constData();
        }
    }
}

} // namespace
