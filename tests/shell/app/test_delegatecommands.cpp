// Commands from outside through the application delegate, over the real day
// lists, the event editor and the settings screen (offscreen): URL
// commands with their return trips, the widget's queue at activation,
// reminder actions, the tray's shortcut items and the activities of the
// command line.

#include "core/interfaces/urlopening.h"
#include "core/reminders/interlactivenotificationmanager.h"
#include "platform/desktop/schemehandlerlookup.h"
#include "shell/app/apptrayicon.h"
#include "shell/app/urlrouter.h"
#include "shell/commands/extcommands.h"
#include "shell/commands/externalcommands.h"
#include "shell/refresh/reminderrefresh.h"
#include "shell/timer/maintimer.h"
#include "core/foundation/clock.h"
#include "core/foundation/localizer.h"
#include "settings/tab/settingsviewcontroller.h"
#include "editing/editor/eventeditviewcontroller.h"
#include "editing/textentry/textviewinputviewcontroller.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "shell/speech/speechmanager.h"
#include "tests/shell/app/delegatefixture.h"
#include "tests/support/recordingspeechengine.h"
#include "tests/support/logcapture.h"
#include "tests/support/mousedriver.h"
#include "toolkit/navigation/navigationstack.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

class RecordingRoute final : public UrlOpening
{
public:
    bool openURL(const QUrl &url) override
    {
        opened.append(url.toString());
        return true;
    }
    QStringList opened;
};

class DelegateCommandsTest : public DelegateTest
{
protected:
    void SetUp() override
    {
        DelegateTest::SetUp();
        UrlOpening::install(route);
        addTabs();
    }
    void TearDown() override
    {
        UrlOpening::install(nullptr);
        DelegateTest::TearDown();
    }

    void start()
    {
        launch();
        settle();
        letWaitViewGo();
    }

    // A start's (or a later start's) command line, handed to the running delegate.
    void commandLine(const QStringList &arguments)
    {
        const LaunchRequest::Parsed parsed = LaunchRequest::fromMessage(LaunchRequest::toMessage(arguments));
        EXPECT_TRUE(parsed.warnings.isEmpty()) << parsed.warnings.join("; ").toStdString();
        delegate->handleLaunchRequest(parsed.request);
    }

    // The editor on top, or under the title entry it opened for an untitled event.
    EventEditViewController *presentedEditor() const
    {
        QWidget *top = delegate->navigationStack().presentedScreen();
        if (auto *entry = qobject_cast<TextViewInputViewController *>(top))
            return qobject_cast<EventEditViewController *>(entry->presentingViewController());
        return qobject_cast<EventEditViewController *>(top);
    }

    // A click on a toolbar item where it is on screen.
    void click(QWidget *item)
    {
        MouseDriver mouse;
        mouse.press(item, item->rect().center(), 1000);
        mouse.release();
    }

    static QString keyOf(const CalendarEvent &event) { return InterlactiveNotificationManager::eventKeyWithEvent(event); }

    std::shared_ptr<RecordingRoute> route = std::make_shared<RecordingRoute>();
};

TEST_F(DelegateCommandsTest, ASettingUrlOpensItsSettingsPage)
{
    start();
    const struct
    {
        const char *url;
        QString title; // empty: no page
    } cases[] = {
        {"plovik3://SETTING?menu=12", L("SETTINGS_CELL_LONG")},
        {"plovik3://SETTING?menu=22", L("SETTINGS_ACTION_HIDE")},
        {"plovik3://SETTING?menu=7", {}},
        {"plovik3://SETTING?menu=33", {}},
        {"plovik3://SETTING?menu=39", {}},
    };
    for (const auto &c : cases) {
        delegate->navigationStack().popToRoot(false);
        delegate->tabs().flgResetTabBar = false;
        commandLine({c.url});
        time->advanceSeconds(0.7);
        settle();
        EXPECT_EQ(delegate->screens().selectedTabIndex(), delegate->tabs().indexOfKind(TabEntry::Kind::Settings));
        EXPECT_FALSE(delegate->navigationStack().isBarHidden());
        // The page of the setting, over the settings screen.
        EXPECT_EQ(delegate->navigationStack().depth(), c.title.isEmpty() ? 1 : 2) << c.url;
        if (!c.title.isEmpty()) {
            EXPECT_EQ(delegate->navigationStack().topScreen()->windowTitle(), c.title);
        }
        EXPECT_TRUE(delegate->tabs().flgResetTabBar) << "the tabs are built anew once the settings are left";
    }
}

