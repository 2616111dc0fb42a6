// The real plovik executable on a virtual X display with a session bus of
// its own, on a data folder holding a small calendar: it shows its window,
// takes a second start's URL, quits through its window and through a
// termination signal, and leaves its data saved; a drag on today's row opens
// the postpone menu, whose button moves the event in its file; the settings
// tab shows its screen, whose rows open the acknowledgements, the help page
// and, at every opening, the blog's page (web views). Skipped without Xvfb.

#include "core/settings/infoendpoints.h"
#include "tests/support/fixturehttpserver.h"
#include "tests/support/testenvironment.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Each step's hang guard: a busy machine can take long over a start or a quit.
constexpr int kStepMs = testenv::kHangGuardMs;
// The window for the settings: tall enough for every row of the screen.
constexpr int kSettingsWidth = 375;
constexpr int kSettingsHeight = 880;
constexpr int kSettingsRow = 44;

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

class PlovikEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (tool("Xvfb").isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_FALSE(tool("xdotool").isEmpty()) << "xdotool is missing (scripts/install-deps.sh installs it)";
        ASSERT_FALSE(tool("dbus-run-session").isEmpty());
        ASSERT_TRUE(home.isValid());

        // The display and plovik end with this process, also when the
        // watchdog ends it: left running, they would hold a display for good.
        for (QProcess *process : {&xvfb, &plovik})
            process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        xvfb.start(tool("Xvfb"), {"-displayfd", "1", "-screen", "0", "800x900x24", "-nolisten", "tcp"});
        ASSERT_TRUE(xvfb.waitForStarted(kStepMs));
        QByteArray number;
        ASSERT_TRUE(testenv::pumpUntil(
            [&] {
                number += xvfb.readAllStandardOutput();
                return number.contains('\n');
            },
            kStepMs));
        display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

        writeCalendar();
    }

    void TearDown() override
    {
        for (QProcess *process : {&plovik, &xvfb}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(kStepMs);
            }
        }
    }

    QString path(const QString &relative) const { return home.path() + QLatin1Char('/') + relative; }

    // Settings in place before the first start.
    void writeSettings(const QJsonObject &values)
    {
        QDir().mkpath(path("config"));
        QFile file(path("config/userdefaults.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(values).toJson());
    }

    // The tabs: today, the filter button and the settings, in a window of 375 x 667.
    void writeFilterTabs()
    {
        writeSettings({{"UPDATE_TABSET_VALUE", 1},
                       {"USERDEF_TOMORROW_DISP", 0},
                       {"USERDEF_AFTER_DISP", 0},
                       {"USERDEF_TABPCALSEL_DISP", 1}});
    }

    // The filter on the picker's row (from 0) of the calendar title.
    void filterOn(int row, const char *title)
    {
        // The filter button, the middle of three tabs in the bar at the bottom.
        clickAt(187, 667 - 24);
        ASSERT_TRUE(waitForLog("filter picker on screen: ChoiceCalendarView3")) << startLog.toStdString();
        // The picker's rows of 44 points from the top; its toolbar is at the bottom.
        clickAt(150, 22 + 44 * row);
        ASSERT_TRUE(waitForLog(QByteArray("filter on: ") + title)) << startLog.toStdString();
    }

    // A click at a point of plovik's window.
    void clickAt(int x, int y)
    {
        run("xdotool", {"mousemove", "--sync", "--window", window, QString::number(x), QString::number(y), "click", "1"});
    }

    // The phone-sized window: today's one row lies under the top bar (64) and
    // the line of the next event (20), 42 high (a start-up tip stands under
    // the rows). The drag starts left of the quick bar and goes half the row's width:
    // the postpone menu opens. A busy machine may deliver the moves too late
    // for a swipe (the row springs back): the drag is tried again then.
    bool openPostponeMenuOnTodaysRow()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            run("xdotool", {"mousemove", "--window", window, "335", "106", "mousedown", "1",
                            "mousemove", "--window", window, "295", "106", "sleep", "0.03",
                            "mousemove", "--window", window, "255", "106", "sleep", "0.03",
                            "mousemove", "--window", window, "215", "106", "sleep", "0.03",
                            "mousemove", "--window", window, "175", "106", "sleep", "0.03",
                            "mousemove", "--window", window, "150", "106", "sleep", "0.2", "mouseup", "1"});
            // Clicks go where its buttons stay once it has risen.
            if (waitForLog("postpone menu shown", 3000))
                return waitForLog("postpone menu settled");
        }
        return false;
    }

    // One calendar with one event today at 23:00.
    void writeCalendar()
    {
        QDir().mkpath(path("data/calendars/home"));
        QFile name(path("data/calendars/home/displayname"));
        ASSERT_TRUE(name.open(QIODevice::WriteOnly));
        name.write("Home\n");
        const QString day = QDate::currentDate().toString("yyyyMMdd");
        event = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
                               "UID:e2e-1\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:%1T230000\r\n"
                               "DTEND:%1T233000\r\nSUMMARY:Water the plants\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                    .arg(day)
                    .toUtf8();
        QFile file(path("data/calendars/home/e2e-1.ics"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(event);
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("PLOVIK_HOME", home.path());
        // The calendars of each day's load, in the log.
        env.insert("QT_LOGGING_RULES", "plovik.refresh.debug=true");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        // The web views' sandbox refuses to run as root, as in CI.
        if (!keepSandbox)
            env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        else
            env.remove("QTWEBENGINE_DISABLE_SANDBOX");
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage");
#if defined(__SANITIZE_ADDRESS__)
        // The web engine the help and licence rows open frees some objects
        // through a base of another size and leaves blocks of drivers it has
        // unloaded (see testmain_web.cpp); the unit tests check both.
        env.insert("ASAN_OPTIONS", "new_delete_type_mismatch=0:detect_leaks=0");
#endif
        // No desktop of the machine's own decides how URLs open.
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "BROWSER"})
            env.remove(QString::fromLatin1(name));
        for (const QString &name : extraEnvironment.keys())
            env.insert(name, extraEnvironment.value(name));
        return env;
    }

    // Plovik runs in a zone where it is now about noon, so that a new event
    // at the next full hour lies on today's list whenever the test runs.
    // The day it is there.
    QDate runAtNoon()
    {
        const QDateTime utc = QDateTime::currentDateTimeUtc();
        const int hoursAhead = 12 - utc.time().hour(); // -11 to 12
        extraEnvironment.insert("TZ", hoursAhead == 0 ? QStringLiteral("Etc/GMT")
                                                      : QStringLiteral("Etc/GMT%1%2")
                                                            .arg(hoursAhead > 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                                            .arg(std::abs(hoursAhead)));
        return utc.addSecs(qint64(hoursAhead) * 3600).date();
    }

    // A calendar folder (with its display name) holding one event on day.
    void writeEvent(const QString &folder, const QString &calendarTitle, const QString &title, const QDate &day,
                    int hour)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile name(folder + "/displayname");
        ASSERT_TRUE(name.open(QIODevice::WriteOnly));
        name.write(calendarTitle.toUtf8() + "\n");
        const QString start = day.toString("yyyyMMdd") + QStringLiteral("T%1").arg(hour, 2, 10, QLatin1Char('0'));
        QFile file(folder + "/" + title + ".ics");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:" + title
                    + "\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:" + start + "0000\r\nDTEND:" + start
                    + "3000\r\nSUMMARY:" + title + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .toUtf8());
    }

    // Quit through the window's Ctrl+Q and wait for the end.
    void quitPlovik()
    {
        run("xdotool", {"windowfocus", "--sync", window, "key", "--clearmodifiers", "ctrl+q"});
        ASSERT_TRUE(plovik.waitForFinished(kStepMs)) << "plovik did not end";
        startLog += plovik.readAllStandardError();
        ASSERT_EQ(plovik.exitCode(), 0) << startLog.toStdString();
    }

    // Starts plovik on a session bus of its own and waits for its window.
    void startPlovik()
    {
        plovik.setProcessEnvironment(environment());
        plovik.start(tool("dbus-run-session"), {"--", PLOVIK_EXECUTABLE});
        ASSERT_TRUE(plovik.waitForStarted(kStepMs));
        // A search gives up with nothing when a window it looks at goes away
        // meanwhile (the start's own windows come and go): search again while
        // plovik runs.
        QString id;
        testenv::waitUntil(
            [&] {
                id = run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Plovik"}).trimmed().split('\n').value(0);
                return !id.isEmpty() || plovik.state() == QProcess::NotRunning;
            },
            [] {}, kStepMs);
        ASSERT_FALSE(id.isEmpty()) << "no window";
        window = id;
        // Today's list comes on screen at once; once it has appeared, the
        // first run's values are set, which a quit then saves.
        ASSERT_TRUE(waitForLog("today's list painted")) << startLog.toStdString();
        ASSERT_TRUE(waitForLog("first-run values in place")) << startLog.toStdString();
    }

    // The tabs of today and the settings, in a window tall enough to show
    // every row of the settings; the settings on screen.
    void startWithSettingsTab(QJsonObject settings = {})
    {
        settings.insert("UPDATE_TABSET_VALUE", 1);
        settings.insert("USERDEF_TOMORROW_DISP", 0);
        settings.insert("USERDEF_AFTER_DISP", 0);
        settings.insert("USERDEF_TABPCALSEL_DISP", 0);
        // No tip covers the rows.
        settings.insert("USERDEF_TIPS_OFF", 1);
        ASSERT_NO_FATAL_FAILURE(writeSettings(settings));
        ASSERT_NO_FATAL_FAILURE(startPlovik());
        run("xdotool", {"windowsize", "--sync", window, QString::number(kSettingsWidth), QString::number(kSettingsHeight)});
        // The second of two tabs, in the bar at the bottom.
        clickAt(kSettingsWidth * 3 / 4, kSettingsHeight - 24);
        ASSERT_TRUE(waitForLog("settings on screen: 9 + 6 rows")) << startLog.toStdString();
    }

    // Back to the settings through the navigation bar's back button, there
    // for the given time. Input held a moment after a slide may take a
    // click: it is tried again then.
    bool backToSettings(int appearance)
    {
        return clickUntilLogged(30, 22, "settings on screen: 9 + 6 rows", appearance);
    }

    // A press that comes while the screen still settles can be swallowed
    // (input is held a moment after a slide): pressed again until the log
    // holds text (that many times).
    bool clickUntilLogged(int x, int y, const QByteArray &text, int times = 1)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            clickAt(x, y);
            if (waitForLog(text, 3000, times))
                return true;
        }
        return false;
    }

    // A click on a row of the settings screen: below the navigation bar and
    // the band above the first section come its nine rows, then the band
    // between the sections and the second section's rows.
    void clickSettingsRow(int section, int row)
    {
        const int sectionTop = 44 + 20 + (section == 0 ? 0 : 9 * kSettingsRow + 40);
        clickAt(150, sectionTop + row * kSettingsRow + kSettingsRow / 2);
    }

    // A second start that hands its request over and ends with status 0.
    void secondStart(const QString &request)
    {
        int status = -1;
        QByteArray errors;
        run("plovik", {request}, &status, &errors);
        EXPECT_EQ(status, 0) << request.toStdString() << ": " << errors.toStdString();
    }

    // Quit through the window's Ctrl+Q; ended with everything saved.
    void quitCleanly()
    {
        run("xdotool", {"windowfocus", "--sync", window, "key", "--clearmodifiers", "ctrl+q"});
        ASSERT_NO_FATAL_FAILURE(expectEndedCleanly());
    }

    // The window a web screen shows in is the one Plovik started with (a new
    // one would stand at its first place again).
    void expectTheSameWindow()
    {
        const QString found =
            run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Plovik"}).trimmed().split('\n').value(0);
        EXPECT_EQ(found, window) << "the window was made anew";
    }

    // Where the window stands on the screen, as the X server has it.
    QString windowPosition()
    {
        const QString geometry = run("xdotool", {"getwindowgeometry", window});
        const int at = int(geometry.indexOf("Position: "));
        return at < 0 ? QString() : geometry.mid(at + 10).section(' ', 0, 0);
    }

    // Reads plovik's log until it holds text (that many times).
    bool waitForLog(const QByteArray &text, int timeoutMs = kStepMs, int times = 1)
    {
        return testenv::pumpUntil(
            [this, text, times] {
                plovik.waitForReadyRead(50);
                startLog += plovik.readAllStandardError();
                return startLog.count(text) >= times;
            },
            timeoutMs);
    }

    // The names of the home calendar's files that hold every one of texts.
    QStringList homeFilesHolding(const QList<QByteArray> &texts)
    {
        QStringList found;
        const QDir folder(path("data/calendars/home"));
        for (const QString &name : folder.entryList({"*.ics"}, QDir::Files)) {
            QFile file(folder.filePath(name));
            const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            if (std::all_of(texts.begin(), texts.end(), [&](const QByteArray &text) { return data.contains(text); }))
                found.append(name);
        }
        return found;
    }

    // Runs a helper to its end within the step's time; its standard output
    // (and its status and error output where asked: -1 for a crash).
    QString run(const char *program, const QStringList &arguments, int *status = nullptr,
                QByteArray *errorOutput = nullptr)
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program == QByteArray("plovik") ? QStringLiteral(PLOVIK_EXECUTABLE) : tool(program), arguments);
        const bool ended = process.waitForFinished(kStepMs);
        EXPECT_TRUE(ended) << program << " did not end";
        if (!ended)
            process.kill();
        const int ending = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        if (status)
            *status = ending;
        QByteArray errors = process.readAllStandardError();
        if (process.exitStatus() == QProcess::CrashExit)
            errors += "\n(ended by a signal)";
        // An xdotool step that fails (a window it cannot reach) fails the
        // test where it happens, with the windows there are.
        if (program == QByteArray("xdotool") && arguments.value(0) != QLatin1String("search") && ending != 0)
            ADD_FAILURE() << "xdotool " << arguments.join(' ').toStdString() << ": " << errors.toStdString()
                          << "\nvisible windows named Plovik: "
                          << run("xdotool", {"search", "--onlyvisible", "--name", "^Plovik"}).simplified().toStdString()
                          << ", the test's: " << window.toStdString();
        if (errorOutput)
            *errorOutput = errors;
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    void expectEndedCleanly()
    {
        ASSERT_TRUE(plovik.waitForFinished(kStepMs)) << "plovik did not end";
        log = QString::fromUtf8(startLog + plovik.readAllStandardError());
        EXPECT_EQ(plovik.exitStatus(), QProcess::NormalExit) << log.toStdString();
        EXPECT_EQ(plovik.exitCode(), 0) << log.toStdString();
        // Today's list showed the calendar's event, no calendar being chosen.
        EXPECT_TRUE(log.contains("day 0 loaded: 1 events of Home")) << log.toStdString();
        EXPECT_TRUE(log.contains("today's list painted")) << log.toStdString();

        // Saved: the settings with the marks of leaving, the app-group copies,
        // the reminders; the calendar untouched; the socket gone.
        const QJsonObject settings = readJson(path("config/userdefaults.json"));
        // Its value depends on whether today's list appeared again after the
        // window last left the front, which the desktop's focus decides.
        EXPECT_TRUE(settings.contains("NEED_STARTUPCHECK"));
        EXPECT_TRUE(settings.contains("_FIRS_1_0_04"));
        const QJsonObject group = readJson(path("data/group.plovik.derur/defaults.json"));
        EXPECT_TRUE(group.contains("GUD_CHECKS")) << QJsonDocument(group).toJson().toStdString();
        EXPECT_TRUE(group.contains("formatStringFromDateTimeFull"));
        EXPECT_TRUE(readJson(path("state/notifications.json")).contains("pending"));
        QFile file(path("data/calendars/home/e2e-1.ics"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), event);
        EXPECT_FALSE(QFile::exists(path("runtime/instance.sock")));
    }

    QTemporaryDir home{QDir::tempPath() + "/plovik-e2e-XXXXXX"};
    QProcess xvfb;
    QProcess plovik;
    QString display;
    QString window;
    QByteArray event;
    QByteArray startLog;
    QString log;
    // Set for plovik and the helpers besides the fixture's own.
    QMap<QString, QString> extraEnvironment;
    // The web engine's sandbox left on, as a user's start has it.
    bool keepSandbox = false;
};

