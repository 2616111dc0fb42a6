#include "settings/calendars/choicecalendarview3.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/postnames.h"
#include "toolkit/controls/restartnotice.h"
#include "toolkit/controls/subscreentoolbar.h"

#include <algorithm>

namespace {

// The colour bar: inside the content, which dims as a whole.
const QRect kBarFrame(5, 6, 10, 33);

} // namespace

ChoiceCalendarView3::ChoiceCalendarView3(QWidget *parent)
    : SingleCalendarList(kBarFrame, CalendarRow::DimPart::Content, parent)
{
}

void ChoiceCalendarView3::addLeadingItems(SubScreenToolbar &toolbar)
{
    m_cancelButton = toolbar.addCancelItem(m_cancelBtnText);
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { tapCancel(); });
}

void ChoiceCalendarView3::viewWillAppear()
{
    QList<EventCalendar> calendars = EventManager::sharedManager()->calendars();
    // Sources descending, then titles ascending.
    std::stable_sort(calendars.begin(), calendars.end(), [](const EventCalendar &a, const EventCalendar &b) {
        if (const int bySource = QString::compare(a.sourceTitle(), b.sourceTitle()); bySource != 0)
            return bySource > 0;
        return QString::compare(a.title(), b.title()) < 0;
    });
    setArCalList(calendars);
}

bool ChoiceCalendarView3::refuses(const EventCalendar &calendar) const
{
    return !m_useNoAvailableCalendar && SingleCalendarList::refuses(calendar);
}

void ChoiceCalendarView3::rowChosen(const EventCalendar &calendar)
{
    // A copy: the block may close the picker.
    if (const CompletionBlock block = m_completionBlock)
        block(calendar.calendarIdentifier());
}

void ChoiceCalendarView3::tapCancel()
{
    if (const CompletionBlock block = m_completionBlock) {
        block(std::nullopt);
        return;
    }
    PostNames::postToast(RestartNotice::text);
    closeScreen();
}

void ChoiceCalendarView3::doCompleteBtn()
{
    tapCancel();
}