TEST_F(DelegateCommandsTest, AUrlsLineBreaksReachTheLogEscaped)
{
    start();
    LogCapture log;
    // A URL as a command line may bring it: it could otherwise write lines
    // that read like the application's own.
    commandLine({"plovik3://SETTING?menu=12\n2026-03-09 09:00:00 plovik.main: all saved"});
    time->advanceSeconds(0.7);
    settle();
    EXPECT_EQ(log.messagesOverSeveralLines(), QStringList());
    EXPECT_EQ(log.messages(QtInfoMsg).filter("request: plovik3://SETTING?menu=12\\n2026-03-09").size(), 1)
        << log.messages(QtInfoMsg).join('|').toStdString();
}

TEST_F(DelegateCommandsTest, AnAddUrlOpensTheEditorFilledAndReturnsToItsCaller)
{
    start();
    const QString xcallback = "plovik-x-callback://x-callback-url/add?title=Tea&x-success=myapp%3A%2F%2Fsaved";
    enum Way { Save, Cancel, BellAndSave };
    const struct
    {
        QString url;
        Way way;
        QStringList opened;
    } cases[] = {
        {"plovik3://add?title=Milk,notes=two%20bottles", Save, {}},
        {xcallback + "&x-error=myapp%3A%2F%2Fcancelled", Save, {"myapp://saved"}},
        {xcallback + "&x-error=myapp%3A%2F%2Fcancelled", Cancel, {"myapp://cancelled"}},
        // An x-callback caller without x-error hears nothing of a cancel.
        {xcallback, Cancel, {}},
        {"plovik-x-callback://x-callback-url/add?title=Tea&x-success=javascript%3Aalert(1)&x-error=file%3A%2F%2F%2Fetc",
         Save, {}},
        {"plovik3://add?title=Cake,callback=https://example.com/back", Save, {"https://example.com/back"}},
        {"plovik3://add?title=Cake,callback=https://example.com/back", Cancel, {"https://example.com/back"}},
        // Handed to the linked application (Due): its URL and no return trip on top of it.
        {xcallback + "&x-error=myapp%3A%2F%2Fcancelled", BellAndSave, {"due://x-callback-url/add?"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString() + " way " + std::to_string(int(c.way)));
        route->opened.clear();
        settings()->setInteger(c.way == BellAndSave ? 2 : 0, "USERDEF_VRL_LINK_ON");
        commandLine({c.url});
        time->advanceSeconds(0.6);
        EventEditViewController *editor = presentedEditor();
        ASSERT_NE(editor, nullptr) << "the editor is presented";
        if (c.url.contains("Milk")) {
            EXPECT_EQ(editor->targetEvent().title(), "Milk");
            EXPECT_EQ(editor->targetEvent().notes(), "two bottles");
        }
        if (c.way == BellAndSave) {
            ASSERT_NE(editor->bellBtn(), nullptr);
            click(editor->bellBtn());
        }
        click(c.way == Cancel ? static_cast<QWidget *>(editor->cancelItem()) : editor->doneItem());
        time->advanceSeconds(0.6);
        settle();
        EXPECT_EQ(presentedEditor(), nullptr) << "the editor closed itself";
        if (c.way == BellAndSave) {
            ASSERT_EQ(route->opened.size(), 1) << route->opened.join(" ").toStdString();
            EXPECT_TRUE(route->opened.first().startsWith(c.opened.first())) << route->opened.first().toStdString();
        } else {
            EXPECT_EQ(route->opened, c.opened);
        }
    }
    // Saved at the default start, the next full hour, with its notes.
    EXPECT_EQ(findEvent("Milk", at(2024, 3, 20, 11)).notes(), "two bottles");
}

// On the desktop the window may stay in front for hours: an event added
// through the editor two minutes ahead gets its reminder while the window
// keeps the focus, a notification the user sees stays, and a change of the
// reminder setting counts from the next tick of the timer.
TEST_F(DelegateCommandsTest, AnEventAddedWithTheWindowInFrontGetsItsReminder)
{
    settings()->setInteger(2, "USERDEF_SETTINGS_NOTIFICATIONMODE"); // every timed event
    start();
    becomeActive();
    center->delivered = QStringList{QStringLiteral("seen")};
    const auto teaReminders = [this](const QDateTime &start) {
        const QString key = keyOf(findEvent("Tea", start));
        QList<QDateTime> fireDates;
        for (const NotificationRequest &request : center->pendingNotificationRequests()) {
            if (!key.isEmpty() && InterlactiveNotificationManager::eventKeyFromRequestIdentifier(request.identifier) == key)
                fireDates.append(request.fireDate);
        }
        return fireDates;
    };

    commandLine({"plovik3://add?title=Tea"});
    time->advanceSeconds(0.6);
    EventEditViewController *editor = presentedEditor();
    ASSERT_NE(editor, nullptr);
    const QDateTime start = Clock::now().addSecs(120);
    editor->editedEvent().setStartDate(start);
    editor->editedEvent().setEndDate(start.addSecs(1800));
    click(editor->doneItem());
    time->advanceSeconds(ReminderRefresh::kMergeMs / 1000.0);
    settle();

    ASSERT_TRUE(delegate->lifecycle().isActive()) << "the window kept the focus";
    EXPECT_EQ(teaReminders(start), QList<QDateTime>{start}) << center->pendingIdentifiers().join(' ').toStdString();
    EXPECT_EQ(center->deliveredNotificationIdentifiers(), QStringList{"seen"}) << "what the user sees stays";

    // No reminders of events: gone at the next tick.
    settings()->setInteger(0, "USERDEF_SETTINGS_NOTIFICATIONMODE");
    time->advanceSeconds(MainTimer::kTickMs / 1000.0);
    settle();
    EXPECT_TRUE(teaReminders(start).isEmpty());
    EXPECT_TRUE(delegate->lifecycle().isActive());
}

TEST_F(DelegateCommandsTest, AReturnUrlThatCannotBeOpenedIsOnlyLogged)
{
    // The real route, on a desktop where no application takes "myapp".
    class NoHandlers final : public SchemeHandlerLookup
    {
    public:
        bool hasHandler(const QString &) const override { return false; }
    };
    class NoOpener final : public DesktopUrlOpener
    {
    public:
        bool openUrl(const QUrl &) override { return false; }
    };
    UrlOpening::install(std::make_shared<UrlRouter>(std::make_shared<NoOpener>(), std::make_shared<NoHandlers>()));
    start();
    const size_t alertsBefore = shell->alerts().size();
    LogCapture log;
    commandLine({"plovik-x-callback://x-callback-url/add?title=Tea&x-success=myapp%3A%2F%2Fsaved"});
    time->advanceSeconds(0.6);
    EventEditViewController *editor = presentedEditor();
    ASSERT_NE(editor, nullptr);
    click(editor->doneItem());
    time->advanceSeconds(0.6);
    settle();
    EXPECT_EQ(shell->alerts().size(), alertsBefore) << "no ERROR alert of a return trip";
    const QStringList warnings = log.messages().filter(QStringLiteral("return URL not opened"));
    ASSERT_EQ(warnings.size(), 1) << log.messages().join('\n').toStdString();
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("myapp://saved")));
}

