#include "settings/calendars/choicecalendarview2.h"

#include "core/calendar/eventmanager.h"
#include "core/settings/userdefmanager.h"

namespace {

// The colour bar: on the row itself, so that it alone dims.
const QRect kBarFrame(15, 6, 10, 33);

} // namespace

choicecalendarView2::choicecalendarView2(QWidget *parent)
    : SingleCalendarList(kBarFrame, CalendarRow::DimPart::ColorMark, parent)
{
}

void choicecalendarView2::viewDidLoad()
{
    SingleCalendarList::viewDidLoad();
    observeForeground([this] { _init_(); });
}

void choicecalendarView2::viewWillAppear()
{
    _init_();
}

void choicecalendarView2::_init_()
{
    setSelectedCalId(UserDefManager::sharedManager()->stringForKey(m_userdefKey));
    setArCalList(EventManager::sharedManager()->calendars());
}

void choicecalendarView2::rowChosen(const EventCalendar &calendar)
{
    UserDefManager::sharedManager()->setString(calendar.calendarIdentifier(), m_userdefKey);
    closeScreen();
}

void choicecalendarView2::doCompleteBtn()
{
    closeScreen();
}
