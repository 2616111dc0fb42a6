/*
 * Carries out tick, star and cancel-mark taps on screen. It plays the sound, swaps the button
 * image, adjusts the count of uncompleted tasks and the table, then refreshes the badge and the
 * mini calendar's dot, and the header 0.5 s later. TickAndStarActions does the store work. It is
 * constructed with showWaitViewPainted, which draws the wait view first. tickDate fixes the day a
 * tick belongs to, so ticking and the cancel mark agree on it.
 */
#include "daylist/rows/tickandstar.h"

#include "core/foundation/delayedblock.h"
#include "daylist/host/listoverlays.h"
#include "daylist/list/daylistcontent.h"
#include "daylist/list/listday.h"
#include "daylist/list/listrecount.h"
#include "daylist/list/listreload.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/stylemanager.h"

QDateTime TickAndStar::tickDate(const CalendarEvent &event) const
{
    // A result list mixes days, so each occurrence is ticked on its own start date. A day list
    // ticks on its own day.
    return m_list.day.isSearchMode() ? event.startDate() : m_list.day.todayDate();
}

void TickAndStar::tapCheck(const CalendarEvent &event, SkinButton *sender)
{
    if (event.isNull())
        return;
    const StyleManager &sm = StyleManager::sharedManager();
    const QDateTime day = tickDate(event);
    // The current state decides the direction. Unticking adds 1 to the uncompleted count and
    // ticking subtracts 1, so the count stays in step with the boxes.
    if (m_actions.isTicked(event, day)) {
        SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_CHECK_OFF);
        (void)m_actions.untick(event, day);
        if (sender)
            sender->setImage(sm.checkBtnOffImage());
        m_list.content.addToUnCompTaskCnt(1);
    } else {
        SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_CHECK);
        const auto ticked = m_actions.tick(event, day);
        // The morning question is asked only when the tick result requests it, and about the event
        // that result returns.
        if (ticked && ticked->morningQuestion)
            m_question.checkBack2Yesterday(ticked->event);
        if (sender)
            sender->setImage(sm.checkBtnOnImage());
        m_list.content.addToUnCompTaskCnt(-1);
    }
    showTickChange(event);
    m_recount.refreshBadge();
    m_recount.refreshMiniCalDotWithEvent(event);
    // The header reload waits 0.5 s. It is tied to the list's view, so it is dropped if that view
    // is gone.
    performBlock(&m_list.screen, [recount = &m_recount] { recount->reloadHeader1(); }, kHeaderReloadSeconds);
}

void TickAndStar::showTickChange(const CalendarEvent &shown)
{
    SectionedList &table = m_list.table;
    // There are three cases. A result list redraws everything. A list that shows completed tasks
    // is reordered. Otherwise the ticked row slides out to the right, and only if the unchecked
    // lists held it.
    if (m_list.day.isSearchMode()) {
        table.reloadData();
    } else if (m_list.content.flgComTaskDisp()) {
        m_list.reload.refreshOrder();
    } else if (const IndexPath path = m_list.content.removeFromUncheckedLists(shown); path.isValid()) {
        table.deleteRow(path, SectionedList::RowAnimation::Right);
    }
}

void TickAndStar::showWaitViewPainted()
{
    m_overlays.showWaitView(nullptr);
    // Drawn now, so the user sees it while the store works on this thread:
    // the screen that holds the list, with what lies over it (a repaint of
    // the window itself does not draw its children at once).
    QWidget *screen = &m_list.screen;
    // The loop climbs to the topmost ancestor that is not itself the window, so that one repaint
    // covers the list and everything laid over it.
    while (screen->parentWidget() && !screen->parentWidget()->isWindow())
        screen = screen->parentWidget();
    screen->repaint();
}

void TickAndStar::tapStar(const CalendarEvent &event, SkinButton *sender)
{
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_STAR);
    if (sender)
        UtilAnime::animationFukuramuBtn(sender, QStringLiteral("TapStar"));
    // The star belongs to the event's own day, given as the day string for that event.
    const auto star = m_actions.toggleStar(event, m_list.day.getStrTodayWithEvent(event));
    // No result means the toggle did not happen, so the button image stays as it was.
    if (!star)
        return;
    if (sender) {
        const StyleManager &sm = StyleManager::sharedManager();
        sender->setImage(star->starred ? sm.starBtnOnImage() : sm.starBtnOffImage());
    }
    // The store's change reloads the list in front; a result list over it
    // searches again itself, or its row would still show the old day.
    if (m_list.day.isSearchMode() && star->event.startDate() != event.startDate())
        m_list.reload.refreshOrder();
}

bool TickAndStar::cancelAction(const CalendarEvent &event)
{
    // An event that cannot take the mark gets no sound and no store change.
    if (!TickAndStarActions::takesCancelMark(event))
        return false;
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_CHECK_OFF);
    (void)m_actions.cancelMark(event, tickDate(event));
    return true;
}