TEST_F(PlovikEndToEnd, ShowsItsWindowTakesASecondStartAndQuitsThroughTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(startPlovik());

    // A second start hands its URL over and ends with status 0.
    secondStart("plovik3://SETTING?menu=12");
    // The running one opens that setting.
    EXPECT_TRUE(waitForLog("opens setting 12")) << startLog.toStdString();

    // The window gets the focus (the application becomes active), then Quit.
    ASSERT_NO_FATAL_FAILURE(quitCleanly());
    EXPECT_TRUE(log.contains("request: plovik3://SETTING?menu=12")) << log.toStdString();
    EXPECT_TRUE(readJson(path("config/userdefaults.json")).contains("USERDEF_LASTUSEDATE1"))
        << "it was active before it quit";
}

TEST_F(PlovikEndToEnd, ATerminationSignalQuitsTheSameWay)
{
    ASSERT_NO_FATAL_FAILURE(startPlovik());
    // dbus-run-session passes no signal on: the application itself gets it.
    const QString pid = run("xdotool", {"getwindowpid", window}).trimmed();
    ASSERT_FALSE(pid.isEmpty());
    ASSERT_EQ(::kill(pid.toInt(), SIGTERM), 0);
    ASSERT_NO_FATAL_FAILURE(expectEndedCleanly());
}

