// Draws a day list with its quick bar's menus open and with the pull-down
// menu pulled, as a person sees them, in two skins (a light and a dark
// ground) and in English and Japanese, into the build's gallery folder
// (quickbar.png).

#include "tests/daylist/addingfixture.h"
#include "tests/support/gallerysheet.h"

#include "toolkit/list/pullcontrol.h"
#include "toolkit/list/sectionedlist.h"

namespace {

class QuickBarSheet : public AddingTest
{
protected:
    QImage picture(PlovikViewController *list) const { return gallery::picture(list->window()); }

    // Every text of an open menu fits its button.
    static void checkTitlesFit(const QList<QuickMenuButton *> &buttons)
    {
        for (const QuickMenuButton *button : buttons) {
            ASSERT_NE(button, nullptr);
            const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text());
            EXPECT_LE(needed, button->width() - 4) << button->text().toStdString();
        }
    }
};

} // namespace

TEST_F(QuickBarSheet, MenusAndThePullDownInTwoSkinsInEnglishAndJapanese)
{
    const struct
    {
        qint64 skin;
        qint64 darkTabBar;
    } looks[] = {{14, 0}, {53, 1}};
    // Tuesday 15 December 2026: a two-digit month and day in the header.
    time.setClock(at(2026, 12, 15, 10));
    QList<QImage> panels;
    QStringList captions;
    for (const auto &look : looks) {
        setSkin(look.skin);
        setInt("USERDEF_SETTINGS_TABBARCOLOR_TYPE", look.darkTabBar);
        for (const char *language : {"en", "ja"}) {
            const bool ja = QString::fromLatin1(language) == "ja";
            setLanguage(QString::fromLatin1(language));
            setRegion(ja ? QLocale(QLocale::Japanese, QLocale::Japan) : QLocale(QLocale::English, QLocale::UnitedStates));
            for (const auto &key : disk->series().keys())
                disk->eraseSeries(key);
            addAllDay(ja ? QStringLiteral("燃えるゴミの日") : QStringLiteral("Garbage day"), QDate(2026, 12, 15));
            addTimed(ja ? QStringLiteral("歯医者") : QStringLiteral("Dentist"), at(2026, 12, 15, 12, 30));
            addTimed(ja ? QStringLiteral("ジョギング") : QStringLiteral("Run"), at(2026, 12, 15, 18));
            const QString caption = QStringLiteral("skin %1 (%2), %3").arg(look.skin).arg(StyleManager::getStyleName(look.skin), QString::fromLatin1(language));

            setInt("USERDEF_SETTINGS_PULLTO_SETTING", 1);
            PlovikViewController *list = showRecordedGestureList();
            loadDay(list);

            // The evening band with the minutes of 18:00 above it.
            tapSide(list, 5);
            time.advance(600);
            checkTitlesFit(quickBar(list)->menus().sideMeni1Tbns());
            holdWidget(menuButton(list, 2), 300);
            time.advance(600);
            checkTitlesFit(quickBar(list)->menus().sideMeni2Tbns());
            panels.append(picture(list));
            captions.append(caption + QStringLiteral(": evening and :15"));
            quickBar(list)->hideSideOpenMenu();
            time.advance(600);

            // The all-day choice.
            tapSide(list, 1);
            time.advance(600);
            checkTitlesFit(quickBar(list)->menus().sideMeni1Tbns());
            panels.append(picture(list));
            captions.append(caption + QStringLiteral(": all-day"));
            quickBar(list)->hideSideOpenMenu();
            time.advance(600);

            // Pulled down, not yet let go.
            QWidget *viewport = list->myTableView()->viewport();
            mouse.press(viewport, {150, 40});
            for (int y = 60; y <= 240; y += 20)
                mouse.moveTo({150, y});
            time.advance(100);
            ASSERT_NE(list->refreshControl(), nullptr);
            EXPECT_GT(list->myTableView()->pullOffset(), PullControl::kTriggerDistance);
            EXPECT_EQ(list->refreshControl()->title(), ja ? QStringLiteral("引っぱって予定を追加") : QStringLiteral("Pull to add an event"));
            panels.append(picture(list));
            captions.append(caption + QStringLiteral(": pulled down"));
            mouse.release();
            time.advance(1500);
            host.tabs.removeAll(list);
        }
    }
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/quickbar.png"), panels, captions, kPhone, 3));
}
