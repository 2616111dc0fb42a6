// Pictures of the recommended-apps list for review, in a light and a dark
// look, in English and Japanese, with its icons and with "No Data":
// build/gallery/info_recommended.png.

#include "tests/info/recommended/osusumefixture.h"
#include "tests/support/gallerysheet.h"

namespace {

TEST_F(OsusumeScreenTest, Sheet)
{
    server.set(kListPath, FixtureHttpServer::json(document()));
    Pictures pictures;
    pictureEachLook(pictures, [&]() -> QWidget * {
        OsusumeAppTableViewController *screen = open();
        EXPECT_TRUE(settle(screen));
        EXPECT_EQ(shownNames(screen).size(), 3);
        for (ListRow *row : screen->tableView()->visibleRows()) {
            auto *cell = static_cast<OsusumeAppCell *>(row);
            EXPECT_FALSE(cell->iconView()->image().isNull());
            // The texts stay within the row.
            EXPECT_LE(cell->descLabel()->geometry().bottom(), OsusumeAppCell::kHeight);
            EXPECT_LE(cell->descLabel()->geometry().right(), cell->width());
        }
        return screen;
    });
    // No list at all.
    settings()->userDefault()->remove(kListKey);
    server.set(kListPath, FixtureHttpServer::mode(FixtureHttpServer::Reply::Mode::CloseAtOnce));
    setLook(14, false);
    OsusumeAppTableViewController *empty = open();
    ASSERT_TRUE(settle(empty));
    pictures.panels.append(picture(empty));
    pictures.captions.append(QStringLiteral("skin 14, ja, no list"));
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/info_recommended.png"), pictures.panels,
                                   pictures.captions, kPhone));
}

} // namespace
