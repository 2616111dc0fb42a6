// The take-over of the widget's queue and the reminders' ticks, in a process
// of its own killed at each of its flushes to disk in turn; a second start
// then finishes the work. Whatever the step, every entry takes effect once:
// none lost, none applied twice.
#include "core/calendar/eventmanager.h"
#include "core/checks/keyutil.h"
#include "core/settings/gudmanager.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/plist/libplistcodec.h"
#include "platform/settings/filesettingsstorage.h"
#include "shell/commands/extcommands.h"
#include "tests/support/environmentfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

QByteArray icsEvent(const QByteArray &uid, const QByteArray &start, const QByteArray &end)
{
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\nBEGIN:VEVENT\nUID:" + uid
                      + "\nDTSTAMP:20240101T000000Z\nSUMMARY:" + uid + "\nDTSTART" + start + "\nDTEND" + end
                      + "\nEND:VEVENT\nEND:VCALENDAR\n";
    text.replace("\n", "\r\n");
    return text;
}

// Kill points are shared out among the cases, which CTest runs side by side.
constexpr int kShares = 6;

class QueueKills : public EnvironmentTest, public ::testing::WithParamInterface<int>
{
protected:
    QueueKills() { startsInSetUp = false; }

    void prepare() override
    {
        standIns.settingsStorage = std::make_shared<FileSettingsStorage>();
        standIns.propertyListCodec = std::make_shared<LibplistCodec>();
        standIns.storeFactory = IcsFolderStore::factory(QStringList{root()});
    }

    static QString root() { return testenv::homeDir() + QStringLiteral("/calendars"); }

    CalendarEvent find(const QString &title) const
    {
        const auto store = EventManager::sharedManager()->eventStore();
        for (const CalendarEvent &event : store->eventsMatchingPredicate(
                 store->predicateForEventsWithStartDate(at(2024, 3, 19), at(2024, 3, 25), std::nullopt))) {
            if (event.title().endsWith(title))
                return event;
        }
        return {};
    }

    static QString key(const CalendarEvent &event) { return KeyUtil::getKeyWithEvent(event, event.startDate()); }

