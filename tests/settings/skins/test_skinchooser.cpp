// The skin chooser opened from the basic settings with the mouse: the fresh
// install's mark, the groups and their rows, a click on a skin, the flat
// skins' background colour, skins it does not offer, the designer's links.

#include "settings/choosers/settingselectbaseviewcontroller.h"
#include "settings/skins/settingstyleviewcont.h"

#include "core/foundation/localizer.h"
#include "core/settings/infoendpoints.h"
#include "core/settings/settingskeys.h"
#include "tests/settings/numbered/numberedfixture.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using Accessory = SettingsCell::AccessoryType;
using Screen = SettingStyleViewCont;

class SkinChooser : public NumberedTest
{
protected:
    Screen *open() { return openAs<Screen>(24); }

    // Every place whose row carries the check mark.
    QList<IndexPath> marked(Screen *screen)
    {
        QList<IndexPath> places;
        for (int section = 0; section < screen->numberOfSections(); ++section)
            for (int row = 0; row < screen->numberOfRows(section); ++row)
                if (accessoryIn(screen, section, row) == Accessory::Checkmark)
                    places.append({section, row});
        return places;
    }
};

TEST_F(SkinChooser, AFreshInstallMarksFlatLightGreen)
{
    Screen *screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT), 57);
    const QList<IndexPath> places = marked(screen);
    ASSERT_EQ(places.size(), 1);
    EXPECT_EQ(places.first().section, 0);
    EXPECT_EQ(places.first().row, 1);
    EXPECT_EQ(cellIn(screen, 0, 1)->textLabel()->text(), StyleManager::getStyleName(57));
}

TEST_F(SkinChooser, EightGroupsTheirSkinsAndPictures)
{
    for (const char *language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        restart();
        setLanguage(QString::fromLatin1(language));
        Screen *screen = open();
        ASSERT_NE(screen, nullptr);
        const QList<QList<qint64>> groups{{0, 57},        {50, 51, 52, 53, 58, 54, 55, 56}, {6, 9, 10, 11, 8, 7},
                                          {20, 21},       {41, 40, 42},                     {15, 16, 17, 18, 19},
                                          {31, 32, 30},   {4, 1, 13, 14}};
        ASSERT_EQ(screen->tableView()->numberOfSections(), 8);
        for (int section = 0; section < 8; ++section) {
            EXPECT_EQ(screen->stylesOf(section), groups.at(section));
            EXPECT_EQ(screen->tableView()->numberOfRows(section), groups.at(section).size() + (section == 1 ? 1 : 0));
            for (int row = 0; row < groups.at(section).size(); ++row) {
                const qint64 skin = groups.at(section).at(row);
                SettingsCell *c = cellIn(screen, section, row);
                ASSERT_NE(c, nullptr);
                if (Screen::isPreviewSection(section)) {
                    auto *picture = qobject_cast<QLabel *>(c->findChild<QLabel *>(QStringLiteral("preview")));
                    auto *name = c->findChild<QLabel *>(QStringLiteral("skinName"));
                    ASSERT_NE(picture, nullptr);
                    ASSERT_NE(name, nullptr);
                    EXPECT_EQ(name->text(), StyleManager::getStyleName(skin));
                    EXPECT_EQ(name->x(), 126);
                    const QImage image = ImageStore::sharedInstance().imageNamed(Screen::previewImage(skin, false));
                    EXPECT_FALSE(image.isNull()) << "drawn: " << Screen::previewImage(skin, false).toStdString();
                    EXPECT_FALSE(picture->pixmap().isNull());
                } else {
                    EXPECT_EQ(c->textLabel()->text(), StyleManager::getStyleName(skin));
                }
            }
        }
        EXPECT_EQ(cellIn(screen, 1, 8)->textLabel()->text(), L("BackgroundColor"));
        EXPECT_EQ(screen->previewImage(31, false), QStringLiteral("Minimal_1段目.png"));
        EXPECT_EQ(screen->previewImage(31, true), QStringLiteral("minimal_1_ipad.png"));
        EXPECT_EQ(screen->previewImage(50, true), QStringLiteral("Flat_blue.png"));
        EXPECT_FALSE(ImageStore::sharedInstance().imageNamed(QStringLiteral("Minimal購入画面3.png")).isNull());
    }
}

