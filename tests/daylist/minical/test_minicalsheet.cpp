// Draws the mini calendar as a person sees it, in two skins and in English
// and Japanese, into the build's gallery folder (minical.png) for review:
// six weeks from Sunday with today, the day of the list in front, holidays,
// the 1st of a month and marks of both kinds.

#include "tests/daylist/minical/minicaltestsupport.h"

#include "tests/support/gallerysheet.h"
#include "toolkit/controls/dummyviewcontroller.h"
#include "toolkit/style/stylemanager.h"


namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 667;

// Monday 30 April 2018: Golden Week holidays, May 1st in the second row.
class MiniCalSheet : public MiniCalTest
{
protected:
    MiniCalSheet() : MiniCalTest(QDateTime(QDate(2018, 4, 30), QTime(9, 0))) {}
};

} // namespace

TEST_F(MiniCalSheet, TwoSkinsInEnglishAndJapanese)
{
    const qint64 skins[] = {14, 53};
    const char *const languages[] = {"en", "ja"};
    QList<QImage> panels;
    QStringList captions;

    setStoredWeeks(5); // six weeks
    host.current = 2;
    auto *behind = new DummyViewController(window.get());
    behind->setGeometry(0, 0, kWidth, kHeight);
    behind->lower();
    for (int offset : {-1, 0, 1, 2, 4, 8, 9, 15, 22, 30})
        grid->setDotsWithOffset(offset, 3, offset % 3 == 0 ? 0 : 1);
    for (qint64 skin : skins) {
        StyleInputs::setIntegerSetting(QStringLiteral("USERDEF_SETTINGS_STYLE_SELECT"), skin);
        for (const char *language : languages) {
            setLanguage(QString::fromLatin1(language));
            grid->hide();
            open();
            time.advanceSeconds(1.0);
            // Every shown day fits its title in its cell.
            for (int week = 0; week < 6; ++week) {
                for (int column = 0; column < 7; ++column) {
                    QLabel *title = grid->bnt(week, column)->titleLabel();
                    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width() - 4)
                        << title->text().toStdString();
                }
            }
            EXPECT_GE(grid->calBaseView()->geometry().left(), 0);
            EXPECT_LE(grid->calBaseView()->geometry().right(), kWidth);
            panels.append(gallery::picture(window.get()));
            captions.append(QStringLiteral("skin %1 (%2), %3").arg(skin).arg(StyleManager::getStyleName(skin), language));
        }
    }

    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/minical.png"), panels, captions,
                                   QSize(kWidth, kHeight)));
}
