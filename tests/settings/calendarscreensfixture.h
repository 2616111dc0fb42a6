#pragma once

// The calendar screens on a phone-sized offscreen window: a navigation stack
// over a placeholder root screen, the wrapper on a calendar store chosen by
// the fixture, the stepping clock and a recording application delegate.
//
// IcsCalendarScreens: .ics folders in three roots (sources "work", "Home" and
// "icloud"), the work calendar "Holidays" read-only.
// FakeCalendarScreens: the fake store with "Home" and "Work" in the source
// "Local" and a birthday calendar that would otherwise take changes.

#include "core/calendar/eventmanager.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/settings/userdefmanager.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/plist/libplistcodec.h"
#include "settings/calendars/calendarlistscreen.h"
#include "settings/calendars/calendarrow.h"
#include "tests/settings/recordingsettingsappdelegate.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/fakeeventstore.h"
#include "tests/support/mousedriver.h"
#include "tests/support/steppedtime.h"
#include "tests/support/testenvironment.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationbar.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/style/styleinputs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class CalendarScreensTest : public EnvironmentTest
{
protected:
    static constexpr QSize kPhone{375, 667};

    CalendarScreensTest()
    {
        standIns.propertyListCodec = std::make_shared<LibplistCodec>();
        standIns.above.push_back({nullptr, [] {
                                      StyleInputs::setDarkModeOverride(std::nullopt);
                                      StyleInputs::setScreenWidthOverride(std::nullopt);
                                  }});
        NotificationCenter::defaultCenter().addObserver(this, PostNames::NOTIFICATION_TOAST_CALL,
                                                        [this](const QVariantMap &info) {
                                                            toasts << info.value(PostNames::toastMessage).toString();
                                                        });
    }

    ~CalendarScreensTest() override { NotificationCenter::defaultCenter().removeObserver(this); }

    void SetUp() override
    {
        EnvironmentTest::SetUp();
        StyleInputs::setDarkModeOverride(false);
        StyleInputs::setScreenWidthOverride(kPhone.width());
        StyleInputs::setIntegerSetting("USERDEF_TOOLBAR_2_BOTM", 1);
        time.start();
        showStack();
    }

    void TearDown() override
    {
        stack.reset();
        testenv::pumpTurns();
        EnvironmentTest::TearDown();
    }

    void showStack(QSize size = kPhone)
    {
        stack = std::make_unique<NavigationStack>();
        stack->resize(size);
        auto *root = new QLabel(QStringLiteral("Settings"));
        root->setWindowTitle(QStringLiteral("Settings"));
        stack->setRootScreen(root);
        stack->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(stack.get()));
    }

    // Shown the way the openers show them, and settled.
    void present(QWidget *screen)
    {
        stack->presentFullScreen(screen, true);
        settle();
    }
    void push(QWidget *screen)
    {
        stack->push(screen, true);
        settle();
    }
    // Lets slides end, deletions happen and "did appear" come.
    void settle() { time.advance(NavigationStack::kPresentMs + 50); }

    // The application leaves for the background and comes back: the shell
    // has the store look at its folders again, then tells everyone. A
    // calendar that came meanwhile is known by then (the store's watch on
    // the folders saw it while the window was away).
    void returnToForeground()
    {
        NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_ENTER_BACK_GROUND);
        ASSERT_TRUE(testenv::refreshSources(*EventManager::sharedManager()->eventStore()));
        NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_WILL_ENTER_FOREGROUND);
        settle();
    }

    static CalendarRow *rowAt(const CalendarListScreen *screen, const IndexPath &path)
    {
        return static_cast<CalendarRow *>(screen->myTableView()->rowWidget(path));
    }

    // The titles of a section's rows as shown (without the leading blank).
    static QStringList titles(const CalendarListScreen *screen, int section = 0)
    {
        QStringList shown;
        for (int row = 0; row < screen->myTableView()->numberOfRows(section); ++row) {
            const CalendarRow *r = rowAt(screen, {section, row});
            shown << (r ? r->textLabel()->text().mid(1) : QStringLiteral("?"));
        }
        return shown;
    }

    // A click in the middle of a row's title, through the list's viewport.
    void clickRow(const CalendarListScreen *screen, const IndexPath &path)
    {
        const SectionedList *list = screen->myTableView();
        const QRect r = list->rowRect(path);
        ASSERT_TRUE(r.isValid());
        mouse.tap(list->viewport(), QPoint(120, r.center().y() - list->contentOffset()));
        time.advance(50);
    }

    void clickButton(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        mouse.tap(button, button->rect().center());
        time.advance(50);
    }

    std::shared_ptr<KeyValueStore> defaults() { return UserDefManager::sharedManager()->userDefault(); }

    SteppedTime time{clock, SteppedTime::defaultStart()};
    std::unique_ptr<NavigationStack> stack;
    RecordingSettingsAppDelegate host;
    MouseDriver mouse;
    QStringList toasts;
};

