#pragma once

#include <QDateTime>
#include <QPointer>

#include <functional>

class QObject;
class TextLabel;

// The countdown to the next event on the timed section's header of today's
// list: the label of the header now shown, and the hours and minutes it last
// showed (what the minute timer compares before asking for a redraw).
class SectionCountdown
{
public:
    // changed: the label's text was drawn or cleared. The deferred redraws
    // run on context and end with it.
    SectionCountdown(QObject &context, std::function<void()> changed);

    // A new header of the timed section; it shows the countdown to next at
    // once (an invalid next: nothing).
    void adoptLabel(TextLabel *label, const QDateTime &next);
    // The countdown to next, after the current call.
    void draw(const QDateTime &next);
    void clear();

    TextLabel *label() const { return m_label; }
    int hours() const { return m_hours; }
    int minutes() const { return m_minutes; }
    void setHours(int hours) { m_hours = hours; }
    void setMinutes(int minutes) { m_minutes = minutes; }

private:
    QObject &m_context;
    std::function<void()> m_changed;
    QPointer<TextLabel> m_label;
    int m_hours = 0;
    int m_minutes = 0;
};
