#pragma once

#include "core/checks/checkpersistence.h"
#include "core/checks/checktables.h"
#include "core/checks/markmove.h"
#include "core/store/eventstore.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class EventFinder;

// The ticks and stars of events: the tick and star tables, the keys of an
// event's occurrences in them, and their saving and loading.
class EventMarks
{
public:
    using Outcome = CheckPersistence::Outcome;

    explicit EventMarks(EventFinder &finder);

    EventMarks(const EventMarks &) = delete;
    EventMarks &operator=(const EventMarks &) = delete;

    // The live tables (they guard themselves).
    const std::shared_ptr<CheckTables> &tables() const { return m_tables; }

    void setCheckWithEvent(const CalendarEvent &event, const QDateTime &date);
    void removeCheckWithEvent(const CalendarEvent &event, const QDateTime &date);
    bool getCheckWithEvent(const CalendarEvent &event, const QDateTime &date) const;
    void setCheckDate(const QString &dayText, const QString &identifier);
    void removeCheckDate(const QString &dayText, const QString &identifier);
    bool getCheckSDate(const QString &dayText, const QString &identifier) const;

    void setStarWithEvent(const CalendarEvent &event);
    void removeStarWithEvent(const CalendarEvent &event);
    bool getStarWithEvent(const CalendarEvent &event) const;

    void moveStarWithOldEvent(const CalendarEvent &event, const QDateTime &date);
    // Carries the star and tick of from's occurrence to moved's (the keys of
    // both starts, computed once here) and saves the tables when a mark moved.
    MarkMove moveMarks(const CalendarEvent &from, const CalendarEvent &moved, MarkMove::Tick tick,
                       bool countsDayStar);
    // Puts back what moveMarks moved and saves.
    void undoMarks(const MarkMove &move);
    int getStarTimesWithEventkey(const QString &key) const;
    int getStarTimesWithEvent(const CalendarEvent &event) const;
    // Star key to event, for the stars counted at least times.
    QMap<QString, CalendarEvent> delayStarsAtTimes(int times);
    QStringList eventKeysPastStars() const;
    QStringList eventKeysExpirationStars() const;

    // Drops keys older than nine days; not a change, not saved.
    void cleanCheck();
    // Empties both tables and saves the empty tables.
    [[nodiscard]] Outcome resetCheck();

    // A failed save keeps the tables changed, so the next save tries again; a
    // deferred one repeats by itself.
    [[nodiscard]] Outcome autoSaveCheck();
    [[nodiscard]] Outcome saveCheck();
    // autoSaveCheck that waits for a running save or load instead of
    // repeating later: for the end of the process, when later never comes.
    [[nodiscard]] Outcome autoSaveCheckNow();
    void saveGUDCheck();
    [[nodiscard]] Outcome loadCheck();

private:
    QString tickKey(const CalendarEvent &event, const QDateTime &date) const;
    static QString starKey(const CalendarEvent &event);
    QString dayKey(const CalendarEvent &event, const QDateTime &day) const;

    EventFinder &m_finder;
    std::shared_ptr<CheckTables> m_tables = std::make_shared<CheckTables>();
};