TEST_F(PlovikEndToEnd, ACrashLeavesAReportInTheStateFolder)
{
    ASSERT_NO_FATAL_FAILURE(startPlovik());
    const QString pid = run("xdotool", {"getwindowpid", window}).trimmed();
    ASSERT_FALSE(pid.isEmpty());
    ASSERT_EQ(::kill(pid.toInt(), SIGSEGV), 0);
    ASSERT_TRUE(plovik.waitForFinished(kStepMs));
    const QStringList reports = QDir(path("state/crashes")).entryList({"crash-*.txt"}, QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    QFile report(path("state/crashes/") + reports.first());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    EXPECT_TRUE(text.startsWith("Plovik crash report\ntime: ")) << text.constData();
    EXPECT_TRUE(text.contains("signal: 11 (SIGSEGV)\npid: " + pid.toLatin1() + "\nbacktrace:\n")) << text.constData();
}

TEST_F(PlovikEndToEnd, ASecondStartsSnippetReturnReachesTheSnippetClient)
{
    QFile snippets(path("data/snippets.json"));
    ASSERT_TRUE(snippets.open(QIODevice::WriteOnly));
    snippets.write(R"({"ttyl": "talk to you later", "brb": "be right back"})");
    snippets.close();
    ASSERT_NO_FATAL_FAILURE(startPlovik());

    secondStart("plovik3-get-snippets-xc:");
    // The client reads the snippet file again; the URL runs as no command.
    EXPECT_TRUE(waitForLog("snippet return: reading the snippet file again")) << startLog.toStdString();
    EXPECT_TRUE(waitForLog("snippets read: 2")) << startLog.toStdString();

    ASSERT_NO_FATAL_FAILURE(quitCleanly());
    EXPECT_TRUE(log.contains("request: plovik3-get-snippets-xc:")) << log.toStdString();
    EXPECT_FALSE(log.contains("not a command URL")) << log.toStdString();
    EXPECT_FALSE(log.contains("no list to add the event to")) << log.toStdString();
    EXPECT_FALSE(readJson(path("config/userdefaults.json")).contains("USERDEF_SCHEME_URL_COMMAND"));
}

TEST_F(PlovikEndToEnd, TheFilterTabShowsThePickerAndASettingsJumpOpensTheCalendarChoiceList)
{
    ASSERT_NO_FATAL_FAILURE(writeFilterTabs());
    ASSERT_NO_FATAL_FAILURE(startPlovik());
    ASSERT_NO_FATAL_FAILURE(filterOn(0, "Home"));
    const QJsonObject filtered = readJson(path("config/userdefaults.json"));
    EXPECT_TRUE(filtered.contains("choiceCalendarBKName")) << "the user's own choice is kept while the filter is on";
    EXPECT_EQ(filtered.value("choiceCalendarName").toArray().size(), 1);

    // The settings page of the calendar choice list ends the filter and opens the list.
    secondStart("plovik3://SETTING?menu=23");
    EXPECT_TRUE(waitForLog("settings page 23 shows choicecalendarView")) << startLog.toStdString();

    ASSERT_NO_FATAL_FAILURE(quitCleanly());
    const QJsonObject settings = readJson(path("config/userdefaults.json"));
    EXPECT_FALSE(settings.contains("choiceCalendarBKName")) << "the jump to the list ended the filter";
    EXPECT_EQ(settings.value("choiceCalendarTitle").toArray(), QJsonArray{"Home"}) << "the list stored its choice";
    EXPECT_EQ(settings.value("choiceCalendarName").toArray().size(), 1);
}

TEST_F(PlovikEndToEnd, ASecondStartsAddShowsTheEditorAndDoneWritesTheEvent)
{
    ASSERT_NO_FATAL_FAILURE(startPlovik());
    secondStart("plovik3://add?title=Tea");
    ASSERT_TRUE(waitForLog("editor on screen: EventEditViewController")) << startLog.toStdString();

    // Done, the last item of the editor's toolbar at the bottom of the 375 x 667 window.
    clickAt(375 - 34, 667 - 22);
    const auto teaFiles = [this] { return homeFilesHolding({"SUMMARY:Tea"}); };
    EXPECT_TRUE(testenv::pumpUntil([&] { return teaFiles().size() == 1; }, kStepMs))
        << "the calendar folder holds the new event\n" << startLog.toStdString();

    ASSERT_NO_FATAL_FAILURE(quitCleanly());
    EXPECT_EQ(teaFiles().size(), 1);
    EXPECT_TRUE(log.contains("request: plovik3://add?title=Tea")) << log.toStdString();
}

TEST_F(PlovikEndToEnd, AnAddWithoutATitleOpensTitleEntryWhoseTextAndTheDateEditorReachTheSavedEvent)
{
    ASSERT_NO_FATAL_FAILURE(startPlovik());
    secondStart("plovik3://add?notes=e2e");
    // Each coming on screen of a screen is said once more in the log.
    const QByteArray editorShown = "editor on screen: EventEditViewController";
    ASSERT_TRUE(waitForLog("sub-screen on screen: TextViewInputViewController")) << startLog.toStdString();

    // Typed into title entry, which has the keyboard's focus; its Done sits
    // where the editor's does, at the right of the toolbar at the bottom.
    run("xdotool", {"windowfocus", "--sync", window, "key", "--clearmodifiers", "L", "u", "n", "c", "h"});
    clickAt(375 - 34, 667 - 22);
    ASSERT_TRUE(waitForLog(editorShown, kStepMs, 2)) << startLog.toStdString();

    // The dates row, under the title and location rows, opens the date editor; its Done returns.
    clickAt(187, 199);
    ASSERT_TRUE(waitForLog("sub-screen on screen: DateEditViewController")) << startLog.toStdString();
    clickAt(375 - 34, 667 - 22);
    ASSERT_TRUE(waitForLog(editorShown, kStepMs, 3)) << startLog.toStdString();

    // The editor's Done saves to the calendar folder (a point apart: the
    // pointer has to move for the click).
    clickAt(375 - 36, 667 - 22);
    const auto lunchFiles = [this] { return homeFilesHolding({"SUMMARY:Lunch", "DESCRIPTION:e2e"}); };
    const auto folderText = [this] {
        QByteArray all;
        const QDir folder(path("data/calendars/home"));
        for (const QString &name : folder.entryList({"*.ics"}, QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all.toStdString();
    };
    EXPECT_TRUE(testenv::pumpUntil([&] { return lunchFiles().size() == 1; }, kStepMs))
        << "the calendar folder holds the new event\n" << folderText() << startLog.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitCleanly());
    EXPECT_EQ(lunchFiles().size(), 1);
}

TEST_F(PlovikEndToEnd, AHomeMadeByAnEarlierStartShowsTheCalendarsOfFoldersNamedLater)
{
    const QDate today = runAtNoon();
    // A first start on an empty home makes its own calendar and ends.
    ASSERT_TRUE(QDir(path("data/calendars")).removeRecursively());
    ASSERT_NO_FATAL_FAILURE(startPlovik());
    ASSERT_TRUE(waitForLog("day 0 loaded: 0 events")) << startLog.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitPlovik());
    EXPECT_FALSE(readJson(path("config/userdefaults.json")).contains("choiceCalendarName"))
        << "the first start chose no calendar for the user";

    // Two calendars of a sync tool's folder, named at the next start.
    ASSERT_NO_FATAL_FAILURE(writeEvent(path("sync/work"), "Work", "Standup", today, 18));
    ASSERT_NO_FATAL_FAILURE(writeEvent(path("sync/club"), "Club", "Chess", today, 19));
    extraEnvironment.insert("PLOVIK_CALENDAR_FOLDERS", path("sync"));
    startLog.clear();
    ASSERT_NO_FATAL_FAILURE(startPlovik());
    EXPECT_TRUE(waitForLog("day 0 loaded: 2 events of Work, Club")) << startLog.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitPlovik());
}

