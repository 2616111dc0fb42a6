#include "daylist/rows/tickandstar.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/delayedblock.h"
#include "core/foundation/localizer.h"
#include "core/moves/check2action.h"
#include "core/moves/starforwardcheck.h"
#include "daylist/host/listappdelegate.h"
#include "daylist/list/daylistkeys.h"
#include "daylist/list/plovikviewcontroller.h"
#include "daylist/widgets/skinbutton.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

namespace {

constexpr int kCancelMarkCount = 6;

} // namespace

QDateTime TickAndStar::tickDate(const CalendarEvent &event) const
{
    return m_list.isSearchMode() ? event.startDate() : m_list.todayDate();
}

void TickAndStar::tapCheck(const CalendarEvent &event, SkinButton *sender)
{
    if (event.isNull())
        return;
    const StyleManager &sm = StyleManager::sharedManager();
    const QDateTime day = tickDate(event);
    if (EventManager::sharedManager()->getCheckWithEvent(event, day)) {
        SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_CHECK_OFF);
        EventManager::sharedManager()->removeCheckWithEvent(event, day);
        if (sender)
            sender->setImage(sm.checkBtnOffImage());
        m_list.content().addToUnCompTaskCnt(1);
    } else {
        SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_CHECK);
        // Its reminders go before the rewrite can move the start they are keyed by.
        EventManager::sharedManager()->cancelNotificationEvent(event);
        CalendarEvent ticked = event;
        check2action(ticked);
        // A start moved by the rewrite takes the tick to its own day.
        const QDateTime tickDay = ticked.startDate() == event.startDate() ? day : ticked.startDate();
        // Asked again: a failed rewrite may have replaced the wrapper.
        EventManager::sharedManager()->setCheckWithEvent(ticked, tickDay);
        m_question.checkBack2Yesterday(ticked);
        if (sender)
            sender->setImage(sm.checkBtnOnImage());
        m_list.content().addToUnCompTaskCnt(-1);
    }
    // A failed save keeps the tables changed: the next save writes them.
    (void)EventManager::sharedManager()->autoSaveCheck();
    showTickChange(event);
    m_list.refreshBadge();
    m_list.refreshMiniCalDotWithEvent(event);
    performBlock(&m_list, [list = &m_list] { list->reloadHeader1(); }, kHeaderReloadSeconds);
}

void TickAndStar::showTickChange(const CalendarEvent &shown)
{
    SectionedList *table = m_list.myTableView();
    if (m_list.isSearchMode()) {
        table->reloadData();
    } else if (m_list.flgComTaskDisp()) {
        m_list.refreshOrder();
    } else if (const IndexPath path = m_list.content().removeFromUncheckedLists(shown); path.isValid()) {
        table->deleteRow(path, SectionedList::RowAnimation::Right);
    }
}

void TickAndStar::check2action(CalendarEvent &event)
{
    if (!Check2Action::needCheck2ActionWithEvent(event))
        return;
    showWaitViewPainted();
    // A refused save or commit leaves the event as it was; the wrapper told the user.
    (void)Check2Action::doCheck2ActionWithEvent(event, QDateTime());
}

void TickAndStar::showWaitViewPainted()
{
    m_list.appdel().showWaitView(nullptr);
    // Drawn now, so the user sees it while the store works on this thread:
    // the screen that holds the list, with what lies over it (a repaint of
    // the window itself does not draw its children at once).
    QWidget *screen = &m_list;
    while (screen->parentWidget() && !screen->parentWidget()->isWindow())
        screen = screen->parentWidget();
    screen->repaint();
}

void TickAndStar::tapStar(const CalendarEvent &event, SkinButton *sender)
{
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_STAR);
    if (sender)
        UtilAnime::animationFukuramuBtn(sender, QStringLiteral("TapStar"));
    if (event.isNull())
        return;
    const StyleManager &sm = StyleManager::sharedManager();
    const auto manager = EventManager::sharedManager();
    if (manager->getStarWithEvent(event)) {
        manager->removeStarWithEvent(event);
        if (sender)
            sender->setImage(sm.starBtnOffImage());
    } else {
        manager->setStarWithEvent(event);
        if (sender)
            sender->setImage(sm.starBtnOnImage());
    }
    (void)manager->autoSaveCheck();
    CalendarEvent starred = event;
    StarForwardCheck::checkStarAndForwardEvent(starred, m_list.getStrTodayWithEvent(event));
    // The store's change reloads the list in front; a result list over it
    // searches again itself, or its row would still show the old day.
    if (m_list.isSearchMode() && starred.startDate() != event.startDate())
        m_list.refreshOrder();
}

bool TickAndStar::cancelAction(const CalendarEvent &event)
{
    if (event.isNull() || !EventManager::isAvailableCalendar(event.calendar())
        || !EventManager::sharedManager()->canStarEvent(event))
        return false;
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_CHECK_OFF);
    showWaitViewPainted();
    // Withdrawn and saved like an ordinary tick.
    EventManager::sharedManager()->cancelNotificationEvent(event);
    const qint64 choice = StyleInputs::integerSetting(DayListKeys::USERDEF_CxA_TITLE);
    const QString mark = choice >= 0 && choice < kCancelMarkCount
                             ? L(QStringLiteral("SETTINGS_CxA_TITLE%1").arg(choice + 1))
                             : QString();
    CalendarEvent marked = event;
    marked.setTitle(QStringLiteral("%1 %2").arg(mark, event.title()));
    // The wrapper reports a refused save or commit; the tick stands either way.
    if (EventManager::sharedManager()->eventSave(marked, EventSpan::ThisEvent))
        (void)EventManager::sharedManager()->commitEvent();
    EventManager::sharedManager()->setCheckWithEvent(marked, tickDate(event));
    (void)EventManager::sharedManager()->autoSaveCheck();
    return true;
}
