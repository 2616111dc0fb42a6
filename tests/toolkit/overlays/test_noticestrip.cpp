// The one-time notice in a room of its own at the top of a page: below a
// toolbar at the page's top, over none of the page's controls, closed by its
// button or its time, and gone with its page.

#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/overlays/noticestrip.h"
#include "toolkit/style/styleinputs.h"
#include "tests/toolkit/overlays/overlayfixture.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class NoticeStripTest : public OverlayTest
{
protected:
    // A page as the screens lay theirs out: a toolbar at the top or the
    // bottom, and a button filling the rest.
    QWidget *page(bool toolbarAtBottom)
    {
        StyleInputs::setIntegerSetting("USERDEF_TOOLBAR_2_BOTM", toolbarAtBottom ? 1 : 0);
        auto *screen = new QWidget(window());
        screen->setGeometry(window()->rect());
        auto *layout = new QVBoxLayout(screen);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        content = new QPushButton(QStringLiteral("content"), screen);
        content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(content, 1);
        toolbar = new SubScreenToolbar(screen);
        toolbar->placeIn(layout);
        screen->show();
        m_time.advance(0);
        return screen;
    }

    static QRect rectIn(const QWidget *widget, const QWidget *ancestor)
    {
        return {widget->mapTo(ancestor, QPoint(0, 0)), widget->size()};
    }

    QPointer<QPushButton> content;
    QPointer<SubScreenToolbar> toolbar;
};

TEST_F(NoticeStripTest, TakesRoomBelowATopToolbarAndCoversNoControl)
{
    for (const bool atBottom : {false, true}) {
        SCOPED_TRACE(atBottom ? "toolbar at the bottom" : "toolbar at the top");
        QWidget *screen = page(atBottom);
        const QRect contentBefore = content->geometry();
        NoticeStrip *notice = NoticeStrip::attachTo(screen, QStringLiteral("Info"),
                                                    QStringLiteral("Operation settings: the quick bar, swipes, taps "
                                                                   "and the postpone menu are now here."));
        ASSERT_NE(notice, nullptr);
        m_time.advance(0);
        EXPECT_EQ(NoticeStrip::of(screen), notice);
        EXPECT_TRUE(notice->isVisible());
        const QRect room = rectIn(notice, screen);
        EXPECT_EQ(room.top(), atBottom ? 0 : SubScreenToolbar::kHeight);
        EXPECT_EQ(room.width(), screen->width());
        EXPECT_GE(room.height(), notice->heightForWidth(screen->width()));
        EXPECT_FALSE(room.intersects(rectIn(toolbar, screen))) << "the toolbar stays in reach";
        EXPECT_FALSE(room.intersects(rectIn(content, screen))) << "the content moves down";
        EXPECT_EQ(content->height(), contentBefore.height() - room.height());
        // The message in whole lines: the label is as tall as its wrapped text.
        EXPECT_GT(notice->heightForWidth(200), notice->heightForWidth(375));

        // The close button, clicked: the room goes back to the content.
        QPointer<NoticeStrip> alive(notice);
        tap(notice->closeButton());
        m_time.advance(0);
        testenv::pumpTurns();
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(content->geometry(), contentBefore);
        delete screen;
    }
}

TEST_F(NoticeStripTest, GoesAfterItsTimeOrWithItsPage)
{
    QWidget *screen = page(true);
    QPointer<NoticeStrip> timed = NoticeStrip::attachTo(screen, QStringLiteral("Info"), QStringLiteral("tip"));
    ASSERT_FALSE(timed.isNull());
    int closed = 0;
    QObject::connect(timed, &NoticeStrip::closed, [&closed] { ++closed; });
    timed->closeAfter(10000);
    m_time.advance(9900);
    EXPECT_TRUE(timed && timed->isVisible());
    m_time.advance(200);
    testenv::pumpTurns();
    EXPECT_TRUE(timed.isNull());
    EXPECT_EQ(closed, 1);

    QPointer<NoticeStrip> withPage = NoticeStrip::attachTo(screen, QStringLiteral("Info"), QStringLiteral("page"));
    delete screen;
    EXPECT_TRUE(withPage.isNull());

    // A page of another layout takes none.
    QLabel plain(QStringLiteral("plain"));
    EXPECT_EQ(NoticeStrip::attachTo(&plain, QStringLiteral("Info"), QStringLiteral("x")), nullptr);
    EXPECT_EQ(NoticeStrip::attachTo(nullptr, QStringLiteral("Info"), QStringLiteral("x")), nullptr);
}

} // namespace
