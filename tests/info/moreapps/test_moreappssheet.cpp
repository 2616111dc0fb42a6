// Pictures of the more-apps list for review: in the light skin as the
// settings screen opens it (screenshots, no button), in the dark skin (the
// list keeps its light look) with descriptions and the action button, in
// English and Japanese, once with prices, and while a first lookup runs and
// after it failed: build/gallery/info_moreapps.png.

#include "tests/info/moreapps/moreappsfixture.h"
#include "tests/support/gallerysheet.h"

#include "toolkit/style/styleinputs.h"

#include "core/foundation/commonlangtools.h"

namespace {

TEST_F(MoreAppsTest, Sheet)
{
    auto show = [&](int descriptionType) -> QWidget * {
        server.set("/lookup", FixtureHttpServer::json(lookupReply(CommonLangTools::isJa())));
        FTMoreAppsViewController *list = open(descriptionType);
        EXPECT_TRUE(settle(list));
        EXPECT_EQ(list->datasource().size(), 3);
        for (int row = 0; row < 3; ++row) {
            if (FTMoreAppsCell *cell = cellAt(list, row)) {
                EXPECT_GE(cell->labelTitle()->height(), cell->labelTitle()->heightForWidth(cell->labelTitle()->width()))
                    << row << ": the title's lines whole";
                if (cell->isButtonShown()) {
                    EXPECT_LE(cell->labelTitle()->geometry().right(), cell->buttonAction()->x() - 10);
                }
                EXPECT_LE(cell->buttonAction()->geometry().right(), cell->width() - 10);
            }
        }
        return list->window();
    };
    Pictures pictures;
    pictureEachLook(pictures, [&] {
        const bool dark = StyleInputs::isDarkMode();
        FTMoreApps::sharedManager().setShowActionButton(dark);
        return show(dark ? 1 : 2);
    });
    setLook(14, false);
    setLanguage(QStringLiteral("ja"));
    FTMoreApps::sharedManager().setShowActionButton(true);
    FTMoreApps::sharedManager().setShowPrice(true);
    pictures.panels.append(picture(show(0)));
    pictures.captions.append(QStringLiteral("skin 14, ja, prices"));
    windows.clear();

    // A first lookup under way, then failed, in both languages.
    for (const char *language : {"en", "ja"}) {
        setLanguage(QString::fromLatin1(language));
        server.set("/lookup", FixtureHttpServer::mode(FixtureHttpServer::Reply::Mode::Stall));
        InfoNetwork::setTimeoutMs(kShortRequestMs);
        FTMoreAppsViewController *list = open(2);
        step(50);
        pictures.panels.append(picture(list->window()));
        pictures.captions.append(QStringLiteral("%1, looking up").arg(QString::fromLatin1(language)));
        EXPECT_TRUE(settle(list));
        pictures.panels.append(picture(list->window()));
        pictures.captions.append(QStringLiteral("%1, lookup failed").arg(QString::fromLatin1(language)));
        windows.clear();
    }
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/info_moreapps.png"), pictures.panels,
                                   pictures.captions, kPhone, 5));
}

} // namespace
