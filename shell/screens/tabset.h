#pragma once

#include <QList>
#include <QString>

// One entry of the day tabs.
struct TabEntry
{
    enum class Kind { PrevDayButton, DayList, NextDayButton, AddButton, FilterButton, Settings };

    Kind kind = Kind::DayList;
    // Days from today; day lists only.
    int dayOffset = 0;
    // Plain text, not localised (the settings tab's is localised by its maker).
    QString title;
    QString image;
    QString flatImage;

    bool isButton() const { return kind != Kind::DayList && kind != Kind::Settings; }
    bool operator==(const TabEntry &other) const = default;
};

// The ordered day tabs the settings ask for: optional buttons and lists
// around today, trimmed to 4 entries on a phone and 6 on a tablet (dropping
// from the end), then the settings tab. A setting counts only when it is
// exactly 1.
class TabSet
{
public:
    static constexpr int kPhoneLimit = 4;
    static constexpr int kTabletLimit = 6;
    // At most this many entries are dropped, however many are over the limit.
    static constexpr int kMaxDropped = 3;

    static QList<TabEntry> entries(bool tablet);
    // The entries before trimming, settings tab left out.
    static QList<TabEntry> wanted();
};
