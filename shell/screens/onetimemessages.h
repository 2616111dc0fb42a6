#pragma once

#include "core/settings/settingskeys.h"
#include "daylist/host/listappearance.h"

#include <QString>

#include <functional>
#include <memory>

class ScheduledTick;
class TickScheduler;

// Once per process, after start-up: the first-run values of the postpone
// choices, a default calendar for new events when none is set, and at most
// two tips, handed to the toast given (one of three Japanese tips 10 s later,
// and with four chances in ten one of the others), each tip at most once ever. A tip due
// while something covers the tabs (the walkthrough) waits for a later start.
// Main thread only.
class OneTimeMessages final : public OneTimeMessageOpener
{
public:
    static constexpr int kJapaneseTipDelayMs = 10000;
    static inline const QString &kTipsOffKey = SettingsKeys::USERDEF_TIPS_OFF;
    static inline const QString kFirstRunKey = QStringLiteral("_FIRS_1_0_04");
    static inline const QString &kDefaultCalendarKey = SettingsKeys::USERDEF_SETTINGS_DEF_CALENDAR;

    using Toast = std::function<void(const QString &text)>;
    using Covered = std::function<bool()>;

    OneTimeMessages(TickScheduler &scheduler, Toast toast, Covered covered = {});
    ~OneTimeMessages() override;

    // Does its work on the first call only; every day list calls it when shown.
    void openMessage() override;
    bool openMessageDone() const { return m_openMessageDone; }

    // Shows the tip under key unless tips are off, it was shown before or the
    // tabs are covered.
    bool openMessageDispKey(const QString &key, const QString &text);

    // Writes the first-run values once per settings store.
    static void openInitValue();

private:
    void showFirstJapaneseTip();
    void showOneRandomTip();

    TickScheduler &m_scheduler;
    Toast m_toast;
    Covered m_covered;
    bool m_openMessageDone = false;
    std::unique_ptr<ScheduledTick> m_japaneseTip;
};
