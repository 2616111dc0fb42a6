// Pictures of the more-apps list for review: in the light skin as the
// settings screen opens it (screenshots, no button), in the dark skin (the
// list keeps its light look) with descriptions and the action button, in
// English and Japanese, and once with prices: build/gallery/info_moreapps.png.

#include "tests/info/moreapps/moreappsfixture.h"
#include "tests/support/gallerysheet.h"

#include "toolkit/style/styleinputs.h"

namespace {

TEST_F(MoreAppsTest, Sheet)
{
    auto show = [&](int descriptionType) -> QWidget * {
        FTMoreAppsViewController *list = open(descriptionType);
        EXPECT_TRUE(settle(list));
        EXPECT_EQ(list->datasource().size(), 3);
        for (int row = 0; row < 3; ++row) {
            if (FTMoreAppsCell *cell = cellAt(list, row)) {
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
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/info_moreapps.png"), pictures.panels,
                                   pictures.captions, kPhone, 5));
}

} // namespace
