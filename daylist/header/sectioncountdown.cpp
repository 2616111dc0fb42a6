#include "daylist/header/sectioncountdown.h"

#include "core/foundation/clock.h"
#include "daylist/header/nextcountdown.h"
#include "toolkit/controls/textlabel.h"

#include <QTimer>

SectionCountdown::SectionCountdown(QObject &context, std::function<void()> changed)
    : m_context(context), m_changed(std::move(changed))
{
}

void SectionCountdown::adoptLabel(TextLabel *label, const QDateTime &next)
{
    m_label = label;
    if (!next.isValid())
        return;
    if (const auto countdown = NextCountdown::to(next, Clock::now())) {
        m_hours = countdown->hours;
        m_minutes = countdown->minutes;
        label->setText(countdown->text());
    }
}

void SectionCountdown::draw(const QDateTime &next)
{
    const auto countdown = NextCountdown::to(next, Clock::now());
    // An event that started over 30 s ago leaves the header as it was until
    // the next search moves on.
    if (!countdown)
        return;
    m_hours = countdown->hours;
    m_minutes = countdown->minutes;
    // After the current call: a redraw asked for during a reload lands after it.
    QTimer::singleShot(0, &m_context, [this, text = countdown->text()] {
        if (m_label) {
            m_label->setText(text);
            m_changed();
        }
    });
}

void SectionCountdown::clear()
{
    // What the timer counts for no next event, so it asks for no redraws.
    m_hours = 0;
    m_minutes = 0;
    if (m_label && !m_label->text().isEmpty()) {
        m_label->setText(QString());
        m_changed();
    }
}
