#include "settings/calendars/singlecalendarlist.h"

#include "core/calendar/eventmanager.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/style/calendarcolor.h"

SingleCalendarList::SingleCalendarList(const QRect &barFrame, CalendarRow::DimPart dimPart, QWidget *parent)
    : CalendarListScreen(parent), m_barFrame(barFrame), m_dimPart(dimPart)
{
    connect(myTableView(), &SectionedList::rowTapped, this, &SingleCalendarList::rowTapped);
}

void SingleCalendarList::setArCalList(const QList<EventCalendar> &calendars)
{
    m_arCalList = calendars;
    if (isViewLoaded())
        myTableView()->reloadData();
}

int SingleCalendarList::numberOfRows(int section) const
{
    return section == 0 ? int(m_arCalList.size()) : 0;
}

bool SingleCalendarList::refuses(const EventCalendar &calendar) const
{
    return !EventManager::isAvailableCalendar(calendar);
}

ListRow *SingleCalendarList::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    auto *row = static_cast<CalendarRow *>(list.dequeueReusableRow(CalendarRow::reuseId()));
    if (!row)
        row = new CalendarRow(CalendarRow::MarkKind::Bar, m_barFrame, m_dimPart);
    const EventCalendar calendar = m_arCalList.value(indexPath.row);
    row->setCalendar(calendar.title(), CalendarColor::displayColor(calendar));
    row->setDimmed(refuses(calendar));
    const EventCalendar selected = EventManager::sharedManager()->calendarAtCalendarIdentifier(m_selectedCalId);
    row->setChecked(!selected.isNull() && selected.calendarIdentifier() == calendar.calendarIdentifier());
    row->setHighlighted(list.selectedIndexPath() == indexPath);
    return row;
}

CalendarRow *SingleCalendarList::rowForCalendar(const QString &calendarIdentifier) const
{
    for (int i = 0; i < m_arCalList.size(); ++i) {
        if (m_arCalList[i].calendarIdentifier() == calendarIdentifier)
            return static_cast<CalendarRow *>(myTableView()->rowWidget({0, i}));
    }
    return nullptr;
}

void SingleCalendarList::rowTapped(const IndexPath &path)
{
    if (path.section != 0 || path.row >= m_arCalList.size())
        return;
    const EventCalendar calendar = m_arCalList[path.row];
    if (refuses(calendar)) {
        myTableView()->deselect();
        return;
    }
    // The touched row stays highlighted; the opener decides what follows.
    for (ListRow *row : myTableView()->visibleRows())
        static_cast<CalendarRow *>(row)->setHighlighted(row->indexPath() == path);
    rowChosen(calendar);
}
