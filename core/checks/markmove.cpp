#include "core/checks/markmove.h"

namespace {
const QString kMark = QStringLiteral("*");
}

MarkMove::MarkMove(Keys from, Keys to, Tick tick, bool countsDayStar)
    : m_from(std::move(from)), m_to(std::move(to)), m_tick(tick), m_countsDayStar(countsDayStar)
{
}

bool MarkMove::apply(CheckTables &tables)
{
    m_before.clear();
    if (m_from.event.isEmpty())
        return false;
    tables.edit([this](CheckTables::Editor &t) {
        const bool starred = !t.starValue(m_from.event).isNull();
        const bool ticked = t.hasCheck(m_from.event);
        const auto write = [&](bool star, const QString &key, const QString &value) {
            if (!key.isEmpty())
                m_before.push_back(t.write({star, key, value}));
        };
        // The old start loses both marks first, so that nothing stays behind
        // for a later carry-over, even when old and new keys coincide.
        if (starred && m_countsDayStar) {
            const QString count = t.starValue(m_from.day);
            if (!count.isNull()) {
                write(true, m_from.day, QString());
                write(true, m_to.day, QString::number(qint64(CheckTables::starTimes(count)) + 1));
            }
        }
        if (starred)
            write(true, m_from.event, QString());
        if (ticked)
            write(false, m_from.event, QString());
        if (starred)
            write(true, m_to.event, kMark);
        if (ticked && (starred || m_tick == Tick::Follows))
            write(false, m_to.event, kMark);
    });
    return moved();
}

void MarkMove::undo(CheckTables &tables) const
{
    if (m_before.empty())
        return;
    tables.edit([this](CheckTables::Editor &t) {
        for (auto it = m_before.crbegin(); it != m_before.crend(); ++it)
            t.write(*it);
    });
}
