#pragma once

#include "settings/common/settingstablescreen.h"

#include <QStringList>

#include <functional>

class SettingsAppDelegate;

// The one-list chooser of the settings: rows of texts bound to one integer
// setting, whose value is the index of the chosen row (the first is 0). The
// row of the stored value carries the check mark. A tap stores at once,
// moves the mark, has every day list reload at the next tab selection and
// calls the completion; the chooser never closes itself. Main thread only.
class SettingSelectBaseViewController : public SettingsTableScreen
{
    Q_OBJECT
public:
    using CompletionHandler = std::function<void(bool done)>;

    explicit SettingSelectBaseViewController(SettingsAppDelegate &host, QWidget *parent = nullptr);

    // Configuration, before the chooser is shown.
    void setHeadMessage(const QString &message) { m_headMessage = message; }
    QString headMessage() const { return m_headMessage; }
    void setFootMessage(const QString &message) { m_footMessage = message; }
    QString footMessage() const { return m_footMessage; }
    // Row i stands for the value i.
    void setArDataSource(const QStringList &texts);
    const QStringList &arDataSource() const { return m_arDataSource; }
    // Reads the value stored under the key through the settings store (an
    // absent key reads 0).
    void setStUserDefKey(const QString &key);
    QString stUserDefKey() const { return m_stUserDefKey; }
    void setCompletionHandler(CompletionHandler handler) { m_completionHandler = std::move(handler); }

    // The value shown with the check mark.
    qint64 selectedValue() const { return m_selectedValue; }

    int numberOfSections() const override { return 1; }
    int numberOfRows(int section) const override;
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;

protected:
    QString headerText(int) const override { return m_headMessage; }
    QString footerText(int) const override { return m_footMessage; }
    void didSelectRow(const IndexPath &indexPath) override;
    void viewDidAppear() override;

private:
    SettingsAppDelegate &m_host;
    QStringList m_arDataSource;
    QString m_stUserDefKey;
    QString m_headMessage;
    QString m_footMessage;
    CompletionHandler m_completionHandler;
    qint64 m_selectedValue = 0;
};
