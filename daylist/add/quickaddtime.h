#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtGlobal>

// What an add asks for as the start of the new event on the list's day:
// - minutes(m): the list's day at m minutes after midnight (not capped at
//   1440: 1470 is 00:30 of the next day), a timed event;
// - allDay(): an all-day event on the list's day;
// - defaultStart(sender): the default start (the next full hour on today's
//   list, 9:00 on any other); the sender, when given, pops;
// - urlCommand(title, notes): the default start of an add that a URL command
//   asked for, with the texts the command's parameters give (empty: none);
//   only this add takes texts from a command, and the command's calendar.
class QuickAddTime
{
public:
    enum class Kind { Minutes, AllDay, DefaultStart, UrlCommand };

    static QuickAddTime minutes(qint64 minutesAfterMidnight) { return {Kind::Minutes, minutesAfterMidnight, nullptr}; }
    static QuickAddTime allDay() { return {Kind::AllDay, 0, nullptr}; }
    static QuickAddTime defaultStart(QWidget *sender = nullptr) { return {Kind::DefaultStart, 0, sender}; }
    static QuickAddTime urlCommand(const QString &title, const QString &notes)
    {
        QuickAddTime time(Kind::UrlCommand, 0, nullptr);
        time.m_title = title;
        time.m_notes = notes;
        return time;
    }

    Kind kind() const { return m_kind; }
    qint64 minutes() const { return m_minutes; }
    QWidget *sender() const { return m_sender; }
    QString title() const { return m_title; }
    QString notes() const { return m_notes; }
    // The quick bar's starts may open the editor straight at its title entry.
    bool allowsQuickEntry() const { return m_kind == Kind::Minutes || m_kind == Kind::AllDay; }

    bool operator==(const QuickAddTime &other) const
    {
        return m_kind == other.m_kind && m_minutes == other.m_minutes && m_sender == other.m_sender &&
               m_title == other.m_title && m_notes == other.m_notes;
    }

private:
    QuickAddTime(Kind kind, qint64 minutes, QWidget *sender) : m_kind(kind), m_minutes(minutes), m_sender(sender) {}

    Kind m_kind;
    qint64 m_minutes;
    QPointer<QWidget> m_sender;
    QString m_title;
    QString m_notes;
};
