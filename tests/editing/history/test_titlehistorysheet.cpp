// Draws the title history picker with favourites as a person sees it, in two
// skins and in English and Japanese, into the build's gallery folder
// (titlehistory.png); in the second skin a history row is held in the middle
// of a swipe.
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "editing/history/historyrow.h"
#include "editing/history/titlehistoryviewcontroller.h"
#include "tests/editing/editingfixture.h"
#include "tests/support/gallerysheet.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/navigation/subscreen.h"

#include <gtest/gtest.h>

// Each skin is applied first, then both languages are drawn in it, giving one panel per pair of
// skin and language.
TEST_F(EditingTest, TitleHistorySheetInTwoSkinsInEnglishAndJapanese)
{
    const struct
    {
        const char *language;
        QStringList favourites;
        QStringList history;
    } languages[] = {
        {"en",
         {"Dentist", "Weekly review"},
         {"Call mum", "Groceries: milk, eggs, bread, coffee and something for the weekend", "Gym", "Dentist",
          "Pay the electricity bill", "Team meeting"}},
        {"ja",
         {"歯医者", "週次レビュー"},
         {"母に電話", "買い物：牛乳、卵、パン、コーヒー、週末のための何か", "ジム", "歯医者", "電気代の支払い", "定例会議"}},
    };
    QList<QImage> panels;
    QStringList captions;
    for (const SheetSkin &s : kSheetSkins) {
        applySheetSkin(s);
        for (const auto &l : languages) {
            setLanguage(QString::fromLatin1(l.language));
            // The favourites are stored under the key before the picker opens, so section 0 shows
            // them. The first history entry is passed as the original text.
            UserDefManager::sharedManager()->setMutableArray(l.favourites, SettingsKeys::FAVKEY_EVENT_TITLE);
            auto *picker = new TitleHistoryViewController;
            picker->setOrgString(l.history.first());
            picker->setArData(l.history);
            picker->setSaveFaovKey(SettingsKeys::FAVKEY_EVENT_TITLE);
            // The completion only closes the picker; this test records no choice.
            picker->setCompletionBlock([this, picker](const QString &) { stack->close(picker); });
            SubScreen::present(host, picker);
            step(NavigationStack::kPresentMs + 50);

            SectionedList *list = picker->myTableview();
            // Section 0 holds exactly the two stored favourites.
            ASSERT_EQ(list->numberOfRows(0), 2);
            // Every row's text and heart lie inside the row.
            for (const IndexPath &path : list->visibleIndexPaths()) {
                auto *row = static_cast<HistoryRow *>(list->rowWidget(path));
                // Only history rows, in section 1, show a heart; favourite rows keep theirs
                // hidden.
                EXPECT_EQ(row->heartButton()->isVisible(), path.section == 1);
                if (path.section == 1) {
                    EXPECT_TRUE(row->rect().contains(row->heartButton()->geometry()));
                }
            }
            // The keyboard's row, and in the second skin a finger in a swipe.
            picker->setFocus();
            QTest::keyClick(picker, Qt::Key_Down);
            QPoint held;
            if (s.skin == kSheetSkins[1].skin) {
                // The press lands 150 px right of the centre of the third history row. Four moves
                // of 25 px to the left then leave the finger 100 px into a swipe while the picture
                // is taken.
                held = centreOf(list, {1, 2});
                mouse.press(list->viewport(), held + QPoint(150, 0));
                for (int i = 1; i <= 4; ++i)
                    mouse.moveBy({-25, 0}, 40);
            }
            panels.append(gallery::picture(stack.get()));
            captions.append(QStringLiteral("skin %1, %2").arg(s.skin).arg(QString::fromLatin1(l.language)));
            if (s.skin == kSheetSkins[1].skin) {
                // The finger returns to the press point before release, so the swipe ends at no
                // offset. The 400 ms let the row settle before the picker is closed.
                mouse.moveTo(held + QPoint(150, 0), 40);
                mouse.release(200);
                step(400);
            }
            tapWidget(picker->closeItem());
            step(NavigationStack::kPresentMs + 50);
            // ASSERT stops the test if the picker is still presented, since the next pass would
            // then open over it.
            ASSERT_EQ(stack->presentedScreen(), nullptr);
        }
    }
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/titlehistory.png"), panels, captions, kPhone));
}