TEST_F(DelegateCommandsTest, TheQueueOfAnotherProgramIsAppliedAtActivation)
{
    const CalendarEvent walk = addEvent("walk", at(2024, 3, 20, 17), at(2024, 3, 20, 18));
    start();
    UtilExtEvent::afterCheckEventKey(keyOf(walk));
    UtilExtEvent::setCommand({{ExtCommand::CMD_COMMAND, ExtCommand::CMD_STARADD}, {ExtCommand::CMD_KEY, keyOf(walk)}});
    delegate->steps().applicationDidBecomeActive();
    EXPECT_TRUE(manager()->getCheckWithEventkey(keyOf(walk)));
    EXPECT_TRUE(manager()->getStarWithEventkey(keyOf(walk)));
    EXPECT_TRUE(UtilExtEvent::getCommandArray().isEmpty());
    settle();
}

TEST_F(DelegateCommandsTest, AReminderActionMovesItsEvent)
{
    const CalendarEvent call = addEvent("call", at(2024, 3, 20, 10, 30), at(2024, 3, 20, 11));
    start();
    ASSERT_TRUE(center->delegate);
    manager()->clearEventCashe();
    const QDateTime actionTime = Clock::now();
    center->delegate(keyOf(call), InterlactiveNotificationManager::kActionOneHour);
    settle();
    // An hour from the moment of the action, its half hour kept.
    FakeEventStore reader(disk);
    QList<CalendarEvent> found;
    for (const CalendarEvent &event : reader.eventsMatchingPredicate(
             reader.predicateForEventsWithStartDate(at(2024, 3, 20), at(2024, 3, 22), std::nullopt))) {
        if (event.title() == "call")
            found.append(event);
    }
    ASSERT_EQ(found.size(), 1);
    EXPECT_LE(qAbs(found.first().startDate().secsTo(actionTime.addSecs(3600))), 60);
    EXPECT_EQ(found.first().startDate().secsTo(found.first().endDate()), 1800);
}