    // A fresh data folder: five events, two stars, the queue and one tick left by other programs.
    void arrange()
    {
        end();
        QDir(testenv::homeDir()).removeRecursively();
        const QString folder = root() + QStringLiteral("/home");
        QDir().mkpath(folder);
        const std::pair<const char *, QByteArray> events[] = {
            {"tick", icsEvent("tick", ":20240320T080000", ":20240320T083000")},
            {"star", icsEvent("star", ":20240320T090000", ":20240320T093000")},
            {"unstar", icsEvent("unstar", ":20240320T100000", ":20240320T103000")},
            {"move", icsEvent("move", ":20240320T130000", ":20240320T133000")},
            {"day", icsEvent("day", ";VALUE=DATE:20240321", ";VALUE=DATE:20240322")},
            {"done", icsEvent("done", ":20240320T110000", ":20240320T120000")},
        };
        for (const auto &[name, text] : events) {
            QFile file(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".ics"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        launch();
        auto settings = UserDefManager::sharedManager();
        settings->setInteger(0, SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE);
        settings->setInteger(1, SettingsKeys::USERDEF_ZURASI_TIME_MODE); // an hour from the start
        settings->setInteger(1, "USERDEF_C2A_ON");
        settings->setInteger(1, "USERDEF_C2A_TITLE");
        settings->setInteger(1, "USERDEF_C2A_TIME"); // the start moves to the tick
        auto manager = EventManager::sharedManager();
        manager->setStarWithEvent(find("unstar"));
        manager->setStarWithEvent(find("move"));
        ASSERT_EQ(manager->autoSaveCheckNow(), EventManager::Outcome::Done);
        for (const auto &[command, title] : {std::pair{"CMD_CHECKON", "tick"}, {"CMD_STARADD", "star"},
                                             {"CMD_STARREMOVE", "unstar"}, {"CMD_MOVE1H", "move"},
                                             {"CMD_MOVE1H", "day"}}) {
            ASSERT_TRUE(UtilExtEvent::setCommand({{"CMD_COMMAND", command}, {"CMD_KEY", key(find(title))}}));
        }
        ASSERT_TRUE(GudManager::sharedManager()->modify(SettingsKeys::GUD_RET_CHECKS, [&](const QVariant &) {
            return QVariant(QVariantMap{{key(find("done")), at(2024, 3, 20, 9)}});
        }));
        end();
    }

    // Runs the take-over; true when it ran to its end.
    bool takeOver(int killAt, int *syncs = nullptr)
    {
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (killAt > 0)
            environment.insert(QStringLiteral("PLOVIK_KILL_AT_SYNC"), QString::number(killAt));
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(PLOVIK_TODAYHELPER), {root()});
        EXPECT_TRUE(helper.waitForFinished(60000));
        if (helper.exitStatus() == QProcess::CrashExit)
            return false;
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
        const QByteArray out = helper.readAllStandardOutput();
        if (syncs)
            *syncs = out.mid(out.indexOf("syncs ") + 6).trimmed().toInt();
        return true;
    }

    struct Count
    {
        QStringList lost;
        QStringList doubled;
    };

    // What the entries did, as the next start sees it.
    Count count()
    {
        relaunch();
        Count count;
        auto manager = EventManager::sharedManager();
        const auto expect = [&](bool ok, const QString &what) {
            if (!ok)
                count.lost.append(what);
        };
        expect(manager->getCheckWithEventkey(key(find("tick"))), "tick");
        expect(manager->getStarWithEventkey(key(find("star"))), "star");
        expect(!manager->getStarWithEventkey(key(find("unstar"))), "unstar");

        const QDateTime moved = find("move").startDate();
        if (moved == at(2024, 3, 20, 15))
            count.doubled.append("move");
        else
            expect(moved == at(2024, 3, 20, 14), QStringLiteral("move (%1)").arg(moved.toString()));
        expect(manager->getStarWithEventkey(key(find("move"))), "the moved star");
        expect(!manager->getStarWithEventkey(KeyUtil::getKeyWithEvent(find("move"), at(2024, 3, 20, 13))),
               "the star's old key");
        const QDate day = find("day").startDate().date();
        if (day == QDate(2024, 3, 23))
            count.doubled.append("day");
        else
            expect(day == QDate(2024, 3, 22), QStringLiteral("day (%1)").arg(day.toString()));

        const CalendarEvent done = find("done");
        const QString mark = EventManager::checkmark();
        if (done.title().startsWith(mark + QLatin1Char(' ') + mark))
            count.doubled.append("rewrite");
        else
            expect(done.title() == mark + QStringLiteral(" done"), "rewrite: " + done.title());
        expect(done.startDate() == at(2024, 3, 20, 9), "rewritten start");
        expect(manager->getCheckWithEventkey(key(done)), "tick of the rewrite");

        auto gud = GudManager::sharedManager();
        for (const QString &left : {SettingsKeys::GUD_COMMANDARRAY, SettingsKeys::GUD_RET_CHECKS,
                                    SettingsKeys::GUD_COMMANDS_IN_FLIGHT}) {
            expect(!gud->objectForKey(left).isValid(), "left in " + left);
        }
        end();
        return count;
    }
};

TEST_P(QueueKills, AKillAtAnyStepLosesNothingAndAppliesNothingTwice)
{
    // The whole run without a kill: how many steps there are.
    arrange();
    int steps = 0;
    ASSERT_TRUE(takeOver(0, &steps));
    ASSERT_GT(steps, kShares);
    Count whole = count();
    EXPECT_TRUE(whole.lost.isEmpty()) << whole.lost.join(", ").toStdString();
    EXPECT_TRUE(whole.doubled.isEmpty()) << whole.doubled.join(", ").toStdString();

    int lost = 0;
    int doubled = 0;
    for (int killAt = GetParam(); killAt <= steps; killAt += kShares) {
        SCOPED_TRACE(killAt);
        arrange();
        EXPECT_FALSE(takeOver(killAt)) << "not killed";
        EXPECT_TRUE(takeOver(0));
        const Count after = count();
        EXPECT_TRUE(after.lost.isEmpty()) << "lost: " << after.lost.join(", ").toStdString();
        EXPECT_TRUE(after.doubled.isEmpty()) << "doubled: " << after.doubled.join(", ").toStdString();
        lost += int(after.lost.size());
        doubled += int(after.doubled.size());
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(doubled, 0);
}

INSTANTIATE_TEST_SUITE_P(KilledAtEveryFlush, QueueKills, ::testing::Range(1, kShares + 1));

} // namespace
