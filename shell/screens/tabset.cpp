#include "shell/screens/tabset.h"

#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

namespace {

bool isOn(const QString &key)
{
    return UserDefManager::sharedManager()->integerForKey(key) == 1;
}

TabEntry button(TabEntry::Kind kind, const char *title, const char *image, const char *flatImage)
{
    return {kind, 0, QString::fromLatin1(title), QString::fromLatin1(image), QString::fromLatin1(flatImage)};
}

TabEntry dayList(int dayOffset, const QString &title, const char *image, const char *flatImage)
{
    return {TabEntry::Kind::DayList, dayOffset, title, QString::fromLatin1(image), QString::fromLatin1(flatImage)};
}

} // namespace

QList<TabEntry> TabSet::wanted()
{
    using Kind = TabEntry::Kind;
    QList<TabEntry> tabs;
    if (isOn(SettingsKeys::USERDEF_TABPREVIOUS_DISP))
        tabs.append(button(Kind::PrevDayButton, "PREVIOUS", "_prevday.png", "FLAT_prevday.png"));
    if (isOn(SettingsKeys::USERDEF_YEST_DISP))
        tabs.append(dayList(-1, QStringLiteral("YESTERDAY"), "_YESTERDAY.png", "FLAT_YESTERDAY.png"));
    tabs.append(dayList(0, QStringLiteral("TODAY"), "_TODAY.png", "FLAT_TODAY.png"));
    if (isOn(SettingsKeys::USERDEF_TOMORROW_DISP))
        tabs.append(dayList(1, QStringLiteral("TOMORROW"), "_TOMMORROW.png", "FLAT_TOMMORROW.png"));
    if (isOn(SettingsKeys::USERDEF_AFTER_DISP))
        tabs.append(dayList(2, QStringLiteral("IN%1DAYS").arg(2), "_TOMMORROW.png", "FLAT_IN2DAYS.png"));
    if (isOn(SettingsKeys::USERDEF_TABNEXT_DISP))
        tabs.append(button(Kind::NextDayButton, "NEXT", "_nextday.png", "FLAT_nextday.png"));
    if (isOn(SettingsKeys::USERDEF_TABPLUS_DISP))
        tabs.append(button(Kind::AddButton, "", "_tab_plus.png", "FLAT_tab_plus.png"));
    if (isOn(SettingsKeys::USERDEF_TABPCALSEL_DISP))
        tabs.append(button(Kind::FilterButton, "FILTER", "_shibori.png", "FLAT_FILTER.png"));
    return tabs;
}

QList<TabEntry> TabSet::entries(bool tablet)
{
    QList<TabEntry> tabs = wanted();
    const int limit = tablet ? kTabletLimit : kPhoneLimit;
    for (int dropped = 0; dropped < kMaxDropped && tabs.size() > limit; ++dropped)
        tabs.removeLast();
    tabs.append({TabEntry::Kind::Settings, 0, QStringLiteral("SETTINGS"), QStringLiteral("_SETTINGS.png"),
                 QStringLiteral("FLAT_SETTINGS.png")});
    return tabs;
}
