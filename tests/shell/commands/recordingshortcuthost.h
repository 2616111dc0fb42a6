#pragma once

#include "shell/commands/shortcutitems.h"

#include <QStringList>

// Writes down what shortcut items and activities ask of the screens.
class RecordingShortcutHost final : public ShortcutHost
{
public:
    void openListViewTargetdateOffset(int dayOffset) override { log.append(QStringLiteral("open %1").arg(dayOffset)); }
    void doBtnAdd(const QuickAddTime &time) override
    {
        switch (time.kind()) {
        case QuickAddTime::Kind::AllDay: log.append("add all-day"); break;
        case QuickAddTime::Kind::DefaultStart: log.append("add default"); break;
        case QuickAddTime::Kind::Minutes: log.append(QStringLiteral("add %1").arg(time.minutes())); break;
        case QuickAddTime::Kind::UrlCommand: log.append("add url"); break;
        }
    }
    void forceGoToday() override { log.append("today"); }
    void armReadOut() override { log.append("arm"); }

    QStringList log;
};
