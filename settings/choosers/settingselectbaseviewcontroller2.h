#pragma once

#include "settings/common/settingstablescreen.h"

#include <QList>
#include <QStringList>

#include <functional>

class SettingsAppDelegate;

// The chooser of several lists on one screen: each section is bound to its
// own integer setting and is of one kind: TEXT (one row carries the check
// mark; a tap stores the row's index plus the section's offset), SWITCH (a
// switch on the row, on while the setting is not 0; flipping it or tapping
// the row's text turns it over and stores 1 or 0) or BUTTON (a tap runs the
// section's action; nothing is stored). Every tap and flip has every day
// list reload at the next tab selection. Everything is given as parallel
// lists with one entry per section, before the chooser is shown. Main
// thread only.
class SettingSelectBaseViewController2 : public SettingsTableScreen
{
    Q_OBJECT
public:
    static inline const QString AR_DATASOURCE_TYPE_TEXT = QStringLiteral("AR_DATASOURCE_TYPE_TEXT");
    static inline const QString AR_DATASOURCE_TYPE_SWITCH = QStringLiteral("AR_DATASOURCE_TYPE_SWITCH");
    static inline const QString AR_DATASOURCE_TYPE_BUTTON = QStringLiteral("AR_DATASOURCE_TYPE_BUTTON");

    using ButtonAction = std::function<void()>;

    explicit SettingSelectBaseViewController2(SettingsAppDelegate &host, QWidget *parent = nullptr);

    void setHeadMessages(const QStringList &messages) { m_headMessages = messages; }
    const QStringList &headMessages() const { return m_headMessages; }
    // The row texts of each section; their number is the number of sections.
    void setArDataSources(const QList<QStringList> &sources) { m_arDataSources = sources; }
    const QList<QStringList> &arDataSources() const { return m_arDataSources; }
    void setArDataSourceTypes(const QStringList &types) { m_arDataSourceTypes = types; }
    const QStringList &arDataSourceTypes() const { return m_arDataSourceTypes; }
    // Image names of each section's rows; an empty name (or none given): no icon.
    void setArDataSourceImgs(const QList<QStringList> &images) { m_arDataSourceImgs = images; }
    const QList<QStringList> &arDataSourceImgs() const { return m_arDataSourceImgs; }
    // Added to a row's index to make the stored value; none given: 0.
    void setArValueOffset(const QList<qint64> &offsets) { m_arValueOffset = offsets; }
    const QList<qint64> &arValueOffset() const { return m_arValueOffset; }
    // The action of each BUTTON section; empty elsewhere.
    void setArButtonActions(const QList<ButtonAction> &actions) { m_arButtonActions = actions; }
    // The setting of each section (empty for a BUTTON section); reads the
    // values shown through the settings store (an absent key reads 0).
    void setStUserDefKeys(const QStringList &keys);
    const QStringList &stUserDefKeys() const { return m_stUserDefKeys; }
    // The value shown per section.
    const QList<qint64> &arSelectedValues() const { return m_arSelectedValues; }

    qint64 valueOffset(int section) const { return m_arValueOffset.value(section, 0); }

    int numberOfSections() const override { return int(m_arDataSources.size()); }
    int numberOfRows(int section) const override { return int(m_arDataSources.value(section).size()); }
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;

protected:
    QString headerText(int section) const override { return m_headMessages.value(section); }
    void didSelectRow(const IndexPath &indexPath) override;

private:
    QString typeOf(int section) const { return m_arDataSourceTypes.value(section); }
    // Stores a switch section's new state.
    void storeSwitch(int section, bool on);

    SettingsAppDelegate &m_host;
    QStringList m_headMessages;
    QList<QStringList> m_arDataSources;
    QStringList m_arDataSourceTypes;
    QList<QStringList> m_arDataSourceImgs;
    QList<qint64> m_arValueOffset;
    QList<ButtonAction> m_arButtonActions;
    QStringList m_stUserDefKeys;
    QList<qint64> m_arSelectedValues;
};
