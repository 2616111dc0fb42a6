#pragma once

#include "settings/calendars/calendarlistscreen.h"
#include "settings/calendars/calendarrow.h"

#include "core/store/eventcalendar.h"

#include <QList>

// What the two single-calendar pickers share: one section of calendars
// under the section message, each row in its colour, the current choice
// with a check mark, and the calendars that take no events dimmed. A tap on
// a row that is not dimmed goes to rowChosen(). Main thread only.
class SingleCalendarList : public CalendarListScreen
{
    Q_OBJECT
public:
    void setSelectedCalId(const QString &calendarIdentifier) { m_selectedCalId = calendarIdentifier; }
    QString selectedCalId() const { return m_selectedCalId; }
    void setSectionMessage(const QString &message) { m_sectionMessage = message; }
    QString sectionMessage() const { return m_sectionMessage; }

    // The rows, in display order.
    const QList<EventCalendar> &arCalList() const { return m_arCalList; }
    // The row of a calendar when it is in view, else nullptr.
    CalendarRow *rowForCalendar(const QString &calendarIdentifier) const;

    int numberOfSections() const override { return 1; }
    int numberOfRows(int section) const override;
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;

protected:
    // The colour bar's frame, and what dims with a refused calendar.
    SingleCalendarList(const QRect &barFrame, CalendarRow::DimPart dimPart, QWidget *parent = nullptr);

    // Replaces the rows and shows them.
    void setArCalList(const QList<EventCalendar> &calendars);
    // Whether a calendar's row is dimmed and ignores taps.
    virtual bool refuses(const EventCalendar &calendar) const;
    virtual void rowChosen(const EventCalendar &calendar) = 0;

    QString headerText(int section) const override { return section == 0 ? m_sectionMessage : QString(); }

private:
    void rowTapped(const IndexPath &path);

    QRect m_barFrame;
    CalendarRow::DimPart m_dimPart;
    QList<EventCalendar> m_arCalList;
    QString m_selectedCalId;
    QString m_sectionMessage;
};