TEST_F(PlovikEndToEnd, AnAddByUrlWithTheFilterOnShowsOnTheList)
{
    const QDate today = runAtNoon();
    ASSERT_NO_FATAL_FAILURE(writeEvent(path("data/calendars/work"), "Work", "Report", today.addDays(3), 9));
    ASSERT_NO_FATAL_FAILURE(writeFilterTabs());
    ASSERT_NO_FATAL_FAILURE(startPlovik());
    ASSERT_NO_FATAL_FAILURE(filterOn(1, "Work"));
    ASSERT_TRUE(waitForLog("day 0 loaded: 0 events")) << startLog.toStdString();

    // An add by URL opens the editor on a new event at the next full hour;
    // saved, it shows on today's list, in the filtered calendar.
    secondStart("plovik3://add?title=Milk");
    ASSERT_TRUE(waitForLog("editor on screen: EventEditViewController")) << startLog.toStdString();
    // Done, the last item of the editor's toolbar at the bottom of the 375 x 667 window.
    clickAt(375 - 34, 667 - 22);
    EXPECT_TRUE(waitForLog("day 0 loaded: 1 events of Work")) << startLog.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitPlovik());
}

// The hand-over through the desktop: a script stands in for the linked
// application, registered for its scheme in the test's own XDG folders; it
// writes the URL it was started with to a file. The event's title is built to
// break a command line, a sed expression or a query.
class PlovikHandOver : public PlovikEndToEnd
{
protected:
    void SetUp() override
    {
        PlovikEndToEnd::SetUp();
        if (IsSkipped())
            return;
        title = QStringLiteral("Tea \"&\" $(touch %1) | x; %2 ,=?#'q' \\ 日本").arg(path("pwned"), "%1");
        QFile::remove(path("data/calendars/home/e2e-1.ics"));
        // Today 00:00 to tomorrow 23:59: started, so its end is handed over.
        start = QDateTime(QDate::currentDate(), QTime(0, 0));
        end = QDateTime(QDate::currentDate().addDays(1), QTime(23, 59));
        ASSERT_NO_FATAL_FAILURE(writeEvent());
    }

