#pragma once

#include "toolkit/controls/basetableviewcontroller.h"

class SettingsCell;

// What the settings lists share: the grouped look (grey ground, grey bands
// of text above and below sections, rows of SettingsCell), taps on rows
// handed to didSelectRow(), the bands measured again when the width
// changes, and portrait orientation only. Main thread only.
class SettingsTableScreen : public BaseTableViewController
{
    Q_OBJECT
public:
    static bool shouldAutorotateToInterfaceOrientation(int orientation) { return orientation == 1; }

    int headerHeight(int section) const override;
    QWidget *headerAt(SectionedList &list, int section) override;
    int footerHeight(int section) const override;
    QWidget *footerAt(SectionedList &list, int section) override;

    // A row of the list's pool under the reuse identifier, at rest, or a new one.
    static SettingsCell *dequeueCell(SectionedList &list);
    static SettingsCell *dequeueCell(SectionedList &list, const QString &reuseIdentifier);

protected:
    explicit SettingsTableScreen(QWidget *parent = nullptr);

    // Texts of the bands; empty: none.
    virtual QString headerText(int /*section*/) const { return {}; }
    virtual QString footerText(int /*section*/) const { return {}; }
    virtual void didSelectRow(const IndexPath & /*indexPath*/) {}

    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    // The navigation bar of the stack the screen is on comes (back) into view.
    void showNavigationBar();

private:
    int m_laidOutWidth = -1;
};
