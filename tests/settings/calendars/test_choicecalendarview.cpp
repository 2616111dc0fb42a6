// The calendar choice list, driven with the mouse over .ics folders in three
// roots: its sections, what a click stores and whom it tells, the first
// opening, an empty choice, a calendar added on disk, the widget's variant,
// the recheck warning and what leaving asks of the application.

#include "settings/calendars/choicecalendarview.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "settings/colors/settingcalcolorviewcontroller.h"
#include "tests/settings/calendarscreensfixture.h"
#include "toolkit/overlays/rnnotificationview.h"

#include <gtest/gtest.h>

namespace {

// Opens the choice list over the .ics fixture and reads its state back: the stored arrays, ticked
// rows and section titles.
class ChoiceList : public IcsCalendarScreens
{
protected:
    // With no keys, the list writes choiceCalendarName and choiceCalendarTitle, which the helpers
    // below read. The title key is set only together with the name key.
    choicecalendarView *openList(const QString &nameKey = {}, const QString &titleKey = {})
    {
        auto *list = new choicecalendarView(host);
        if (!nameKey.isEmpty()) {
            list->setSaveKeyCalName(nameKey);
            list->setSaveKeyCalTitle(titleKey);
        }
        push(list);
        return list;
    }

    // A missing key reads as {"absent"}, so a test can tell an unwritten key from a stored empty
    // array.
    QStringList stored(const QString &key) { return defaults()->stringArrayForKey(key).value_or(QStringList{"absent"}); }
    QStringList storedIds() { return stored(SettingsKeys::choiceCalendarName); }
    QStringList storedTitles() { return stored(SettingsKeys::choiceCalendarTitle); }

    static QStringList idsOf(const QStringList &calendarTitles)
    {
        QStringList ids;
        for (const QString &title : calendarTitles)
            ids << idOf(title);
        return ids;
    }

    // Where a calendar's row is: section and row.
    static IndexPath pathOf(const choicecalendarView *list, const QString &title)
    {
        for (int section = 0; section < list->numberOfSections(); ++section) {
            const int row = int(titles(list, section).indexOf(title));
            if (row >= 0)
                return {section, row};
        }
        ADD_FAILURE() << "no row " << title.toStdString();
        return {};
    }

    // Titles of the ticked rows in display order, section by section; for example {Errands,
    // Projects} when those two are ticked.
    static QStringList checked(const choicecalendarView *list)
    {
        QStringList ticked;
        for (int section = 0; section < list->numberOfSections(); ++section)
            for (int row = 0; row < list->numberOfRows(section); ++row)
                if (rowAt(list, {section, row})->isChecked())
                    ticked << titles(list, section)[row];
        return ticked;
    }

    // A null band gives "none", so the expectation shows that the band is absent rather than
    // dereferencing null.
    static QString bandText(QWidget *band) { return band ? static_cast<QLabel *>(band)->text() : QStringLiteral("none"); }