TEST_F(SkinChooser, AClickOnASkinStoresItRestylesReloadsAndCloses)
{
    Screen *screen = open();
    ASSERT_NE(screen, nullptr);
    const QPointer<Screen> watched(screen);
    host.calls.clear();
    tapIn(screen, 2, 3);
    settle();
    EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT), 11);
    EXPECT_EQ(StyleManager::sharedManager().styleType(), 11);
    EXPECT_EQ(host.calls.filter(QRegularExpression(QStringLiteral("^all"))),
              (QStringList{QStringLiteral("allResetStyle"), QStringLiteral("allEventReload")}));
    EXPECT_EQ(stack->topScreen(), group.data());
    EXPECT_TRUE(watched.isNull());
}

// What a row shows: its name (the picture's name, or the text) and picture.
struct Shown
{
    QString name;
    QImage picture;
};

Shown shownBy(const SettingsCell *cell)
{
    Shown shown;
    QStringList names;
    for (const QLabel *label : cell->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(cell))
            continue;
        if (!label->text().isEmpty())
            names << label->text();
        if (!label->pixmap().isNull()) {
            EXPECT_TRUE(shown.picture.isNull()) << "two pictures in one row";
            shown.picture = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        }
    }
    shown.name = names.join(QStringLiteral(" + "));
    return shown;
}

TEST_F(SkinChooser, AfterScrollingEveryRowShowsTheSkinItsClickStores)
{
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "scrolled to the end and back" : "scrolled to the end");
        // The page as a reader leaves it: scrolled to the last skin, maybe back to the top.
        const auto scrolled = [this, back] {
            Screen *screen = open();
            SectionedList *list = screen->tableView();
            const int last = Screen::SectionCount - 1;
            list->scrollToRow({last, screen->numberOfRows(last) - 1}, SectionedList::ScrollPosition::Bottom, false);
            time.advance(50);
            if (back) {
                list->scrollToRow({0, 0}, SectionedList::ScrollPosition::Top, false);
                time.advance(50);
            }
            return screen;
        };
        Screen *screen = scrolled();
        ASSERT_NE(screen, nullptr);
        const IndexPath backgroundColour{Screen::Flat, screen->backgroundColorRow()};
        QList<std::pair<IndexPath, Shown>> rows;
        for (ListRow *row : screen->tableView()->visibleRows()) {
            if (screen->tableView()->viewport()->rect().contains(row->geometry()))
                rows.append({row->indexPath(), shownBy(qobject_cast<SettingsCell *>(row))});
        }
        ASSERT_GE(rows.size(), 8);
        for (const auto &[place, shown] : rows) {
            SCOPED_TRACE(QStringLiteral("row %1-%2").arg(place.section).arg(place.row).toStdString());
            if (place == backgroundColour) {
                EXPECT_EQ(shown.name, L("BackgroundColor"));
                EXPECT_TRUE(shown.picture.isNull());
                continue;
            }
            // What a click there stores.
            restart();
            Screen *again = scrolled();
            ASSERT_NE(again, nullptr);
            tapIn(again, place.section, place.row);
            settle();
            const qint64 stored = store()->integerForKey(SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT);
            EXPECT_EQ(shown.name, StyleManager::getStyleName(stored));
            const QString image = Screen::previewImage(stored, false);
            if (Screen::isPreviewSection(place.section)) {
                EXPECT_EQ(shown.picture,
                          ImageStore::sharedInstance().imageNamed(image).convertToFormat(QImage::Format_ARGB32))
                    << "the picture of " << image.toStdString();
            } else {
                EXPECT_TRUE(shown.picture.isNull()) << "a picture in a plain row";
            }
        }
        restart();
    }
}

TEST_F(SkinChooser, GrayBackgroundIsStoredAndTheSkinKept)
{
    for (const char *language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        restart();
        setLanguage(QString::fromLatin1(language));
        store()->setInteger(1, SettingsKeys::USERDEF_FLATSKIN_BACKCOLOR);
        Screen *screen = open();
        ASSERT_NE(screen, nullptr);
        tapIn(screen, 1, screen->backgroundColorRow());
        auto *chooser = qobject_cast<SettingSelectBaseViewController *>(top());
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->arDataSource(), (QStringList{L("BLACK"), L("WHITE"), L("GRAY")}));
        EXPECT_EQ(chooser->headMessage(),
                  QString::fromLatin1(language) == QLatin1String("ja") ? QStringLiteral("フラットスキンの背景色を選択")
                                                                       : QString());
        EXPECT_EQ(chooser->selectedValue(), 1);
        tapIn(chooser, 0, 2);
        EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_FLATSKIN_BACKCOLOR), 2);
        EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT), 57);
    }
}

