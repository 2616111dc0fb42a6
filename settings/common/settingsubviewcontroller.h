#pragma once

#include "settings/common/settingstablescreen.h"

#include <QList>

#include <functional>

class SettingsCell;

// The list of one settings group. It knows nothing of settings: it is given
// one row per setting as a pair of a fill (what the row's cell shows) and an
// action (what a tap does; none: nothing). After each tap every row in view
// is filled again, so a changed value shows at once; on each return to the
// foreground the whole list is. Main thread only.
class SettingSubViewController : public SettingsTableScreen
{
    Q_OBJECT
public:
    struct Row
    {
        std::function<void(SettingsCell &cell)> cellForRow;
        std::function<void()> didSelectRow;
    };

    explicit SettingSubViewController(QWidget *parent = nullptr);
    ~SettingSubViewController() override;

    // Set before the list is shown.
    void setArRows(const QList<Row> &rows) { m_arRows = rows; }
    const QList<Row> &arRows() const { return m_arRows; }

    // Fills the rows in view again.
    void tableView_reloadData();
    // On the return to the foreground: fills the whole list again.
    void enterForegroundTask();

    int numberOfSections() const override { return 1; }
    int numberOfRows(int section) const override { return section == 0 ? int(m_arRows.size()) : 0; }
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;

protected:
    void didSelectRow(const IndexPath &indexPath) override;
    void viewWillAppear() override;
    void viewDidAppear() override;

private:
    QList<Row> m_arRows;
};
