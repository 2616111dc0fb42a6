#pragma once

#include "settings/common/settingstablescreen.h"

class SettingsAppDelegate;

// The arrangement of the postpone menu: how many buttons its rows have (3 or
// 4), the day, time-of-day and hour offset of each button, whether the hour
// buttons count from now or from the event's start, and whether all-day
// events get the hour and time rows. Every value is read from the settings
// when its row is drawn and every tap writes at once; the value choosers are
// pushed over it, titled after their button, and go when a value is chosen
// or by their back button or Esc without one. Main thread only.
class SettingsZurasiValViewCont : public SettingsTableScreen
{
    Q_OBJECT
public:
    enum Section { Rows, Date, Timezone, Time, TimeSetting, AllTimeBtn, SectionCount };

    static constexpr int kDayCodes = 20;
    static constexpr int kHalfHourCodes = 48;

    explicit SettingsZurasiValViewCont(SettingsAppDelegate &host, QWidget *parent = nullptr);

    // The slots in use: the stored count held to 3 or 4.
    static int slotRows();
    // The key of a slot (0 to 3) of the day, time-of-day or hour section.
    static QString slotKey(int section, int slot);

    // The day chooser of one day slot's key.
    void secDayActionWithKey(const QString &key);

    int numberOfSections() const override { return SectionCount; }
    int numberOfRows(int section) const override;
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;

protected:
    QString headerText(int section) const override;
    void didSelectRow(const IndexPath &indexPath) override;
    void viewDidAppear() override;

private:
    // A chooser of codes whose texts are given, for key, pushed over this page.
    void presentCodeChooser(const QStringList &texts, const QString &key);
    // The chooser's title: its section's and its button's number, or the
    // band of a time-of-day button.
    QString chooserTitle(const QString &key) const;
    void storeAndReload(qint64 value, const QString &key);

    SettingsAppDelegate &m_host;
};
