#pragma once

// An application delegate for settings-screen tests: it records every request.

#include "settings/host/settingsappdelegate.h"

#include <QStringList>

class RecordingSettingsAppDelegate : public SettingsAppDelegate
{
public:
    void setFlgAllEventNeedReload(bool needReload) override
    {
        calls << QStringLiteral("setFlgAllEventNeedReload:%1").arg(needReload ? 1 : 0);
    }
    void setAllReloadFlg() override { calls << QStringLiteral("setAllReloadFlg"); }
    void searchAllNextSchedule() override { calls << QStringLiteral("searchAllNextSchedule"); }
    void resetSiboriBadge() override { calls << QStringLiteral("resetSiboriBadge"); }

    QStringList calls;
};
