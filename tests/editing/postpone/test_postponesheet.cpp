// Draws the postpone menu as a person sees it over today's list: the first
// page with three and with four buttons a row, the weekday page and the date
// page, in two skins (a paper one and a flat dark one) and in English and
// Japanese, into the build's gallery folder (postpone.png).

#include "tests/editing/postpone/postponefixture.h"
#include "tests/support/gallerysheet.h"

#include <gtest/gtest.h>

namespace {

class PostponeSheet : public PostponeMenuTest
{
protected:
    QImage picture(PlovikViewController *list) const { return gallery::picture(list->window()); }

    // Every title shown fits its button, and one broken into lines leaves
    // no character alone on a line.
    static void checkTitlesFit(const QList<SkinButton *> &buttons)
    {
        for (const SkinButton *b : buttons) {
            if (!b->isVisible())
                continue;
            EXPECT_TRUE(b->titleFits()) << b->text().toStdString();
            const QStringList lines = b->visibleTitleLines();
            for (const QString &line : lines) {
                EXPECT_TRUE(lines.size() == 1 || line.trimmed().size() > 1)
                    << b->text().toStdString() << " breaks as " << lines.join(QStringLiteral(" / ")).toStdString();
            }
        }
    }
};

TEST_F(PostponeSheet, PagesInTwoSkinsInEnglishAndJapanese)
{
    // Tuesday 15 December 2026: the longest dates, two-digit month and day.
    setNow(at(2026, 12, 15, 10));
    QList<QImage> panels;
    QStringList captions;
    for (const qint64 skin : {14, 53}) {
        for (const char *language : {"en", "ja"}) {
            const bool ja = QString::fromLatin1(language) == QStringLiteral("ja");
            setSkin(skin);
            setLanguage(QString::fromLatin1(language));
            setRegion(ja ? QLocale(QLocale::Japanese, QLocale::Japan) : QLocale(QLocale::English, QLocale::UnitedStates));
            for (const auto &key : disk->series().keys())
                disk->eraseSeries(key);
            windows.clear();
            host.tabs.clear();
            addTimed(ja ? QStringLiteral("歯医者の予約（駅前クリニック）") : QStringLiteral("Dentist appointment at the clinic by the station"),
                     at(2026, 12, 15, 12, 30));
            const QString caption =
                QStringLiteral("skin %1 (%2), %3").arg(skin).arg(StyleManager::getStyleName(skin), QString::fromLatin1(language));

            setSetting(SettingsKeys::USERDEF_ZURASI_ROWS, 3);
            reCreateEventMoveView();
            PlovikViewController *list = openDay(0);
            ASSERT_NO_FATAL_FAILURE(openOn(list));
            click(page().btnCopyCheck());
            step(200);
            checkTitlesFit(page().moveButtons());
            panels.append(picture(list));
            captions.append(caption + QStringLiteral(": three a row, copy on"));
            menu->tapCancel();
            ASSERT_TRUE(stepUntilClosed());

            setSetting(SettingsKeys::USERDEF_ZURASI_ROWS, 4);
            setSetting(SettingsKeys::USERDEF_ZURASI_HIDUKE4, 19);
            setSetting(SettingsKeys::USERDEF_ZURASI_TIME4, 3);
            setSetting(SettingsKeys::USERDEF_VRL_LINK_ON, 1);
            reCreateEventMoveView();
            ASSERT_NO_FATAL_FAILURE(openOn(list));
            checkTitlesFit(page().moveButtons());
            panels.append(picture(list));
            captions.append(caption + QStringLiteral(": four a row, link"));

            click(page().btnMiniFow());
            step(600);
            checkTitlesFit(menu->secView()->buttons());
            panels.append(picture(list));
            captions.append(caption + QStringLiteral(": weekday page"));

            click(menu->secView()->btnCngDate());
            step(900);
            panels.append(picture(list));
            captions.append(caption + QStringLiteral(": date page"));
            setSetting(SettingsKeys::USERDEF_VRL_LINK_ON, 0);
            setSetting(SettingsKeys::USERDEF_ZURASI_HIDUKE4, 0);
            setSetting(SettingsKeys::USERDEF_ZURASI_TIME4, 0);
        }
    }
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/postpone.png"), panels, captions, kPhone, 4));
}

} // namespace
