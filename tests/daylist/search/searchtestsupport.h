#pragma once

// The search screen in a phone-sized window over the day-list fixture (the
// wrapper on the fake store, Wednesday 20 March 2024, 10:00), with a
// recording search host, the row actions' stand-ins and every animation and
// timer on the stepping clock from the start.

#include "daylist/search/searchbar.h"
#include "daylist/host/listhost.h"
#include "daylist/search/searchhost.h"
#include "daylist/search/searchviewcontroller.h"
#include "tests/daylist/rows/rowactionsfixture.h"
#include "toolkit/controls/skinbutton.h"

#include <QLineEdit>

class RecordingSearchHost : public SearchHost
{
public:
    explicit RecordingSearchHost(const ListHost &listHost) : m_listHost(listHost) {}

    const ListHost &listHost() const override { return m_listHost; }
    void allEventReload() override { calls << QStringLiteral("allEventReload"); }
    void doPopViewController() override { calls << QStringLiteral("pop"); }

    QStringList calls;

private:
    ListHost m_listHost;
};

class SearchTest : public RowActionsTest
{
protected:
    void SetUp() override
    {
        RowActionsTest::SetUp();
        // The grid's days: weeks from Sunday, four of them (16 March to 13 April).
        setInt("USERDEF_SETTINGS_WEEKSTART", 0);
        setInt("USERDEF_SETTINGS_NUMBEROFWEEKS", 3);
        // As after a start: the start-up check waits for today's list, never a result list.
        settings()->setBool(true, QStringLiteral("NEED_STARTUPCHECK"));
        time.emplace(clock);
        time->start();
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
        ASSERT_TRUE(testenv::pumpUntil([&] { return screen->resuliList()->myTableView()->numberOfRows(0) > 0; }))
            << "no results for " << word.toStdString();
        step(600); // the list's fade-in
    }

    RecordingSearchHost searchHost{host.context()};
};
