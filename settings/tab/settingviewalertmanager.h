#pragma once

#include <QList>
#include <QString>

#include <optional>

// One notice of the settings screen: what is new in a settings group, told
// once. Read when the settings integer `key` is not 0.
struct SettingsNotice
{
    QString key;
    // The row of the settings screen's first section it belongs to.
    int rowNo = -1;
    QString message;
};

// The notices of the settings screen not yet read, in a fixed order: one for
// each of the five group rows, and on a Japanese-language device one for the
// help row. A notice leaves the list when it is read (its key is set to 1
// in the settings, so it stays read after a restart). The list is built at
// the first use in the process. Main thread only.
class SettingViewAlertManager
{
public:
    static SettingViewAlertManager &sharedManager();
    // Forgets the instance; the next sharedManager() builds the list anew
    // (the next start of the application).
    static void dropManager();

    // Drops the notices whose key is set.
    void deleteCheck();
    // The first notice of the row, if any.
    std::optional<SettingsNotice> getMessageAtRow(qint64 row) const;
    bool hasMessageAtRow(qint64 row) const { return getMessageAtRow(row).has_value(); }
    // Marks the row's first notice read and answers its text; nullopt (and
    // nothing changed) when the row has none.
    std::optional<QString> getMessageAndCompleteAtRow(qint64 row);

    const QList<SettingsNotice> &arMesageArray() const { return m_arMesageArray; }
    void setArMesageArray(const QList<SettingsNotice> &notices) { m_arMesageArray = notices; }

private:
    SettingViewAlertManager();
    void _init();

    QList<SettingsNotice> m_arMesageArray;
};
