// The single-calendar picker with a completion, driven with the mouse: its
// order, the dimmed calendars, what a click reports, cancel and Done with and
// without a completion, the cancel button, the toolbar's place and the
// openers' configurations.

#include "settings/calendars/choicecalendarview3.h"

#include "core/calendar/calfilterutil.h"
#include "core/foundation/commonlangtools.h"
#include "tests/settings/calendarscreensfixture.h"
#include "toolkit/controls/restartnotice.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Answers = QList<std::optional<QString>>;

// A picker as the openers make it, answering into answers.
ChoiceCalendarView3 *makePicker(Answers &answers, bool withCompletion = true)
{
    auto *picker = new ChoiceCalendarView3;
    if (withCompletion)
        picker->setCompletionBlock([&answers](const std::optional<QString> &id) { answers << id; });
    return picker;
}

TEST_F(IcsCalendarScreens, PickerListsSourcesDescendingAndTitlesAscending)
{
    Answers answers;
    ChoiceCalendarView3 *picker = makePicker(answers);
    present(picker);
    // Sources "work" > "icloud" > "Home"; within work, Holidays before Projects.
    EXPECT_EQ(titles(picker), (QStringList{"Holidays", "Projects", "Shared", "Errands", "Family"}));
    EXPECT_EQ(picker->myTableView()->numberOfSections(), 1);
    const CalendarRow *family = rowAt(picker, {0, 4});
    EXPECT_EQ(family->textLabel()->text(), QStringLiteral(" Family"));
    EXPECT_EQ(family->colorMark()->color(), QColor(0x3a, 0x87, 0xad));
    EXPECT_EQ(family->colorMark()->geometry(), QRect(5, 6, 10, 33));
}

TEST_F(FakeCalendarScreens, PickerOrdersTitlesWithinASourceAndSourcesDownward)
{
    FakeEventStore setup(disk);
    setup.addCalendar(QStringLiteral("b"), QStringLiteral("B"), true, {}, QStringLiteral("Z"));
    setup.addCalendar(QStringLiteral("a"), QStringLiteral("A"), true, {}, QStringLiteral("Z"));
    setup.addCalendar(QStringLiteral("m"), QStringLiteral("M1"), true, {}, QStringLiteral("M"));
    Answers answers;
    ChoiceCalendarView3 *picker = makePicker(answers);
    present(picker);
    EXPECT_EQ(titles(picker), (QStringList{"A", "B", "M1", "Birthdays", "Home", "Work"}));
}

struct Refusal
{
    const char *title;
    bool useAll;
    bool dimmed;
};

// The picker's checks of dimmed rows on either store.
template <class Store>
class PickerTest : public Store
{
protected:
    // Each case in a new picker: how the row looks and what a click on it reports.
    void checkRefusals(const QList<Refusal> &cases, const std::function<QString(const QString &)> &idOf)
    {
        for (const Refusal &c : cases) {
            SCOPED_TRACE(testing::Message() << c.title << (c.useAll ? " every calendar" : " available only"));
            Answers answers;
            ChoiceCalendarView3 *picker = makePicker(answers);
            picker->setUseNoAvailableCalendar(c.useAll);
            this->present(picker);
            const int row = int(this->titles(picker).indexOf(QString::fromLatin1(c.title)));
            ASSERT_GE(row, 0);
            const CalendarRow *shown = this->rowAt(picker, {0, row});
            EXPECT_EQ(shown->isDimmed(), c.dimmed);
            EXPECT_EQ(shown->contentOpacity(), c.dimmed ? 0.5 : 1.0) << "the whole content dims";
            EXPECT_EQ(shown->textLabel()->palette().color(QPalette::WindowText),
                      c.dimmed ? CalendarRow::dimmedTextColor() : CalendarRow::rowTextColor());
            this->clickRow(picker, {0, row});
            if (c.dimmed) {
                EXPECT_TRUE(answers.isEmpty()) << "a dimmed row is deaf";
                EXPECT_FALSE(this->rowAt(picker, {0, row})->isHighlighted());
            } else {
                EXPECT_EQ(answers, Answers{idOf(QString::fromLatin1(c.title))});
                EXPECT_TRUE(this->rowAt(picker, {0, row})->isHighlighted()) << "the touched row stays selected";
            }
            // Whatever was clicked, the picker stays as it is: the opener closes it.
            EXPECT_EQ(this->stack->presentedScreen(), picker);
            this->stack->dismiss(false);
            this->settle();
        }
    }
};

using IcsPicker = PickerTest<IcsCalendarScreens>;
using FakePicker = PickerTest<FakeCalendarScreens>;

TEST_F(IcsPicker, ReadOnlyCalendarIsDimmedAndDeafUnlessEveryCalendarCounts)
{
    checkRefusals({{"Holidays", false, true}, {"Holidays", true, false}, {"Projects", false, false},
                   {"Family", true, false}},
                  [](const QString &title) { return idOf(title); });
}