    // The event of the title, the only one today.
    void writeEvent()
    {
        QString summary = title;
        summary.replace("\\", "\\\\").replace(";", "\\;").replace(",", "\\,");
        QFile file(path("data/calendars/home/e2e-2.ics"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
                                  "UID:e2e-2\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:%1\r\nDTEND:%2\r\n"
                                  "SUMMARY:%3\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(start.toString("yyyyMMdd'T'HHmmss"), end.toString("yyyyMMdd'T'HHmmss"), summary)
                       .toUtf8());
    }

    // The stand-in application for the schemes, the desktop's default for them.
    void registerHandler(const QStringList &schemes)
    {
        ASSERT_TRUE(QDir().mkpath(path("xdg-data/applications")));
        ASSERT_TRUE(QDir().mkpath(path("xdg-config")));
        QFile script(path("handler.sh"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\n")
                         .arg(path("delivered.txt"))
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QString types;
        QString defaults = QStringLiteral("[Default Applications]\n");
        for (const QString &scheme : schemes) {
            types += QStringLiteral("x-scheme-handler/%1;").arg(scheme);
            defaults += QStringLiteral("x-scheme-handler/%1=handover-standin.desktop\n").arg(scheme);
        }
        QFile entry(path("xdg-data/applications/handover-standin.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Hand-over stand-in\nExec=%1 %u\n"
                                   "MimeType=%2\nNoDisplay=true\n")
                        .arg(path("handler.sh"), types)
                        .toUtf8());
        QFile list(path("xdg-config/mimeapps.list"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(defaults.toUtf8());
        extraEnvironment.insert("XDG_DATA_HOME", path("xdg-data"));
        extraEnvironment.insert("XDG_CONFIG_HOME", path("xdg-config"));
    }

    // The postpone menu on the row; once it has settled, a click on the link button
    // (bottom left of the panel in a paper skin); then what the stand-in wrote.
    QString clickTheLinkButton()
    {
        if (!openPostponeMenuOnTodaysRow())
            return QStringLiteral("(no menu)");
        // The panel (300 x 322) centred across and 24 above the middle; the
        // link button 14 + 22 across and 272 + 22 down in it.
        run("xdotool", {"mousemove", "--window", window, "73", "442", "click", "1"});
        QFile delivered(path("delivered.txt"));
        testenv::pumpUntil([&delivered] { return delivered.exists(); }, kStepMs);
        if (!delivered.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(delivered.readAll());
    }

    void quit()
    {
        ASSERT_NO_FATAL_FAILURE(quitPlovik());
        EXPECT_FALSE(QFile::exists(path("pwned"))) << "the title never became a command";
    }

    QString title;
    QDateTime start;
    QDateTime end;
};

TEST_F(PlovikHandOver, TheLinkButtonHandsTheEventsEndToVintrelIntact)
{
    ASSERT_NO_FATAL_FAILURE(writeSettings({{"USERDEF_VRL_LINK_ON", 1}, {"USERDEF_SETTINGS_STYLE_SELECT", 14}}));
    ASSERT_NO_FATAL_FAILURE(registerHandler({"vintrelbrennjp"}));
    ASSERT_NO_FATAL_FAILURE(startPlovik());
    const QString expected = QStringLiteral("vintrelbrennjp://vintrelbrennjp?date,%1,%2,%3,23,59,0,,END")
                                 .arg(end.date().year())
                                 .arg(end.date().month())
                                 .arg(end.date().day());
    EXPECT_EQ(clickTheLinkButton(), expected) << startLog.toStdString();
    ASSERT_NO_FATAL_FAILURE(quit());
}

// A title far too long for one argument of a command (here 16,000 kanji,
// 144,000 bytes encoded) reaches the application cut to the bound.
TEST_F(PlovikHandOver, TheAlarmApplicationGetsAVeryLongTitleCutToTheBound)
{
    title = QString(16000, QChar(0x4E88));
    ASSERT_NO_FATAL_FAILURE(writeEvent());
    ASSERT_NO_FATAL_FAILURE(writeSettings({{"USERDEF_VRL_LINK_ON", 3}, {"USERDEF_SETTINGS_STYLE_SELECT", 14}}));
    ASSERT_NO_FATAL_FAILURE(registerHandler({"ringvale"}));
    ASSERT_NO_FATAL_FAILURE(startPlovik());
    const QString delivered = clickTheLinkButton();
    const QStringList fields = delivered.mid(delivered.indexOf('?') + 1).split(',');
    ASSERT_EQ(fields.size(), 4) << delivered.left(200).toStdString() << startLog.toStdString();
    EXPECT_EQ(QUrl::fromPercentEncoding(fields[0].mid(QStringLiteral("title=").size()).toLatin1()),
              title.left(4000));
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(PlovikHandOver, TheAlarmApplicationGetsTheHostileTitleBackExactlyInItsOwnField)
{
    ASSERT_NO_FATAL_FAILURE(writeSettings({{"USERDEF_VRL_LINK_ON", 3}, {"USERDEF_SETTINGS_STYLE_SELECT", 14}}));
    ASSERT_NO_FATAL_FAILURE(registerHandler({"ringvale"}));
    ASSERT_NO_FATAL_FAILURE(startPlovik());
    const QString delivered = clickTheLinkButton();
    EXPECT_EQ(delivered, QStringLiteral("ringvale://add?title=%1,date=%2,group=plovik,url_scheme=plovik3://")
                             .arg(QString::fromLatin1(QUrl::toPercentEncoding(title)),
                                  QString::number(start.toSecsSinceEpoch())))
        << startLog.toStdString();
    const QString query = delivered.mid(delivered.indexOf('?') + 1);
    const QStringList fields = query.split(',');
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(QUrl::fromPercentEncoding(fields[0].mid(QStringLiteral("title=").size()).toLatin1()), title);
    ASSERT_NO_FATAL_FAILURE(quit());
}

// Without any display, --help still answers: it needs no window.
TEST(PlovikExecutable, HelpPrintsItsUsageWithoutADisplay)
{
    for (const char *argument : {"--help", "-h"}) {
        QProcess plovik;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        plovik.setProcessEnvironment(env);
        plovik.start(PLOVIK_EXECUTABLE, {argument});
        ASSERT_TRUE(plovik.waitForFinished(kStepMs));
        EXPECT_EQ(plovik.exitStatus(), QProcess::NormalExit) << argument;
        EXPECT_EQ(plovik.exitCode(), 0) << argument << ": " << plovik.readAllStandardError().constData();
        const QString usage = QString::fromUtf8(plovik.readAllStandardOutput());
        EXPECT_TRUE(usage.startsWith("Usage: plovik [URL]")) << argument;
        // What a newcomer needs when a screen shows nothing.
        EXPECT_TRUE(usage.contains("QTWEBENGINE_DISABLE_SANDBOX=1")) << usage.toStdString();
        for (const QString &variable : InfoEndpoints::variableNames())
            EXPECT_TRUE(usage.contains(variable)) << variable.toStdString();
    }
}

TEST_F(PlovikEndToEnd, ALeftDragOnTodaysRowOpensThePostponeMenuWhoseTomorrowMovesTheEventInItsFile)
{
    ASSERT_NO_FATAL_FAILURE(startPlovik());
    ASSERT_TRUE(openPostponeMenuOnTodaysRow()) << startLog.toStdString();

    // The first skin is a flat one: the panel (300 x 322) is centred across,
    // 24 above the middle and 15 higher; "tomorrow" is the day row's second
    // button, 146 + 2 down in it and 91 + 19 across.
    run("xdotool", {"mousemove", "--window", window, "187", "299", "click", "1"});
    ASSERT_TRUE(waitForLog("postpone menu closed")) << startLog.toStdString();

    const QByteArray tomorrow = QDate::currentDate().addDays(1).toString("yyyyMMdd").toLatin1();
    QByteArray text;
    EXPECT_TRUE(testenv::pumpUntil(
        [&] {
            QFile file(path("data/calendars/home/e2e-1.ics"));
            text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            return text.contains("DTSTART:" + tomorrow + "T230000");
        },
        kStepMs))
        << text.constData();
    EXPECT_TRUE(text.contains("DTEND:" + tomorrow + "T233000")) << text.constData();
    EXPECT_TRUE(text.contains("UID:e2e-1")) << "the same event, moved";

    ASSERT_NO_FATAL_FAILURE(quitPlovik());
}

TEST_F(PlovikEndToEnd, TheSettingsTabShowsItsScreenAndASettingsJumpOpensTheChoiceListThroughIt)
{
    ASSERT_NO_FATAL_FAILURE(startWithSettingsTab());
    secondStart("plovik3://SETTING?menu=23");
    EXPECT_TRUE(waitForLog("settings page 23 shows choicecalendarView")) << startLog.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitCleanly());
}

TEST_F(PlovikEndToEnd, TheLicenceRowShowsTheAcknowledgements)
{
    ASSERT_NO_FATAL_FAILURE(startWithSettingsTab());
    clickSettingsRow(1, 3);
    EXPECT_TRUE(waitForLog("acknowledgements on screen")) << startLog.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitCleanly());
}

TEST_F(PlovikEndToEnd, InJapaneseTheHelpRowShowsTheHelpPage)
{
    extraEnvironment.insert("LANGUAGE", "ja");
    // The walkthrough of a first Japanese start was seen.
    ASSERT_NO_FATAL_FAILURE(startWithSettingsTab({{"DISPLAYED_buildIntro", true}}));
    // Moved away from where it first stood.
    run("xdotool", {"windowmove", "--sync", window, "160", "90"});
    const QString place = windowPosition();
    EXPECT_EQ(place, "160,90");
    clickSettingsRow(0, 0);
    EXPECT_TRUE(waitForLog("help on screen")) << startLog.toStdString();
    // The web engine starts for it: slow on a busy machine.
    EXPECT_TRUE(waitForLog("help page shown: Plovik ヘルプ")) << startLog.toStdString();
    expectTheSameWindow();
    EXPECT_EQ(windowPosition(), place) << "the window keeps its place";
    ASSERT_NO_FATAL_FAILURE(quitCleanly());
}

TEST_F(PlovikEndToEnd, TheRecommendedSettingsRowShowsTheBlogPageAtEveryOpening)
{
    // The blog on a server in this process, which serves while the test waits.
    FixtureHttpServer blog;
    ASSERT_TRUE(blog.isListening());
    blog.set("/blog/entry.html",
             FixtureHttpServer::html("<!DOCTYPE html><html><head><title>Recommended settings entry</title></head>"
                                     "<body><div class=\"header\">HEADER</div><p>Tomorrow, next week.</p></body></html>"));
    extraEnvironment.insert("PLOVIK_BLOG_BASE_URL", blog.url("/blog/").toString());
    extraEnvironment.insert("PLOVIK_BLOG_SETTINGS_PAGE_URL", blog.url("/blog/entry.html").toString());
    ASSERT_NO_FATAL_FAILURE(startWithSettingsTab());
    // Moved away from where it first stood: the blog's web view keeps it there.
    run("xdotool", {"windowmove", "--sync", window, "140", "80"});
    const QString place = windowPosition();
    EXPECT_EQ(place, "140,80");
    for (int opening = 1; opening <= 2; ++opening) {
        clickSettingsRow(0, 1);
        ASSERT_TRUE(waitForLog("blog on screen", kStepMs, opening)) << startLog.toStdString();
        // The cover lifts once the page has loaded.
        ASSERT_TRUE(waitForLog("blog page shown: Recommended settings entry", kStepMs, opening))
            << "opening " << opening << ": " << startLog.toStdString();
        expectTheSameWindow();
        EXPECT_EQ(windowPosition(), place) << "the window keeps its place";
        ASSERT_TRUE(backToSettings(opening + 1)) << startLog.toStdString();
    }
    EXPECT_EQ(blog.requestCount("/blog/entry.html"), 2);
    ASSERT_NO_FATAL_FAILURE(quitCleanly());
}

// As root the web engine cannot start its sandbox and would end the whole
// application: the help says why it shows no page, and Plovik goes on.
TEST_F(PlovikEndToEnd, WhereTheWebEngineCannotStartItsSandboxTheHelpSaysSoAndPlovikGoesOn)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the sandbox starts for this user";
    keepSandbox = true;
    extraEnvironment.insert("LANGUAGE", "ja");
    ASSERT_NO_FATAL_FAILURE(startWithSettingsTab({{"DISPLAYED_buildIntro", true}}));
    // No web page reaches the window: the engine's OpenGL context, and with
    // it a graphics driver and its threads, is not made for one.
    const QString pid = run("xdotool", {"getwindowpid", window}).trimmed();
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly)) << pid.toStdString();
    QStringList drivers;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QString file = QFileInfo(QString::fromUtf8(line.mid(line.lastIndexOf(' ') + 1))).fileName();
        if ((file.startsWith("libGLX_") || file.startsWith("libEGL_") || file.contains("_dri.so")) && !drivers.contains(file))
            drivers << file;
    }
    EXPECT_TRUE(drivers.isEmpty()) << drivers.join(' ').toStdString();
    clickSettingsRow(0, 0);
    EXPECT_TRUE(waitForLog("help on screen")) << startLog.toStdString();
    EXPECT_TRUE(waitForLog("web pages cannot be shown here")) << startLog.toStdString();
    // Still there: the settings come back (input held a moment after the
    // slide may take the first click), and a quit saves as ever.
    ASSERT_TRUE(backToSettings(2)) << startLog.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitCleanly());
}