TEST_F(SkinChooser, SkinsNotOfferedMarkNothing)
{
    for (const qint64 skin : {3, 12, 43}) {
        SCOPED_TRACE(skin);
        restart();
        store()->setInteger(skin, SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT);
        Screen *screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(marked(screen).isEmpty());
    }
}

TEST_F(SkinChooser, TheDesignerSheetOpensTheEncodedStoreSearch)
{
    qputenv("PLOVIK_STORE_SEARCH_URL", "https://store.example/search");
    qputenv("PLOVIK_DESIGNER_NAME", "Qodo & Co");
    Screen *screen = open();
    ASSERT_NE(screen, nullptr);
    screen->tableView()->scrollToRow({3, 0}, SectionedList::ScrollPosition::Middle, false);
    settle();
    auto *button = screen->findChild<QPushButton *>(QStringLiteral("designerHeaderButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    mouse.tap(button, button->rect().center());
    settle();
    ASSERT_EQ(alerts->count(), 1);
    EXPECT_EQ(alerts->titles(), (QStringList{L("goiTunes"), L("goWeb"), L("cancel")}));
    EXPECT_EQ(alerts->last().title, InfoEndpoints::text(InfoEndpoints::Text::DesignFirmName));
    ASSERT_TRUE(alerts->choose(L("goiTunes")));
    ASSERT_EQ(urls->opened.size(), 1);
    const QUrl url = urls->opened.last();
    EXPECT_EQ(url.host(), QStringLiteral("store.example"));
    EXPECT_EQ(url.path(), QStringLiteral("/search"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("term"), QUrl::FullyDecoded), QStringLiteral("Qodo & Co"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("media")), QStringLiteral("software"));
    EXPECT_TRUE(url.toString(QUrl::FullyEncoded).contains(QStringLiteral("term=Qodo%20%26%20Co")))
        << url.toString(QUrl::FullyEncoded).toStdString();

    // No web site set: a toast instead, nothing opened.
    qunsetenv("PLOVIK_DESIGNER_SITE_URL");
    mouse.tap(button, button->rect().center());
    settle();
    ASSERT_TRUE(alerts->choose(L("goWeb")));
    EXPECT_EQ(urls->opened.size(), 1);
    mouse.tap(button, button->rect().center());
    settle();

    // The sheet hangs from the page's middle.
    EXPECT_EQ(alerts->last().sourceView.data(), screen);
    EXPECT_EQ(alerts->last().sourceRect, QRect(screen->width() / 2, screen->height() / 2, 1, 1));
    alerts->choose(L("cancel"));

    // Another sender than the header's button: nothing.
    QPushButton other;
    other.setProperty("tag", 5);
    screen->showActionSheet(&other);
    EXPECT_EQ(alerts->count(), 0);
    qunsetenv("PLOVIK_STORE_SEARCH_URL");
    qunsetenv("PLOVIK_DESIGNER_NAME");
}

TEST_F(SkinChooser, OnATabletRowsAreTallerWithTheTabletPictures)
{
    StyleInputs::setPadOverride(true);
    Screen *screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tableView()->rowRect({2, 0}).height(), 88);
    SettingsCell *grid = cellIn(screen, 2, 0);
    ASSERT_NE(grid, nullptr);
    auto *picture = grid->findChild<QLabel *>(QStringLiteral("preview"));
    ASSERT_NE(picture, nullptr);
    const QImage tablet = ImageStore::sharedInstance().imageNamed(QStringLiteral("grid_orange_ipad.png"));
    EXPECT_EQ(picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              tablet.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(grid->findChild<QLabel *>(QStringLiteral("skinName"))->x(), 256);
    StyleInputs::setPadOverride(std::nullopt);
}

TEST_F(SkinChooser, TheReturnToTheForegroundDrawsTheRowsAgain)
{
    Screen *screen = open();
    ASSERT_NE(screen, nullptr);
    // A skin chosen elsewhere meanwhile.
    store()->setInteger(0, SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT);
    EXPECT_EQ(cellIn(screen, 0, 1)->accessoryType(), Accessory::Checkmark);
    returnToForeground();
    EXPECT_EQ(cellIn(screen, 0, 0)->accessoryType(), Accessory::Checkmark);
    EXPECT_EQ(cellIn(screen, 0, 1)->accessoryType(), Accessory::None);
}

} // namespace