TEST_F(FakePicker, BirthdayCalendarIsDimmedAndDeafUnlessEveryCalendarCounts)
{
    checkRefusals({{"Birthdays", false, true}, {"Birthdays", true, false}, {"Work", false, false}},
                  [](const QString &title) { return title.toLower(); });
}

TEST_F(FakeCalendarScreens, AClickReportsTheCalendarAndLeavesCheckMarkAndPickerAlone)
{
    Answers answers;
    ChoiceCalendarView3 *picker = makePicker(answers);
    picker->setSelectedCalId(QStringLiteral("home"));
    present(picker);
    ASSERT_EQ(titles(picker), (QStringList{"Birthdays", "Home", "Work"}));
    EXPECT_TRUE(rowAt(picker, {0, 1})->isChecked());
    EXPECT_FALSE(rowAt(picker, {0, 2})->isChecked());
    clickRow(picker, {0, 2});
    clickRow(picker, {0, 1});
    EXPECT_EQ(answers, (Answers{QStringLiteral("work"), QStringLiteral("home")}));
    EXPECT_TRUE(rowAt(picker, {0, 1})->isChecked()) << "the check mark does not move";
    EXPECT_FALSE(rowAt(picker, {0, 2})->isChecked());
    EXPECT_EQ(stack->presentedScreen(), picker);
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(FakeCalendarScreens, ACheckMarkOnlyForAChosenCalendarThatExists)
{
    for (const QString &selected : {QStringLiteral("gone"), QString()}) {
        Answers answers;
        ChoiceCalendarView3 *picker = makePicker(answers);
        picker->setSelectedCalId(selected);
        present(picker);
        for (int row = 0; row < 3; ++row)
            EXPECT_FALSE(rowAt(picker, {0, row})->isChecked()) << selected.toStdString();
        stack->dismiss(false);
        settle();
    }
}

TEST_F(FakeCalendarScreens, CancelAndDoneReportNoneAndTheOpenerCloses)
{
    Answers answers;
    QPointer<ChoiceCalendarView3> picker = makePicker(answers);
    present(picker);
    clickButton(picker->cancelButton());
    clickButton(picker->doneButton());
    EXPECT_EQ(answers, (Answers{std::nullopt, std::nullopt}));
    EXPECT_EQ(stack->presentedScreen(), picker.data()) << "never closes itself while it has a completion";

    // An opener whose completion closes the picker.
    picker->setCompletionBlock([&](const std::optional<QString> &id) {
        answers << id;
        stack->close(picker, true);
    });
    clickButton(picker->doneButton());
    settle();
    EXPECT_TRUE(picker.isNull());
    EXPECT_EQ(answers.size(), 3);
    EXPECT_TRUE(toasts.isEmpty());
}

struct Orphan
{
    bool pushed;
    bool cancel; // else Done
};

TEST_F(FakeCalendarScreens, WithoutACompletionCancelAndDoneShowTheRestartNoticeAndClose)
{
    for (const Orphan o : {Orphan{false, true}, Orphan{false, false}, Orphan{true, true}, Orphan{true, false}}) {
        SCOPED_TRACE(testing::Message() << (o.pushed ? "pushed, " : "presented, ") << (o.cancel ? "cancel" : "done"));
        toasts.clear();
        Answers answers;
        QPointer<ChoiceCalendarView3> picker = makePicker(answers, false);
        o.pushed ? push(picker) : present(picker);
        clickRow(picker, {0, 1});
        EXPECT_FALSE(picker.isNull()) << "a row does nothing";
        clickButton(o.cancel ? static_cast<QWidget *>(picker->cancelButton()) : picker->doneButton());
        settle();
        EXPECT_EQ(toasts, QStringList{RestartNotice::text});
        EXPECT_TRUE(picker.isNull());
        EXPECT_EQ(stack->depth(), 1);
        EXPECT_EQ(stack->presentedScreen(), nullptr);
    }
}

TEST_F(FakeCalendarScreens, CancelTextGivesATextButtonAndNoneTheTintedImage)
{
    Answers answers;
    ChoiceCalendarView3 *withText = makePicker(answers);
    withText->setCancelBtnText(QStringLiteral("release the filter"));
    present(withText);
    EXPECT_EQ(withText->cancelButton()->text(), QStringLiteral("release the filter"));
    EXPECT_TRUE(withText->cancelButton()->font().bold());
    EXPECT_TRUE(withText->cancelButton()->image().isNull());
    stack->dismiss(false);
    settle();

    ChoiceCalendarView3 *plain = makePicker(answers);
    present(plain);
    EXPECT_TRUE(plain->cancelButton()->text().isEmpty());
    EXPECT_FALSE(plain->cancelButton()->image().isNull());
    EXPECT_EQ(plain->cancelButton()->tint(), SubScreenToolbar::cancelTint());
    // The cancel button at the leading end, Done at the trailing end.
    EXPECT_LT(plain->cancelButton()->geometry().center().x(), plain->doneButton()->geometry().center().x());
}

TEST_F(FakeCalendarScreens, TheToolbarCoversNoRowAtTheTopOrAtTheBottom)
{
    for (const qint64 bottom : {qint64(1), qint64(0)}) {
        SCOPED_TRACE(bottom);
        StyleInputs::setIntegerSetting("USERDEF_TOOLBAR_2_BOTM", bottom);
        Answers answers;
        ChoiceCalendarView3 *picker = makePicker(answers);
        present(picker);
        const QRect bar = picker->topbar()->geometry();
        const QRect list = picker->myTableView()->geometry();
        EXPECT_EQ(bar.height(), SubScreenToolbar::kHeight);
        EXPECT_EQ(bar.width(), kPhone.width());
        EXPECT_EQ(bar.top(), bottom == 1 ? kPhone.height() - SubScreenToolbar::kHeight : 0);
        EXPECT_EQ(list.top(), bottom == 1 ? 0 : SubScreenToolbar::kHeight);
        EXPECT_FALSE(bar.intersects(list));
        EXPECT_EQ(list.height() + bar.height(), kPhone.height());
        // The first row is where a click finds it.
        clickRow(picker, {0, 1});
        EXPECT_EQ(answers, Answers{QStringLiteral("home")});
        stack->dismiss(false);
        settle();
    }
}

// The openers of the application and the day list, configured as they do.
struct Opener
{
    const char *name;
    bool useAll;
    const char *selected; // nullptr: none
    bool filterCancelText;
};

TEST_F(FakeCalendarScreens, TheOpenersConfigurationsShowAsTheyAsk)
{
    const Opener openers[] = {
        {"display filter", true, "work", true},
        {"a row's calendar", true, "home", false},
        {"quick-bar add", false, nullptr, false},
    };
    for (const char *language : {"en", "ja"}) {
        setLanguage(QString::fromLatin1(language));
        for (const Opener &o : openers) {
            SCOPED_TRACE(testing::Message() << o.name << " " << language);
            Answers answers;
            ChoiceCalendarView3 *picker = makePicker(answers);
            CalendarPicker &asked = *picker;
            asked.setUseNoAvailableCalendar(o.useAll);
            asked.setSelectedCalId(o.selected ? QString::fromLatin1(o.selected) : QString());
            if (o.filterCancelText)
                asked.setCancelBtnText(CommonLangTools::isJa() ? QStringLiteral("解除")
                                                               : QStringLiteral("release the filter"));
            present(asked.view());
            ASSERT_EQ(titles(picker), (QStringList{"Birthdays", "Home", "Work"}));
            EXPECT_EQ(rowAt(picker, {0, 0})->isDimmed(), !o.useAll);
            for (int row = 0; row < 3; ++row)
                EXPECT_EQ(rowAt(picker, {0, row})->isChecked(),
                          o.selected && titles(picker)[row].toLower() == QString::fromLatin1(o.selected));
            const QString cancelText = picker->cancelButton()->text();
            if (o.filterCancelText)
                EXPECT_EQ(cancelText, QString::fromLatin1(language) == QStringLiteral("ja")
                                          ? QStringLiteral("解除")
                                          : QStringLiteral("release the filter"));
            else
                EXPECT_TRUE(cancelText.isEmpty());
            EXPECT_GE(picker->cancelButton()->width(), picker->cancelButton()->sizeHint().width())
                << "the whole text shows";
            clickRow(picker, {0, 0});
            EXPECT_EQ(answers, o.useAll ? Answers{QStringLiteral("birthdays")} : Answers{});
            stack->dismiss(false);
            settle();
        }
    }
}

TEST_F(IcsCalendarScreens, ASecondAppearanceShowsACalendarAddedMeanwhileAndAClickActsOnIt)
{
    Answers answers;
    QPointer<ChoiceCalendarView3> picker = makePicker(answers);
    push(picker);
    ASSERT_EQ(titles(picker).size(), 5);
    // Covered by another screen while a calendar folder appears on disk.
    auto *cover = new QLabel(QStringLiteral("cover"));
    push(cover);
    addCalendar(QStringLiteral("icloud"), QStringLiteral("trips"), QStringLiteral("Trips"), "#208080");
    ASSERT_TRUE(testenv::refreshSources(*EventManager::sharedManager()->eventStore()));
    stack->pop(true);
    settle();
    ASSERT_EQ(titles(picker), (QStringList{"Holidays", "Projects", "Shared", "Trips", "Errands", "Family"}));
    clickRow(picker, {0, 3});
    EXPECT_EQ(answers, Answers{idOf(QStringLiteral("Trips"))});
}

} // namespace