TEST_F(PlovikEndToEnd, APostponeMenuJumpOpensItsSettingsWhereAClickOnFourIsSavedAndEscLeavesAButtonsChooser)
{
    ASSERT_NO_FATAL_FAILURE(startWithSettingsTab());
    secondStart("plovik3://SETTING?menu=6");
    ASSERT_TRUE(waitForLog("settings page 6 shows SettingsZurasiValViewCont")) << startLog.toStdString();
    ASSERT_TRUE(waitForLog("postpone-menu settings on screen: 3 buttons per row")) << startLog.toStdString();
    expectTheSameWindow();
    // The row "4": below the bar, the one-line band of the first section and the row "3".
    constexpr int kBand = 38;
    EXPECT_TRUE(clickUntilLogged(150, 44 + kBand + kSettingsRow + kSettingsRow / 2,
                                 "postpone-menu settings: USERDEF_ZURASI_ROWS = 4"))
        << startLog.toStdString();
    // The first day button's chooser, below the rows' section and the days'
    // band; Esc leaves it without a choice.
    ASSERT_TRUE(clickUntilLogged(150, 44 + 2 * kBand + 2 * kSettingsRow + kSettingsRow / 2,
                                 "chooser on screen: USERDEF_ZURASI_HIDUKE1"))
        << startLog.toStdString();
    run("xdotool", {"windowfocus", "--sync", window, "key", "--clearmodifiers", "Escape"});
    EXPECT_TRUE(waitForLog("postpone-menu settings on screen: 4 buttons per row")) << startLog.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitCleanly());
    const QJsonObject settings = readJson(path("config/userdefaults.json"));
    EXPECT_EQ(settings.value("USERDEF_ZURASI_ROWS").toInteger(), 4);
    EXPECT_EQ(settings.value("USERDEF_ZURASI_HIDUKE1").toInteger(), 0) << "nothing chosen";
}

} // namespace