    // The roots in their order, each root's folders by name.
    const QStringList storeOrder{"Holidays", "Projects", "Errands", "Family", "Shared"};
};

// A fourth source whose capital sorts it before the lower-case ones by code
// but last by letters.
class ChoiceListWithZeta : public ChoiceList
{
protected:
    ChoiceListWithZeta()
    {
        addRoot(QStringLiteral("zeta"), QStringLiteral("Zeta"));
        addCalendar(QStringLiteral("zeta"), QStringLiteral("trips"), QStringLiteral("Trips"), "#208080");
        // The store factory is rebuilt from roots after the additions, so the list sees the Zeta
        // root and its calendar.
        standIns.storeFactory = IcsFolderStore::factory(roots);
    }
};

TEST_F(ChoiceListWithZeta, SourcesInCaseInsensitiveOrderWithTheirHeadersAndTheFooterLast)
{
    choicecalendarView *list = openList();
    EXPECT_EQ(list->arSourceNames(), (QStringList{"Home", "icloud", "work", "Zeta"}));
    ASSERT_EQ(list->myTableView()->numberOfSections(), 4);
    EXPECT_EQ(titles(list, 0), (QStringList{"Errands", "Family"}));
    EXPECT_EQ(titles(list, 1), QStringList{"Shared"});
    EXPECT_EQ(titles(list, 2), (QStringList{"Holidays", "Projects"}));
    EXPECT_EQ(titles(list, 3), QStringList{"Trips"});
    const SectionedList *table = list->myTableView();
    // Only the first header carries the instruction, joined to its source name by a blank line.
    // Only the last section has a footer.
    EXPECT_EQ(bandText(table->headerWidget(0)), L(QStringLiteral("Please check the calendar used")) + "\n\nHome");
    EXPECT_EQ(bandText(table->headerWidget(1)), QStringLiteral("icloud"));
    EXPECT_EQ(bandText(table->headerWidget(2)), QStringLiteral("work"));
    EXPECT_EQ(bandText(table->headerWidget(3)), QStringLiteral("Zeta"));
    EXPECT_EQ(table->footerWidget(0), nullptr);
    EXPECT_EQ(table->footerWidget(1), nullptr);
    EXPECT_EQ(table->footerWidget(2), nullptr);
    EXPECT_EQ(bandText(table->footerWidget(3)), L(QStringLiteral("Please check the calendar used2")));
    // The header's lines fit its band.
    const auto *header = static_cast<QLabel *>(table->headerWidget(0));
    EXPECT_GE(header->height(), header->heightForWidth(header->width()));

    const CalendarRow *family = rowAt(list, {0, 1});
    EXPECT_EQ(family->textLabel()->text(), QStringLiteral(" Family"));
    // The default stack is wider than 320 points, which puts the colour mark at x 50; the
    // narrow-screen test below expects 16.
    EXPECT_EQ(family->colorMark()->geometry(), QRect(50, 7, 30, 30)) << "a screen wider than 320 points";
    EXPECT_EQ(family->colorMark()->color(), QColor(0x3a, 0x87, 0xad));
    EXPECT_GT(family->textLabel()->x(), family->colorMark()->geometry().right()) << "the title clears the button";
}

TEST_F(ChoiceList, OnANarrowScreenTheColourButtonSitsAt16)
{
    StyleInputs::setScreenWidthOverride(320);
    showStack(QSize(320, 568));
    choicecalendarView *list = openList();
    EXPECT_EQ(rowAt(list, {0, 0})->colorMark()->geometry(), QRect(16, 7, 30, 30));
}

TEST_F(ChoiceList, TheFirstOpeningChoosesAndStoresEveryCalendar)
{
    ASSERT_FALSE(defaults()->contains(SettingsKeys::choiceCalendarName));
    choicecalendarView *list = openList();
    // Nothing was stored before, so every calendar is chosen. The arrays follow store order (roots
    // in turn), not the display order.
    EXPECT_EQ(storedIds(), idsOf(storeOrder));
    EXPECT_EQ(storedTitles(), storeOrder);
    EXPECT_EQ(checked(list).size(), 5);
    EXPECT_EQ(EventManager::sharedManager()->getSelectedCalList().size(), 5);
}

TEST_F(ChoiceList, AClickTogglesStoresBothArraysNewLastAndFlagsTheLists)
{
    // "gone-1" matches no calendar in the fixture.
    defaults()->setValue(SettingsKeys::choiceCalendarName, idsOf({"Family", "Projects"}) << QStringLiteral("gone-1"));
    choicecalendarView *list = openList();
    // In the store's order; a stored calendar that is gone drops out at once.
    EXPECT_EQ(storedIds(), idsOf({"Projects", "Family"}));
    EXPECT_EQ(EventManager::sharedManager()->getSelectedCalList().size(), 2);
    // Cleared so that only the calls made by the clicks below are compared.
    host.calls.clear();

    clickRow(list, pathOf(list, QStringLiteral("Errands")));
    EXPECT_EQ(storedIds(), idsOf({"Projects", "Family", "Errands"})) << "the new one last, whatever its place";
    EXPECT_EQ(storedTitles(), (QStringList{"Projects", "Family", "Errands"}));
    // A tick sets only the all-events reload flag; the reload-and-search pair comes when the list
    // is left.
    EXPECT_EQ(host.calls, QStringList{"setFlgAllEventNeedReload:1"});
    EXPECT_EQ(EventManager::sharedManager()->getSelectedCalList().size(), 3) << "the lists read the new choice";

    clickRow(list, pathOf(list, QStringLiteral("Family")));
    EXPECT_EQ(storedIds(), idsOf({"Projects", "Errands"}));
    EXPECT_EQ(storedTitles(), (QStringList{"Projects", "Errands"}));
    // Display order: Errands is in section 0 and Projects in section 2.
    EXPECT_EQ(checked(list), (QStringList{"Errands", "Projects"}));
    EXPECT_FALSE(list->myTableView()->selectedIndexPath().isValid()) << "the row is deselected";
    EXPECT_FALSE(rowAt(list, pathOf(list, QStringLiteral("Family")))->isHighlighted());
}

TEST_F(ChoiceList, UntickingEveryCalendarStoresEmptyArraysAndTheNextOpeningChoosesAll)
{
    defaults()->setValue(SettingsKeys::choiceCalendarName, idsOf({"Shared"}));
    choicecalendarView *list = openList();
    clickRow(list, pathOf(list, QStringLiteral("Shared")));
    EXPECT_EQ(storedIds(), QStringList{});
    EXPECT_EQ(storedTitles(), QStringList{});
    EXPECT_TRUE(checked(list).isEmpty());
    EXPECT_TRUE(EventManager::sharedManager()->getSelectedCalList().isEmpty());
    // Done leaves the list, and settle lets the pop finish before the next opening.
    clickButton(list->doneButton());
    settle();

    choicecalendarView *again = openList();
    // A stored empty array counts like nothing stored, so every calendar is chosen again.
    EXPECT_EQ(storedIds(), idsOf(storeOrder));
    EXPECT_EQ(checked(again).size(), 5);
}

TEST_F(ChoiceList, ACalendarAddedOnDiskShowsAfterAReturnToTheForegroundAndAClickActsOnIt)
{
    defaults()->setValue(SettingsKeys::choiceCalendarName, idsOf({"Family"}));
    choicecalendarView *list = openList();
    addCalendar(QStringLiteral("work"), QStringLiteral("meetings"), QStringLiteral("Meetings"), "#8060c0");
    // The new folder shows only after the return to the foreground, taking its alphabetical place
    // in the work section.
    returnToForeground();
    ASSERT_EQ(titles(list, 2), (QStringList{"Holidays", "Meetings", "Projects"}));
    EXPECT_EQ(list->myTableView()->numberOfRows(2), 3) << "listed once";
    // Row 1 of section 2 is Meetings; its id is appended after Family.
    clickRow(list, {2, 1});
    EXPECT_EQ(storedIds(), idsOf({"Family", "Meetings"}));
    EXPECT_EQ(checked(list), (QStringList{"Family", "Meetings"}));
}

TEST_F(ChoiceList, TheWidgetVariantWritesOnlyItsOwnKeys)
{
    defaults()->setValue(SettingsKeys::choiceCalendarName, idsOf({"Family"}));
    defaults()->setValue(SettingsKeys::choiceCalendarTitle, QStringList{"Family"});
    // The main keys hold only Family, yet the widget keys start from all five, because each key
    // pair is read on its own.
    choicecalendarView *list = openList(SettingsKeys::choiceCalendarNameWg, SettingsKeys::choiceCalendarTitleWg);
    EXPECT_EQ(stored(SettingsKeys::choiceCalendarNameWg), idsOf(storeOrder)) << "nothing stored yet: all";
    clickRow(list, pathOf(list, QStringLiteral("Shared")));
    // Unticking Shared changes only the widget arrays; the main keys checked below still hold
    // Family.
    EXPECT_EQ(stored(SettingsKeys::choiceCalendarNameWg), idsOf({"Holidays", "Projects", "Errands", "Family"}));
    EXPECT_EQ(stored(SettingsKeys::choiceCalendarTitleWg), (QStringList{"Holidays", "Projects", "Errands", "Family"}));
    EXPECT_EQ(storedIds(), idsOf({"Family"}));
    EXPECT_EQ(storedTitles(), QStringList{"Family"});
}

TEST_F(ChoiceList, TheRecheckWarningShowsOnceAndIsCleared)
{
    UserDefManager::sharedManager()->setBool(true, SettingsKeys::CALENDER_RECHECK_WARNING);
    choicecalendarView *list = openList();
    EXPECT_EQ(toasts, QStringList{L(QStringLiteral("CALENDAR_WARNING3"))});
    EXPECT_FALSE(UserDefManager::sharedManager()->boolForKey(SettingsKeys::CALENDER_RECHECK_WARNING));
    // Covered and shown again: no second toast.
    push(new QLabel(QStringLiteral("cover")));
    stack->pop(true);
    settle();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(toasts.size(), 1);
}

TEST_F(ChoiceList, LeavingMarksTheListsForReloadAndAsksForTheNextEvents)
{
    // The QPointer becomes null once the list is deleted, which is how each way of leaving is
    // detected.
    QPointer<choicecalendarView> list = openList();
    EXPECT_TRUE(host.calls.isEmpty());
    clickButton(stack->navigationBar()->backButton());
    settle();
    EXPECT_TRUE(list.isNull());
    EXPECT_EQ(host.calls, (QStringList{"setAllReloadFlg", "searchAllNextSchedule"}));

    host.calls.clear();
    list = openList();
    clickButton(list->doneButton());
    settle();
    EXPECT_TRUE(list.isNull()) << "Done pops a pushed list";
    EXPECT_EQ(host.calls, (QStringList{"setAllReloadFlg", "searchAllNextSchedule"}));

    host.calls.clear();
    // Presented instead of pushed, to check that Done dismisses as well as pops.
    list = new choicecalendarView(host);
    present(list);
    clickButton(list->doneButton());
    settle();
    EXPECT_TRUE(list.isNull()) << "Done dismisses a presented list";
    EXPECT_EQ(host.calls, (QStringList{"setAllReloadFlg", "searchAllNextSchedule"}));
}

TEST_F(ChoiceList, TheColourButtonOpensTheColourScreenOfItsCalendar)
{
    choicecalendarView *list = openList();
    // Calls made while opening are left out by slicing from this count.
    const int clicksBefore = int(host.calls.size());
    clickButton(rowAt(list, pathOf(list, QStringLiteral("Shared")))->colorMark());
    settle();
    // The colour screen is expected on top of the stack, covering the list.
    auto *screen = qobject_cast<SettingCalColorViewController *>(stack->topScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->cal().calendarIdentifier(), idOf(QStringLiteral("Shared")));
    EXPECT_EQ(screen->windowTitle(), L(QStringLiteral("Change_Cal_Color")));
    EXPECT_EQ(stack->navigationBar()->title(), L(QStringLiteral("Change_Cal_Color")));
    EXPECT_EQ(storedIds(), idsOf(storeOrder)) << "the button does not tick";
    EXPECT_EQ(host.calls.mid(clicksBefore), (QStringList{"setAllReloadFlg", "searchAllNextSchedule"}))
        << "covered, the list has left";
}

// A store without calendars: calendar access refused, or none made.
class EmptyChoiceList : public CalendarScreensTest
{
protected:
    // A fake store over an empty disk yields no calendars at all.
    EmptyChoiceList() { standIns.storeFactory = FakeEventStore::factory(std::make_shared<FakeCalendarDisk>()); }
};

TEST_F(EmptyChoiceList, NoCalendarsShowTheAccessBannerAndStoreEmptyArrays)
{
    // The banner needs a window to show in. The source is reset at the end so later tests do not
    // reach this stack.
    RNNotificationView::setWindowSource([this] { return stack.get(); });
    auto *list = new choicecalendarView(host);
    push(list);
    EXPECT_EQ(list->myTableView()->numberOfSections(), 0);
    EXPECT_EQ(RNNotificationView::sharedInstance()->message(), L(QStringLiteral("ENABLE_PRIVACY_MESSAGE")));
    // Empty arrays are stored rather than the keys being left absent.
    EXPECT_EQ(defaults()->stringArrayForKey(SettingsKeys::choiceCalendarName), QStringList{});
    EXPECT_EQ(defaults()->stringArrayForKey(SettingsKeys::choiceCalendarTitle), QStringList{});
    RNNotificationView::setWindowSource(nullptr);
}

} // namespace
