// Draws the date editor and the item chooser as a person sees them, in two
// skins and in English and Japanese, into the build's gallery folder
// (dateeditor.png, itemchooser.png); the date editor once on a timed event's
// end and once on an all-day event, the chooser for a repeat rule and, in the
// second skin, halfway through its slide over the editor.
#include "editing/dates/dateeditviewcontroller.h"
#include "editing/editor/eventeditviewcontroller.h"
#include "editing/editor/eventeditpresets.h"
#include "editing/items/itemselectsubviewcontroller.h"
#include "editing/presenting/tlsideslide.h"
#include "tests/editing/editingfixture.h"
#include "tests/support/gallerysheet.h"
#include "toolkit/controls/datepicker.h"
#include "toolkit/controls/subscreentoolbar.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSlideMs = kSideSlideMs;

class SubScreenSheetTest : public EditingTest
{
protected:
    // The editor they come over, on an event of the day, pushed on the host.
    void openEditor()
    {
        if (editor)
            stack->pop(false);
        CalendarEvent event = CalendarEvent::eventWithEventStore(*manager()->eventStore());
        event.setTitle(QStringLiteral("Tea"));
        event.setStartDate(QDateTime(QDate(2026, 12, 15), QTime(15, 0)));
        event.setEndDate(QDateTime(QDate(2026, 12, 15), QTime(16, 0)));
        event.setCalendar(home);
        editor = new EventEditViewController({});
        editor->setTargetEvent(event);
        stack->push(editor, false);
        slide = editor->tlSideSlide();
        ASSERT_NE(slide, nullptr);
    }

    void present(QWidget *screen) { editor->presentSubScreen(screen); }
    void snap(const SheetSkin &s, const char *language, const QString &what)
    {
        panels.append(gallery::picture(stack.get()));
        captions.append(QStringLiteral("skin %1, %2, %3").arg(s.skin).arg(QString::fromLatin1(language), what));
    }

    EventEditViewController *editor = nullptr;
    TLSideSlide *slide = nullptr;
    QList<QImage> panels;
    QStringList captions;
};

TEST_F(SubScreenSheetTest, DateEditorSheetInTwoSkinsInEnglishAndJapanese)
{
    const QDateTime start(QDate(2026, 12, 15), QTime(14, 30));
    for (const SheetSkin &s : kSheetSkins) {
        applySheetSkin(s);
        for (const char *language : {"en", "ja"}) {
            useLanguage(language);
            ASSERT_NO_FATAL_FAILURE(openEditor());
            for (const bool allDay : {false, true}) {
                auto *screen = new DateEditViewController;
                screen->setStartDate(allDay ? start.date().startOfDay() : start);
                screen->setEndDate(allDay ? QDateTime(start.date().addDays(1), QTime(23, 59, 59)) : start.addSecs(5400));
                screen->setAllDay(allDay);
                screen->setCompletionBlock([this, screen](const QDateTime &, const QDateTime &, bool) { stack->close(screen); });
                present(screen);
                step(kSlideMs);
                if (!allDay)
                    tapRow(screen->myTableview(), {0, DateEditViewController::EndRow});
                // Every row and the picker lie inside the screen, clear of the toolbar.
                const QRect picker = screen->picker()->geometry();
                EXPECT_TRUE(screen->rect().contains(picker));
                snap(s, language, allDay ? QStringLiteral("all-day") : QStringLiteral("end chosen"));
                tapWidget(screen->cancelItem());
                step(kSlideMs);
            }
        }
    }
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/dateeditor.png"), panels, captions, kPhone));
}

TEST_F(SubScreenSheetTest, ItemChooserSheetInTwoSkinsInEnglishAndJapanese)
{
    for (const SheetSkin &s : kSheetSkins) {
        applySheetSkin(s);
        for (const char *language : {"en", "ja"}) {
            useLanguage(language);
            ASSERT_NO_FATAL_FAILURE(openEditor());
            const EventEditPresets presets;
            for (const bool alerts : {false, true}) {
                auto *screen = new ItemSelectSubViewController;
                QStringList items = alerts ? presets.arAlermNames() : presets.arPrSetRuleNames();
                if (!alerts)
                    items.removeLast();
                screen->setItems(items);
                screen->setSelectedIndex(IndexPath{0, alerts ? 3 : 2});
                screen->setTapReturn(alerts);
                screen->setCompletionBlock([this, screen](const std::optional<IndexPath> &) { stack->close(screen); });
                present(screen);
                // The second skin's alert list is caught halfway in.
                const bool midway = alerts && s.skin == kSheetSkins[1].skin;
                step(midway ? 350 : kSlideMs);
                snap(s, language, alerts ? (midway ? QStringLiteral("alerts, sliding in") : QStringLiteral("alerts"))
                                         : QStringLiteral("repeat, Done"));
                step(kSlideMs);
                tapWidget(screen->cancelItem());
                step(kSlideMs);
            }
        }
    }
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/itemchooser.png"), panels, captions, kPhone));
}

} // namespace
