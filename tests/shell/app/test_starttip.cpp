// The start-up tip with the real application parts: a room of its own under
// today's rows, where the date and the rows stay whole and take their clicks,
// gone after a toast's stay.

#include "core/foundation/localizer.h"
#include "core/foundation/randomsource.h"
#include "daylist/header/daytopbar.h"
#include "daylist/list/plovikviewcontroller.h"
#include "shell/screens/minicaloverlay.h"
#include "shell/screens/dayscreens.h"
#include "tests/shell/app/delegatefixture.h"
#include "tests/support/mousedriver.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/overlays/noticestrip.h"
#include "toolkit/overlays/toastpresenter.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

class StartUpTip : public DelegateTest
{
};

// Seeds the random source so that the start's draw brings a tip.
void seedForATip()
{
    for (quint32 seed = 1; seed < 1000; ++seed) {
        RandomSource::seed(seed);
        if (RandomSource::bounded(0, 9) < 4) {
            RandomSource::seed(seed);
            return;
        }
    }
    FAIL() << "no seed brings a tip";
}

QRect rectIn(const QWidget *widget, const QWidget *ancestor)
{
    return {widget->mapTo(ancestor, QPoint(0, 0)), widget->size()};
}

TEST_F(StartUpTip, AStartUpTipTakesARoomUnderTheRowsWhereTheDateStillTakesAClick)
{
    seedForATip();
    launch();
    settle();
    PlovikViewController *today = delegate->screens().listAt(0);
    ASSERT_NE(today, nullptr);
    QPointer<NoticeStrip> tip = today->notice();
    ASSERT_FALSE(tip.isNull()) << "the tip shows on today's list";
    EXPECT_EQ(tip->message(), L("SETTINGS_STAR_HIDE_MESSAGE"));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_TRUE(delegate->overlays().toasts().bubbles().isEmpty()) << "no bubble over the list";
    // Its room lies under the rows, which keep their place under the date;
    // it covers neither.
    const QRect room = rectIn(tip, today);
    const QRect date = rectIn(today->topBar(), today);
    const QRect rows = rectIn(today->myTableView(), today);
    EXPECT_FALSE(room.intersects(date));
    EXPECT_FALSE(room.intersects(rows));
    EXPECT_EQ(rows.top(), date.bottom() + 1);
    EXPECT_EQ(room.top(), rows.bottom() + 1);
    EXPECT_EQ(room.bottom(), today->height() - 1);
    EXPECT_EQ(room.right(), today->width() - today->quickBarSpace() - 1) << "the quick bar's column stays free";
    EXPECT_GE(room.height(), tip->heightForWidth(room.width()));

    // The date, clicked while the tip shows, opens the mini calendar.
    MouseDriver mouse;
    QWidget *dateButton = today->topBar()->btnTopMinicalOpen();
    mouse.press(dateButton, dateButton->rect().center(), 1000);
    mouse.release();
    time->advanceSeconds(1.0);
    EXPECT_TRUE(delegate->miniCalendar().isDispMinical());
    delegate->screens().closeMinical();

    // After a toast's stay it goes, and the rows have their room back.
    time->advanceSeconds(ToastPresenter::kStayMilliseconds / 1000.0);
    settle();
    EXPECT_TRUE(tip.isNull());
    EXPECT_EQ(rectIn(today->myTableView(), today), rows.adjusted(0, 0, 0, room.height()));
}

} // namespace
