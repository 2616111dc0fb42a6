#pragma once

// The search screen in a phone-sized window over the day-list fixture (the
// wrapper on the fake store, Wednesday 20 March 2024, 10:00), with a
// recording search host and the animations and timers on the fake clock.

#include "daylist/cells/rootviewcell.h"
#include "daylist/list/rowactionhandler.h"
#include "daylist/search/searchbar.h"
#include "daylist/search/searchhost.h"
#include "daylist/search/searchviewcontroller.h"
#include "daylist/widgets/skinbutton.h"
#include "tests/daylist/daylistfixture.h"
#include "toolkit/animation/steppinganimationdriver.h"

#include <QLineEdit>

// What a result row was asked to do.
struct ResultRowLog
{
    QList<int> stars;
    QList<int> checks;
    QList<IndexPath> selected;
};

class RecordingResultRows : public RowActionHandler
{
public:
    explicit RecordingResultRows(ResultRowLog &log) : m_log(log) {}
    void tapCheck(RootViewCell &, SkinButton &sender) override { m_log.checks << sender.tag(); }
    void tapStar(RootViewCell &, SkinButton &sender) override { m_log.stars << sender.tag(); }
    void rowSelected(const IndexPath &path) override { m_log.selected << path; }

private:
    ResultRowLog &m_log;
};

class RecordingSearchHost : public SearchHost
{
public:
    explicit RecordingSearchHost(ListAppDelegate &appdel) : m_appdel(appdel) {}

    ListAppDelegate &listAppDelegate() override { return m_appdel; }
    void prepareResultList(PlovikViewController &list) override
    {
        calls << QStringLiteral("prepare");
        list.setRowActionHandler(std::make_unique<RecordingResultRows>(rows));
    }
    void allEventReload() override { calls << QStringLiteral("allEventReload"); }
    void doPopViewController() override { calls << QStringLiteral("pop"); }

    QStringList calls;
    ResultRowLog rows;

private:
    ListAppDelegate &m_appdel;
};

class SearchTest : public DayListTest
{
protected:
    void SetUp() override
    {
        DayListTest::SetUp();
        // The grid's days: weeks from Sunday, four of them (16 March to 13 April).
        setInt("USERDEF_SETTINGS_WEEKSTART", 0);
        setInt("USERDEF_SETTINGS_NUMBEROFWEEKS", 3);
        driver = std::make_unique<SteppingAnimationDriver>();
        driver->catchUp();
    }

    void TearDown() override
    {
        windows.clear();
        driver.reset();
        DayListTest::TearDown();
    }

    // The screen in its own active window, as the navigation stack shows it.
    SearchViewController *openSearch()
    {
        auto window = std::make_unique<QWidget>();
        window->resize(kPhone);
        auto *screen = new SearchViewController(searchHost, window.get());
        screen->setGeometry(window->rect());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        windows.push_back(std::move(window));
        return screen;
    }

    void advance(int ms)
    {
        clock->advanceMSecs(ms);
        driver->catchUp();
    }

    // Types the word and presses Return, then lets the search run.
    void search(SearchViewController *screen, const QString &word)
    {
        QLineEdit *field = screen->searchbar()->field();
        field->setFocus();
        field->selectAll();
        // Key events carry Latin letters; other scripts come as an input method commits them.
        const bool latin = std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (latin)
            QTest::keyClicks(field, word);
        else
            field->insert(word);
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_NE(screen->resuliList(), nullptr);
        ASSERT_TRUE(testenv::pumpUntil([&] { return screen->resuliList()->myTableView()->numberOfRows(0) > 0; }, 3000))
            << "no results for " << word.toStdString();
        advance(600); // the list's fade-in
    }

    RecordingSearchHost searchHost{host};
    std::unique_ptr<SteppingAnimationDriver> driver;
};
