#pragma once

#include "core/store/eventalarm.h"
#include "core/store/recurrencerule.h"

#include <QList>
#include <QStringList>

#include <optional>

// The repeat and alert presets of the event editor and their texts, built
// when the editor loads. Index 0 of both stands for none: it is never
// compared with an event's rule or alarm and never given to an event. The
// rules have no end. Lookups answer -1 for none and -2 for a rule or alarm
// that matches no preset. Main thread only.
class EventEditPresets
{
public:
    static constexpr int kNone = -1;
    static constexpr int kNoPreset = -2;

    EventEditPresets();

    // Seven rules (index 0 none) and eight texts, the last for any other rule.
    const QList<RecurrenceRule> &arPrSetRules() const { return m_rules; }
    const QStringList &arPrSetRuleNames() const { return m_ruleNames; }
    // Nine alarms (index 0 none) and their texts.
    const QList<EventAlarm> &arAlerms() const { return m_alarms; }
    const QStringList &arAlermNames() const { return m_alarmNames; }

    // The first preset past index 0 of the rule's frequency, interval and
    // days of the week (the end and the other fields are not compared).
    int indexFromRule(const std::optional<RecurrenceRule> &rule) const;
    // The preset at the index; nothing for index 0 and past the end.
    std::optional<RecurrenceRule> ruleFromIndex(int index) const;
    QString ruleTextFromRule(const std::optional<RecurrenceRule> &rule) const;

    // The first preset past index 0 of exactly the alarm's offset.
    int indexFromAlarm(const std::optional<EventAlarm> &alarm) const;
    std::optional<EventAlarm> alarmFromIndex(int index) const;
    // Any alarm that matches no preset reads as none.
    QString alarmTextFromAlarm(const std::optional<EventAlarm> &alarm) const;

private:
    QList<RecurrenceRule> m_rules;
    QStringList m_ruleNames;
    QList<EventAlarm> m_alarms;
    QStringList m_alarmNames;
};