TEST_F(DelegateCommandsTest, TheTrayOffersTheChosenShortcutItems)
{
    settings()->setInteger(3, SettingsKeys::USERDEF_SHORTCUT_SPEECH);
    start();
    const auto texts = [this] {
        QStringList out;
        for (const QAction *action : delegate->tray().menu()->actions()) {
            if (!action->isSeparator())
                out.append(action->text());
        }
        return out;
    };
    EXPECT_EQ(texts(), (QStringList{L("smenu_speech"), L("smenu_addschedule"), L("smenu_All-day"), L("TRAY_SHOW"),
                                    L("TRAY_QUIT")}));
    settings()->setInteger(2, SettingsKeys::USERDEF_SHORTCUT_SPEECH);
    delegate->steps().applicationDidEnterBackground();
    settle();
    EXPECT_EQ(texts(), (QStringList{L("smenu_evening"), L("smenu_afternoon"), L("smenu_morning"),
                                    L("smenu_addschedule"), L("TRAY_SHOW"), L("TRAY_QUIT")}));
    delegate->steps().applicationWillEnterForeground();
    settle();

    // The add item adds on the list in front.
    delegate->tray().menu()->actions().at(3)->trigger();
    time->advanceSeconds(0.6);
    EXPECT_NE(presentedEditor(), nullptr);
    settle();
}

// With quick entry on, an all-day add opens the editor in quick mode: title
// entry at once, whose Done saves and closes everything.
TEST_F(DelegateCommandsTest, AQuickAddWithQuickEntryOnOpensTitleEntryWhoseDoneSavesAndCloses)
{
    settings()->setInteger(3, SettingsKeys::USERDEF_SHORTCUT_SPEECH);
    settings()->setInteger(1, QStringLiteral("USERDEF_QUICKBAR_QUICKENTRY"));
    start();
    QAction *allDay = nullptr;
    for (QAction *action : delegate->tray().menu()->actions()) {
        if (action->text() == L("smenu_All-day"))
            allDay = action;
    }
    ASSERT_NE(allDay, nullptr);
    allDay->trigger();
    time->advanceSeconds(0.6);
    auto *entry = qobject_cast<TextViewInputViewController *>(delegate->navigationStack().presentedScreen());
    ASSERT_NE(entry, nullptr) << "title entry at once";
    auto *editor = qobject_cast<EventEditViewController *>(entry->presentingViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->flgQuickMode());
    EXPECT_TRUE(editor->targetEvent().isAllDay());
    QTest::keyClicks(entry->textView(), "Pay rent");
    click(entry->doneItem());
    time->advanceSeconds(1.5);
    settle();
    EXPECT_EQ(delegate->navigationStack().presentedScreen(), nullptr) << "saved and closed";
    int saved = 0;
    for (const CalendarEvent &event : manager()->eventStore()->eventsMatchingPredicate(
             manager()->eventStore()->predicateForEventsWithStartDate(Clock::now().addDays(-1), Clock::now().addDays(2),
                                                                      std::nullopt)))
        saved += event.title() == "Pay rent" ? 1 : 0;
    EXPECT_EQ(saved, 1);
}

