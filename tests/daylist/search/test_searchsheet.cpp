// Draws the search screen with results as a person sees it, in two skins and
// in English and Japanese, into the build's gallery folder (search.png); a
// result is held in the middle of a swipe, to tick in the first skin and to
// postpone in the second.

#include "tests/daylist/search/searchtestsupport.h"
#include "tests/support/gallerysheet.h"

#include <QPushButton>

namespace {

class SearchSheet : public SearchTest
{
};

} // namespace

TEST_F(SearchSheet, TwoSkinsInEnglishAndJapanese)
{
    // Two-digit months and days: the longest dates.
    time->setClock(at(2026, 12, 10, 10));
    addTimed(QStringLiteral("Dentist"), at(2026, 12, 15, 12, 30));
    addAllDay(QStringLiteral("Dentist: bring the insurance card"), QDate(2026, 12, 23));
    addTimed(QStringLiteral("Call the dentist's office about the bill"), at(2026, 12, 28, 17));
    addTimed(QStringLiteral("歯医者"), at(2026, 12, 16, 15));
    addAllDay(QStringLiteral("歯医者の予約を取り直す"), QDate(2026, 12, 30));
    addTimed(QStringLiteral("歯医者 定期検診（二回目）"), at(2026, 12, 31, 9, 30));

    const qint64 skins[] = {14, 53};
    const struct
    {
        const char *language;
        const char *word;
    } languages[] = {{"en", "Dentist"}, {"ja", "歯医者"}};
    QList<QImage> panels;
    QStringList captions;
    for (qint64 skin : skins) {
        setSkin(skin);
        for (const auto &l : languages) {
            setLanguage(QString::fromLatin1(l.language));
            SearchViewController *screen = openSearch();
            step(1100);
            search(screen, QString::fromUtf8(l.word));
            step(1000);
            PlovikViewController *results = screen->resuliList();
            EXPECT_EQ(results->myTableView()->numberOfRows(0), 2 + (QString::fromLatin1(l.language) == "en" ? 0 : 1));
            // The field and the cancel button fit the bar.
            const QRect bar = screen->searchbar()->rect();
            EXPECT_TRUE(bar.contains(screen->searchbar()->cancelButton()->geometry()));
            EXPECT_GT(screen->searchbar()->field()->width(), 200);

            // A finger holds the second result in the middle of a swipe.
            const IndexPath held{0, 1};
            const qreal share = skin == skins[0] ? 0.35 : -0.4;
            swipe(results, held, share, false);
            auto *row = qobject_cast<DerurActionCell *>(rowAt(results, held));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->swipeBandColor(), share > 0 ? SwipeStates::kCheckColor : SwipeStates::kPostponeColor);
            EXPECT_TRUE(QRectF(row->rect()).contains(row->swipeIconRect())) << "the icon lies within its row";
            panels.append(gallery::picture(screen->window()));
            // Back where it started, the row springs back without acting.
            mouse.moveBy({-int(std::lround(share * rowWidth(results))), 0}, 30);
            mouse.release(200);
            step(600);
            EXPECT_DOUBLE_EQ(row->swipeOffset(), 0);
            EXPECT_TRUE(manager()->dicChecks().isEmpty());
            EXPECT_EQ(host.menu()->parentWidget(), nullptr);
            captions.append(QStringLiteral("skin %1 (%2), %3: \"%4\"")
                                .arg(skin)
                                .arg(StyleManager::getStyleName(skin), QString::fromLatin1(l.language),
                                     QString::fromUtf8(l.word)));
        }
    }

    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/search.png"), panels, captions, kPhone));
}