class IcsCalendarScreens : public CalendarScreensTest
{
protected:
    IcsCalendarScreens()
    {
        addRoot(QStringLiteral("work"), QStringLiteral("work"));
        addCalendar(QStringLiteral("work"), QStringLiteral("projects"), QStringLiteral("Projects"), "#e06040");
        addCalendar(QStringLiteral("work"), QStringLiteral("holidays"), QStringLiteral("Holidays"), "#40a060");
        addRoot(QStringLiteral("home"), QStringLiteral("Home"));
        addCalendar(QStringLiteral("home"), QStringLiteral("family"), QStringLiteral("Family"), "#3a87ad");
        addCalendar(QStringLiteral("home"), QStringLiteral("errands"), QStringLiteral("Errands"), "#a050c0");
        addRoot(QStringLiteral("icloud"), QStringLiteral("icloud"));
        addCalendar(QStringLiteral("icloud"), QStringLiteral("shared"), QStringLiteral("Shared"), "#d0a020");
        setReadOnly(QStringLiteral("work/holidays"), true);
        standIns.storeFactory = IcsFolderStore::factory(roots);
    }

    void TearDown() override
    {
        CalendarScreensTest::TearDown();
        setReadOnly(QStringLiteral("work/holidays"), false);
    }

    void addRoot(const QString &folder, const QString &sourceTitle)
    {
        const QString root = dir.path() + QLatin1Char('/') + folder;
        QDir().mkpath(root);
        writeText(root + QStringLiteral("/displayname"), sourceTitle);
        roots << root;
    }

    // A calendar folder; also while the application runs (another program's change).
    void addCalendar(const QString &root, const QString &folder, const QString &title, const char *color)
    {
        const QString path = dir.path() + QLatin1Char('/') + root + QLatin1Char('/') + folder;
        QDir().mkpath(path);
        writeText(path + QStringLiteral("/displayname"), title);
        writeText(path + QStringLiteral("/color"), QString::fromLatin1(color));
    }

    void setReadOnly(const QString &relative, bool readOnly)
    {
        const auto exec = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
        QFile::setPermissions(dir.path() + QLatin1Char('/') + relative,
                              readOnly ? exec : exec | QFileDevice::WriteOwner);
    }

    static void writeText(const QString &path, const QString &text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8() + "\n");
    }

    // The identifier of a calendar by its title.
    static QString idOf(const QString &title)
    {
        for (const EventCalendar &calendar : EventManager::sharedManager()->calendars()) {
            if (calendar.title() == title)
                return calendar.calendarIdentifier();
        }
        ADD_FAILURE() << "no calendar " << title.toStdString();
        return {};
    }

    QTemporaryDir dir;
    QStringList roots;
};

class FakeCalendarScreens : public CalendarScreensTest
{
protected:
    FakeCalendarScreens()
    {
        FakeEventStore setup(disk);
        setup.addCalendar(QStringLiteral("home"), QStringLiteral("Home"), true, QStringLiteral("#3a87ad"));
        setup.addCalendar(QStringLiteral("work"), QStringLiteral("Work"), true, QStringLiteral("#e06040"));
        // Writable as far as its flag goes: its type alone refuses events.
        disk->addCalendar(EventCalendar(QStringLiteral("birthdays"), QStringLiteral("Birthdays"), true,
                                        QStringLiteral("#40a060"), QStringLiteral("Local"), EventCalendar::Birthday));
        standIns.storeFactory = FakeEventStore::factory(disk);
    }

    std::shared_ptr<FakeCalendarDisk> disk = std::make_shared<FakeCalendarDisk>();
};