TEST_F(DelegateCommandsTest, TrayItemsBringTheHiddenWindowForwardAndTheReadOutSpeaksWhileItIsInFront)
{
    auto spoken = std::make_shared<RecordingSpeechEngine::Log>();
    SpeechManager *speech = SpeechManager::sharedInstance();
    speech->setEngineFactory([spoken] { return std::make_unique<RecordingSpeechEngine>(spoken); });
    settings()->setInteger(3, SettingsKeys::USERDEF_SHORTCUT_SPEECH); // read-out, add, all-day
    start();
    ASSERT_TRUE(delegate->window().isVisible());
    const auto finishReadOut = [&] {
        if (spoken->last)
            spoken->last->finish();
        time->advanceSeconds(SpeechManager::kSettleMilliseconds / 1000.0 + 0.1);
    };

    // The read-out item of the tray while the window is in front.
    QAction *readOut = delegate->tray().menu()->actions().at(0);
    ASSERT_EQ(readOut->text(), L("smenu_speech"));
    readOut->trigger();
    time->advanceSeconds(0.6);
    settle();
    EXPECT_EQ(spoken->spoken.size(), 1) << "today read out";
    finishReadOut();

    // The activity of a later start, the window in front.
    commandLine({"--activity=speechToday"});
    time->advanceSeconds(0.6);
    settle();
    EXPECT_EQ(spoken->spoken.size(), 2);
    finishReadOut();

    // From the tray with the window hidden: it comes forward first.
    delegate->window().hide();
    delegate->tray().menu()->actions().at(1)->trigger(); // add
    EXPECT_TRUE(delegate->window().isVisible());
    time->advanceSeconds(0.6);
    EXPECT_NE(presentedEditor(), nullptr);
    settle();
    speech->setEngineFactory(nullptr);
}

TEST_F(DelegateCommandsTest, TheThreeActivitiesWorkFromTheCommandLine)
{
    start();
    // Away from today, then back by the activity.
    delegate->screens().selectTab(1);
    commandLine({"--activity=brenn.Plovik.showToday"});
    time->advanceSeconds(0.6);
    EXPECT_EQ(delegate->screens().viewControllerCurrent(), delegate->screens().viewControllerToday());
    settle();

    SpeechManager::sharedInstance()->setFlgNextSpeechON(false);
    delegate->screens().selectTab(1);
    commandLine({"--activity=speechToday"});
    EXPECT_TRUE(SpeechManager::sharedInstance()->flgNextSpeechON());
    SpeechManager::sharedInstance()->setFlgNextSpeechON(false); // nothing is spoken in the test
    time->advanceSeconds(0.6);
    EXPECT_EQ(delegate->screens().viewControllerCurrent(), delegate->screens().viewControllerToday());
    settle();

    commandLine({"--activity=brenn.Plovik.addSchedule"});
    time->advanceSeconds(0.6);
    EXPECT_NE(presentedEditor(), nullptr);
    settle();

    // Anything else is not taken at all.
    const LaunchRequest::Parsed other = LaunchRequest::fromArguments({"--activity=brenn.Plovik.deleteAll"});
    EXPECT_EQ(other.request.kind, LaunchRequest::Kind::None);
    EXPECT_FALSE(delegate->commands().continueUserActivity("brenn.Plovik.deleteAll"));
}

} // namespace
