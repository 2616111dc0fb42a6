// Draws the event editor as a person sees it, for a new, an existing and a
// detached event, in two skins and in English and Japanese, into the build's
// gallery folder (eventeditor.png).
#include "daylist/host/daylistkeys.h"
#include "tests/editing/editor/editorfixture.h"
#include "tests/support/gallerysheet.h"
#include "tests/support/newevent.h"

#include <gtest/gtest.h>

TEST_F(EventEditorTest, EventEditorSheetInTwoSkinsInEnglishAndJapanese)
{
    const QDateTime start(QDate(2026, 12, 15), QTime(14, 30));
    const struct
    {
        const char *language;
        QString title;
        QString location;
        QString notes;
    } languages[] = {
        {"en", "Dentist: check-up and cleaning, bring the insurance card", "Main Street 5, second floor",
         "Ask about the bill from last time.\nhttps://example.org/dentist"},
        {"ja", "歯医者：定期検診とクリーニング、保険証を忘れずに", "駅前通り5番地 2階", "前回の請求について聞く。\nhttps://example.org/dentist"},
    };
    settings()->setInteger(1, DayListKeys::USERDEF_VRL_LINK_ON);
    QList<QImage> panels;
    QStringList captions;
    int day = 10;
    for (const SheetSkin &s : kSheetSkins) {
        applySheetSkin(s);
        for (const auto &l : languages) {
            useLanguage(l.language);
            for (const char *kind : {"new", "existing", "detached"}) {
                CalendarEvent event;
                const QDateTime at = start.addDays(day - 10);
                if (QByteArray(kind) == "new") {
                    event = unsaved(l.title, at, 45);
                    event.setAlarms({EventAlarm::alarmWithRelativeOffset(-900)});
                } else {
                    CalendarEvent own = newEvent(*setup, work, l.title, at, at.addSecs(45 * 60));
                    own.setLocation(l.location);
                    own.setNotes(l.notes);
                    own.setAlarms({EventAlarm::alarmWithRelativeOffset(0), EventAlarm::alarmWithRelativeOffset(-3600)});
                    if (QByteArray(kind) == "detached")
                        own.setRecurrenceRules({RecurrenceRule(RecurrenceRule::Weekly, 1)});
                    ASSERT_TRUE(setup->saveEvent(own, EventSpan::ThisEvent, true));
                    if (QByteArray(kind) == "detached") {
                        const auto next = setup->eventsMatchingPredicate(setup->predicateForEventsWithStartDate(
                            at.addDays(7), at.addDays(7).addSecs(60), std::nullopt));
                        ASSERT_EQ(next.size(), 1);
                        CalendarEvent occurrence = next.first();
                        occurrence.setLocation(QStringLiteral("—"));
                        ASSERT_TRUE(setup->saveEvent(occurrence, EventSpan::ThisEvent, true));
                        event = findEvent(l.title, at.addDays(7));
                        ASSERT_TRUE(event.isDetached());
                    } else {
                        event = findEvent(l.title, at);
                    }
                }
                ++day;
                EventEditViewController *editor =
                    QByteArray(kind) == "new" ? openNew(event, true) : openExisting(event);
                // The existing one scrolled to its end, where the delete button
                // stands; the detached one at its top, without a repeat row.
                if (QByteArray(kind) == "existing")
                    editor->myTableview()->setContentOffset(editor->myTableview()->maximumContentOffset());
                panels.append(gallery::picture(stack.get()));
                captions.append(QStringLiteral("skin %1, %2, %3").arg(s.skin).arg(QString::fromLatin1(l.language),
                                                                                 QString::fromLatin1(kind)));
                editor->tapClose();
                step(kPushedMs + kPresentedMs);
            }
        }
    }
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/eventeditor.png"), panels, captions, kPhone, 6));
}
