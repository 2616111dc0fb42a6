#include "daylist/list/daylisttablesource.h"

#include "core/foundation/clock.h"
#include "daylist/cells/rootviewcell.h"
#include "daylist/cells/rowcontent.h"
#include "daylist/header/sectioncountdown.h"
#include "daylist/header/sectionheaderview.h"
#include "daylist/host/daylistview.h"
#include "daylist/list/daylistcontent.h"
#include "daylist/list/listday.h"
#include "daylist/list/listrowhandler.h"
#include "daylist/list/rowactionhandler.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/controls/textlabel.h"
#include "toolkit/list/sectionedlist.h"

#include <QPointer>

DayListTableSource::DayListTableSource(QObject &screen, const DayListContent &content, SectionedList &table,
                                       const DayListView &view, const ListDay &day, const ListRowHandler &rows,
                                       SectionCountdown &countdown)
    : m_screen(screen), m_content(content), m_table(table), m_view(view), m_day(day), m_rows(rows),
      m_countdown(countdown)
{
}

RowActionHandler *DayListTableSource::rows() const
{
    return m_rows.rowActionHandler();
}

int DayListTableSource::numberOfSections() const
{
    return DaySections::kSectionCount;
}

int DayListTableSource::numberOfRows(int section) const
{
    return m_content.numberOfRows(section);
}

int DayListTableSource::headerHeight(int section) const
{
    const DaySections sections = m_content.sections();
    if (section == sections.ROW_ALLDAY)
        return section == 0 ? 0 : kSectionHeaderHeight;
    if (section == sections.ROW_NO_ALLDAY)
        return kSectionHeaderHeight;
    return kOtherHeaderHeight;
}

QWidget *DayListTableSource::headerAt(SectionedList &, int section)
{
    auto *header = new SectionHeaderView;
    const DaySections sections = m_content.sections();
    if (section != sections.ROW_NO_ALLDAY || section == sections.ROW_ALLDAY)
        return header;
    m_countdown.adoptLabel(header->label(), m_view.flgDayOffset() == 0 ? m_view.nextScheduleDate() : QDateTime());
    return header;
}

RootViewCell *DayListTableSource::makeRow()
{
    RootViewCell *row = rows() ? rows()->makeRow() : nullptr;
    if (!row)
        row = new RootViewCell;
    RowContent::dressNewRow(*row);
    QPointer<RootViewCell> guard(row);
    QObject::connect(row->btn1(), &QAbstractButton::clicked, &m_screen, [this, guard] {
        if (guard && rows())
            rows()->tapCheck(*guard, *guard->btn1());
    });
    QObject::connect(row->btn2(), &QAbstractButton::clicked, &m_screen, [this, guard] {
        if (guard && rows())
            rows()->tapAction(*guard, *guard->btn2());
    });
    QObject::connect(row->btnStar(), &QAbstractButton::clicked, &m_screen, [this, guard] {
        if (guard && rows() && guard->btnStar()->tag() >= 0)
            rows()->tapStar(*guard, *guard->btnStar());
    });
    return row;
}

ListRow *DayListTableSource::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    auto *row = qobject_cast<RootViewCell *>(list.dequeueReusableRow(RootViewCell::kReuseIdentifier));
    if (!row)
        row = makeRow();
    if (rows())
        rows()->prepareRow(*row, indexPath);
    RowContent::applySettings(*row);
    RowContent::applySkinIfChanged(*row);
    updateCell(*row, indexPath);
    return row;
}

void DayListTableSource::refillRow(ListRow &row, const IndexPath &indexPath)
{
    // Its buttons carry the event's place in arEventLists, which a deletion shifts.
    if (auto *cell = qobject_cast<RootViewCell *>(&row))
        updateCell(*cell, indexPath);
}

void DayListTableSource::updateCell(RootViewCell &row, std::optional<IndexPath> path)
{
    const IndexPath at = path ? *path : m_table.indexPathForRow(&row);
    const CalendarEvent event = m_content.eventWithIndexPath(at);
    RowContext context;
    // A result list has no day of its own: an event is ticked on its own day.
    context.todayDate = m_day.isSearchMode() ? event.startDate() : m_day.todayDate();
    context.dayOffset = m_view.flgDayOffset();
    context.searchMode = m_day.isSearchMode();
    context.eventIndex = m_content.indexInEventLists(event);
    context.now = Clock::now();
    RowContent::fill(row, event, context);
}
