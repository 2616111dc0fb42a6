#pragma once

#include "settings/calendars/calendarlistscreen.h"

#include "core/store/eventcalendar.h"
#include "toolkit/util/util.h"

#include <QList>
#include <QMap>
#include <QStringList>

class CalendarRow;
class SettingsAppDelegate;

// The calendar choice list: every calendar of the store, in one section per
// source (sources in case-insensitive order, calendars in the store's), a
// check mark on each chosen one and a colour button that opens its colour
// screen. A tap ticks or unticks a calendar and stores the choice at once,
// as two parallel arrays of identifiers and titles in the user defaults (by
// default the lists' keys; the widget's variant has its own). With nothing
// (left) chosen, every calendar becomes chosen at the next reading. The
// calendars are read again on each return to the foreground. Main thread
// only.
class choicecalendarView : public CalendarListScreen
{
    Q_OBJECT
public:
    explicit choicecalendarView(SettingsAppDelegate &host, QWidget *parent = nullptr);

    // The variant; set before the screen is shown.
    void setSaveKeyCalName(const QString &key) { m_saveKeyCalName = key; }
    void setSaveKeyCalTitle(const QString &key) { m_saveKeyCalTitle = key; }
    QString saveKeyCalName() const { return m_saveKeyCalName; }
    QString saveKeyCalTitle() const { return m_saveKeyCalTitle; }

    // Groups the calendars by source, reads the stored choice and stores it
    // again; shows the rows anew.
    void _init_();
    void saveChoiceCal();
    // The colour button of a row: pushes the colour screen of its calendar.
    void openCalColor(QWidget *button);
    void doCompleteBtn() override;

    const QList<EventCalendar> &arChoicedCal() const { return m_arChoicedCal; }
    const QStringList &arSourceNames() const { return m_arSourceNames; }
    EventCalendar calendarForIndexPath(const IndexPath &indexPath) const;
    // The row of a calendar when it is in view, else nullptr.
    CalendarRow *rowForCalendar(const QString &calendarIdentifier) const;

    int numberOfSections() const override { return int(m_arSourceNames.size()); }
    int numberOfRows(int section) const override;
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;

protected:
    QString headerText(int section) const override;
    QString footerText(int section) const override;
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

private:
    void rowTapped(const IndexPath &path);
    bool isChosen(const EventCalendar &calendar) const;

    SettingsAppDelegate &m_host;
    QList<EventCalendar> m_arChoicedCal;
    Util m_util;
    QMap<QString, QList<EventCalendar>> m_dicSources;
    QStringList m_arSourceNames;
    QString m_saveKeyCalName;
    QString m_saveKeyCalTitle;
};
