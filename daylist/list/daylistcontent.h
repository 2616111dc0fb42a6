#pragma once

#include "core/store/calendarevent.h"
#include "daylist/list/daysections.h"
#include "toolkit/list/indexpath.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

struct LoadedDay;

// What one day list holds of its day and what its table shows of it: the
// loader's lists (kept as this list's own copies: a change here never shows
// in another list of the same day), the counts, and which list feeds each
// section by the section rule and the show-ticked switch. No widgets.
class DayListContent
{
public:
    using Events = QList<CalendarEvent>;

    // The four section lists. Each setter tells whether the count changed,
    // which makes the table reload in full; a list never set counts as -1,
    // so the first list, even an empty one, always does.
    bool setArAlldayEventLists(const Events &events) { return store(m_allDay, events); }
    bool setArAlldayEventLists_NoCheck(const Events &events) { return store(m_allDayNoCheck, events); }
    bool setArNoAlldayEventLists(const Events &events) { return store(m_timed, events); }
    bool setArNoAlldayEventLists_NoCheck(const Events &events) { return store(m_timedNoCheck, events); }
    void setArEventLists(const Events &events) { m_all = events; }
    // Counts from outside never go below 0.
    void setRedEventCount(int count) { m_redEventCount = count < 0 ? 0 : count; }
    void setArRedEventTitles(const QStringList &titles) { m_redTitles = titles; }
    void setArYellowEventTitles(const QStringList &titles) { m_yellowTitles = titles; }

    // The eight values of a load, in the loader's order; true when a
    // section list's count changed.
    bool setLoadedDay(const LoadedDay &day);
    // Search results: every result in the all-day section, ticked or not;
    // the timed section empty.
    void setSearchResults(const Events &results);

    const Events &arEventLists() const { return m_all; }
    const Events &arAlldayEventLists() const { return value(m_allDay); }
    const Events &arAlldayEventLists_NoCheck() const { return value(m_allDayNoCheck); }
    const Events &arNoAlldayEventLists() const { return value(m_timed); }
    const Events &arNoAlldayEventLists_NoCheck() const { return value(m_timedNoCheck); }
    int redEventCount() const { return m_redEventCount; }
    QStringList arRedEventTitles() const { return m_redTitles; }
    QStringList arYellowEventTitles() const { return m_yellowTitles; }

    // Unticked events: recounted from the lists when a load is applied,
    // moved by ticks in between, never below 0.
    int unCompTaskCnt() const { return m_unCompTaskCnt; }
    void recountUnCompTaskCnt();
    void addToUnCompTaskCnt(int delta);

    // --- What the table shows
    DaySections sections() const { return m_sections; }
    void setSections(const DaySections &sections) { m_sections = sections; }
    // flgComTaskDisp: ticked events shown too.
    bool flgComTaskDisp() const { return m_showTicked; }
    void setFlgComTaskDisp(bool show) { m_showTicked = show; }

    // The list a section shows; nullptr for a section of neither kind or a
    // list not set yet.
    const Events *targetSourceArrayInSection(int section) const;
    int numberOfRows(int section) const;
    // The event of a row; null outside the lists.
    CalendarEvent eventWithIndexPath(const IndexPath &path) const;
    CalendarEvent getEventSection(int section, int row) const { return eventWithIndexPath({section, row}); }
    // Position of an occurrence in arEventLists (what row buttons carry); -1 when absent.
    int indexInEventLists(const CalendarEvent &event) const;
    CalendarEvent eventAtIndex(int index) const;

    // Takes an occurrence out of the unticked lists (a tick while ticked
    // events are hidden); returns the row it had then, invalid when it was
    // in neither.
    IndexPath removeFromUncheckedLists(const CalendarEvent &event);
    // Takes an occurrence out of every list (a delete); returns the row it
    // had in what the table shows, invalid when the table did not show it.
    IndexPath removeOccurrence(const CalendarEvent &event);

    // Start of the first unticked timed event later than now; null when none.
    QDateTime nextScheduleAfter(const QDateTime &now) const;

    // One occurrence: the same event identifier and start.
    static bool isSameOccurrence(const CalendarEvent &a, const CalendarEvent &b);

private:
    static bool store(std::optional<Events> &slot, const Events &events);
    static const Events &value(const std::optional<Events> &slot);
    static int indexOf(const Events &events, const CalendarEvent &event);

    std::optional<Events> m_allDay;
    std::optional<Events> m_allDayNoCheck;
    std::optional<Events> m_timed;
    std::optional<Events> m_timedNoCheck;
    Events m_all;
    int m_redEventCount = 0;
    QStringList m_redTitles;
    QStringList m_yellowTitles;
    int m_unCompTaskCnt = 0;
    DaySections m_sections;
    bool m_showTicked = false;
};
