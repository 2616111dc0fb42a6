#pragma once

#include "daylist/minical/minicalviewcontroller.h"
#include "shell/hosts/minicalendarscreen.h"

#include <QPointer>

// The day list's mini calendar as the application lays it over the tabs.
// The adapter owns the grid while it is off screen; on screen the tab bar
// controller's view is its parent, and the adapter still deletes it.
class MiniCalendarAdapter final : public MiniCalendarScreen
{
public:
    explicit MiniCalendarAdapter(MiniCalHost &host) : m_grid(new MiniCalViewController) { m_grid->setDelegate(&host); }
    ~MiniCalendarAdapter() override { delete m_grid.data(); }

    MiniCalViewController *grid() const { return m_grid; }

    QWidget *view() override { return m_grid; }
    QWidget *calBaseView() override { return m_grid->calBaseView(); }
    QWidget *backBlackView() override { return m_grid->backBlackView(); }
    void refreshBtns() override { m_grid->refreshBtns(); }
    bool flgNeedReload() const override { return m_grid->flgNeedReload(); }
    void setFlgNeedReload(bool needReload) override { m_grid->setFlgNeedReload(needReload); }
    void setDotsWithOffset(int dayOffset, int cnt, int uncompCnt) override
    {
        m_grid->setDotsWithOffset(dayOffset, cnt, uncompCnt);
    }
    void allBtnsSetAlpha(double alpha) override { m_grid->allBtnsSetAlpha(alpha); }
    void allBtnsAnimateAlpha(double alpha, double seconds) override { m_grid->allBtnsAnimateAlpha(alpha, seconds); }

private:
    QPointer<MiniCalViewController> m_grid;
};
