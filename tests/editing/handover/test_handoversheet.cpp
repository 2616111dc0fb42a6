// Draws the hand-over's dialogs as a person sees them over today's list: the
// share dialog, the compose dialog of a post and the sheet for a missing
// Vintrel, in two skins (a paper one and a flat dark one) and in English and
// Japanese, into the build's gallery folder (handover.png).

#include "tests/editing/handover/handoverfixture.h"
#include "tests/support/gallerysheet.h"
#include "toolkit/sheets/sheetview.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Adds two layout checks to HandOverTest. Both report through EXPECT, so a button or card that
// does not fit marks the test failed while the remaining dialogs are still opened and drawn into
// the gallery.
class HandOverSheet : public HandOverTest
{
protected:
    static QImage picture(QWidget *window) { return gallery::picture(window); }

    // Every button shows its whole title.
    static void checkButtonsFit(const QList<QPushButton *> &buttons)
    {
        for (const QPushButton *b : buttons) {
            // A title fits when its rendered advance, in the button's own font, is no wider than
            // the button. The height check keeps a button from being shorter than one line of that
            // font, and the streamed text names the failing button.
            EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << b->text().toStdString();
            EXPECT_GE(b->height(), b->fontMetrics().height());
        }
    }

    // The card lies inside the window.
    static void checkOnScreen(const HandOverDialog *dialog)
    {
        // rect() starts at 0,0, so cardRect() is taken to be in the dialog's own coordinates; a
        // card pushed partly outside the window fails here.
        EXPECT_TRUE(dialog->rect().contains(dialog->cardRect())) << "the card is in the window";
    }
};

TEST_F(HandOverSheet, DialogsAndTheMissingVintrelSheetInTwoSkinsInEnglishAndJapanese)
{
    // The sheet as the widget presenter draws it.
    AlertPresenter::install(nullptr);
    // With canOpenAnswer false, the link button cannot open the other application, and that is why
    // tapping it further down must bring up the sheet whose title is checked there.
    urls->canOpenAnswer = false;
    // All four settings are set once, before the loop, so every pass through the skins and
    // languages sees the same hand-over options.
    setSetting(SettingsKeys::USERDEF_VRL_LINK_ON, 1);
    setSetting(SettingsKeys::USERDEF_SWIPERIGHT_MAIL, 1);
    setSetting(SettingsKeys::USERDEF_SWIPEUP_TWEET, 1);
    setSetting(SettingsKeys::USERDEF_SWIPEUP_TWEET_NOTE, 1);
    // Tuesday 15 December 2026: the longest dates, two-digit month and day.
    setNow(at(2026, 12, 15, 10));
    QList<QImage> panels;
    QStringList captions;
    // Two skins times two languages give four passes. Each pass adds three panels with their
    // captions (share, missing sheet, post), so the saved sheet holds twelve panels in the order
    // they were taken.
    for (const qint64 skin : {14, 53}) {
        for (const char *language : {"en", "ja"}) {
            // Only "ja" picks the Japanese title, notes and region; any other language falls back
            // to US English.
            const bool ja = QString::fromLatin1(language) == QStringLiteral("ja");
            setSkin(skin);
            setLanguage(QString::fromLatin1(language));
            setRegion(ja ? QLocale(QLocale::Japanese, QLocale::Japan) : QLocale(QLocale::English, QLocale::UnitedStates));
            // The day is cleared on each pass so the list holds only the one event added next.
            clearDay();
            // The long title with an ampersand and the notes with a line feed and markup give the
            // dialogs text that has to wrap. The scroll-bar checks below rely on that.
            const CalendarEvent event =
                addTimed(ja ? QStringLiteral("歯医者の予約（駅前クリニック）& 定期健診")
                            : QStringLiteral("Dentist appointment at the clinic by the station & check-up"),
                         at(2026, 12, 15, 12, 30));
            change(event, [ja](CalendarEvent &e) {
                e.setNotes(ja ? QStringLiteral("保険証と診察券を持っていく。\n<b>遅れないこと</b>")
                              : QStringLiteral("Bring the insurance card and the appointment card.\n<b>Be on time</b>"));
            });
            const QString caption = QStringLiteral("skin %1 (%2), %3")
                                        .arg(skin)
                                        .arg(StyleManager::getStyleName(skin), QString::fromLatin1(language));
            // The view is rebuilt after the skin, language and event are set, and the list at
            // index 0 is taken from it for this pass.
            reCreateEventMoveView();
            PlovikViewController *list = dayList(0);
            ASSERT_NO_FATAL_FAILURE(openOn(list));
            QWidget *window = list->window();

            // A rightward flick of 120 on the list opens the share dialog. The 400 ms of steps
            // come before it is looked up and measured.
            flick(120, 0);
            step(400);
            ShareSheet *share = handOver().shareSheet();
            ASSERT_NE(share, nullptr);
            checkButtonsFit(share->buttons());
            checkOnScreen(share);
            // The notes count as wrapped when the body's horizontal scroll bar stays hidden.
            EXPECT_FALSE(share->bodyView()->horizontalScrollBar()->isVisible()) << "the notes wrap";
            panels.append(picture(window));
            captions.append(caption + QStringLiteral(": share"));
            // Each dialog is closed before the next gesture, so handOver() and findChild see only
            // the one being checked. The titles are looked up through L() so they match in both
            // languages.
            clickButton(share, L(QStringLiteral("HANDOVER_CLOSE")));
            step(400);

            click(page().btnVrlLink());
            // Waiting the sheet's own open time plus 50 ms means the picture is taken after the
            // open time has passed.
            step(SheetView::kOpenMs + 50);
            SheetView *sheet = window->findChild<SheetView *>();
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->request().title, L(QStringLiteral("Vintrel is not installed.")));
            panels.append(picture(window));
            captions.append(caption + QStringLiteral(": Vintrel missing"));
            // The sheet is left through its Cancel button, so the list is back in front before the
            // upward flick.
            click(sheet->button(QStringLiteral("Cancel")));
            step(400);

            // The upward flick gets 1500 ms of steps before the compose dialog is looked up, a
            // longer wait than the share dialog gets.
            flick(0, -120);
            step(1500);
            TweetComposeSheet *compose = handOver().composeSheet();
            ASSERT_NE(compose, nullptr);
            checkButtonsFit(compose->buttons());
            checkOnScreen(compose);
            EXPECT_FALSE(compose->editor()->horizontalScrollBar()->isVisible()) << "the post wraps";
            panels.append(picture(window));
            captions.append(caption + QStringLiteral(": post"));
            clickButton(compose, L(QStringLiteral("CANCEL")));
            // ASSERT stops the test if the compose dialog never reports closed; otherwise the next
            // pass would open the list under it.
            ASSERT_TRUE(stepUntilClosed());
        }
    }
    // Saved once, after all passes, from the panels and captions collected in matching order.
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/handover.png"), panels, captions, kPhone, 3));
}

} // namespace
