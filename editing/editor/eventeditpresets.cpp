#include "editing/editor/eventeditpresets.h"

#include "core/foundation/localizer.h"

namespace {

RecurrenceRule weekdays()
{
    RecurrenceRule rule(RecurrenceRule::Weekly, 1);
    for (int day = 2; day <= 6; ++day)
        rule.daysOfTheWeek.append({day, 0});
    return rule;
}

// A count in a text: the key's "_one" form, where the language has one, for 1.
QString countText(const QString &key, int count)
{
    const QString singular = key + QStringLiteral("_one");
    const QString one = L(singular);
    return (count == 1 && one != singular ? one : L(key)).arg(count);
}

} // namespace

EventEditPresets::EventEditPresets()
{
    m_rules = {RecurrenceRule(),
               RecurrenceRule(RecurrenceRule::Daily, 1),
               RecurrenceRule(RecurrenceRule::Weekly, 1),
               RecurrenceRule(RecurrenceRule::Weekly, 2),
               RecurrenceRule(RecurrenceRule::Monthly, 1),
               RecurrenceRule(RecurrenceRule::Yearly, 1),
               weekdays()};
    for (const char *key : {"repeat_none", "repeat_Day", "repeat_Week", "repeat_2Weeks", "repeat_Month",
                            "repeat_Year", "repeat_week_day", "repeat_Custom"})
        m_ruleNames.append(L(QString::fromLatin1(key)));

    m_alarms.append(EventAlarm());
    m_alarmNames.append(L(QStringLiteral("alert_none")));
    m_alarms.append(EventAlarm::alarmWithRelativeOffset(0));
    m_alarmNames.append(L(QStringLiteral("alert_at")));
    const struct
    {
        int seconds;
        const char *key;
        int shown;
    } offsets[] = {{300, "alert_Min", 5},    {900, "alert_Min", 15},  {1800, "alert_Min", 30},
                   {3600, "alert_Hor", 1},   {7200, "alert_Hor", 2},  {86400, "alert_Day", 1},
                   {172800, "alert_Day", 2}};
    for (const auto &o : offsets) {
        m_alarms.append(EventAlarm::alarmWithRelativeOffset(-o.seconds));
        m_alarmNames.append(countText(QString::fromLatin1(o.key), o.shown));
    }
}

int EventEditPresets::indexFromRule(const std::optional<RecurrenceRule> &rule) const
{
    if (!rule)
        return kNone;
    for (int i = 1; i < m_rules.size(); ++i) {
        const RecurrenceRule &preset = m_rules[i];
        if (preset.interval == rule->interval && preset.frequency == rule->frequency
            && preset.daysOfTheWeek == rule->daysOfTheWeek)
            return i;
    }
    return kNoPreset;
}

std::optional<RecurrenceRule> EventEditPresets::ruleFromIndex(int index) const
{
    if (index <= 0 || index >= m_rules.size())
        return std::nullopt;
    return m_rules[index];
}

QString EventEditPresets::ruleTextFromRule(const std::optional<RecurrenceRule> &rule) const
{
    const int index = indexFromRule(rule);
    if (index == kNone)
        return m_ruleNames.first();
    if (index == kNoPreset)
        return m_ruleNames.last();
    return m_ruleNames.value(index);
}

int EventEditPresets::indexFromAlarm(const std::optional<EventAlarm> &alarm) const
{
    if (!alarm)
        return kNone;
    for (int i = 1; i < m_alarms.size(); ++i) {
        if (!alarm->isAbsolute() && m_alarms[i].relativeOffset() == alarm->relativeOffset())
            return i;
    }
    return kNoPreset;
}

std::optional<EventAlarm> EventEditPresets::alarmFromIndex(int index) const
{
    if (index <= 0 || index >= m_alarms.size())
        return std::nullopt;
    return m_alarms[index];
}

QString EventEditPresets::alarmTextFromAlarm(const std::optional<EventAlarm> &alarm) const
{
    const int index = indexFromAlarm(alarm);
    return index < 0 ? m_alarmNames.first() : m_alarmNames.value(index);
}
