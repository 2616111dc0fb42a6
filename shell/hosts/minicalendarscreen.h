#pragma once

#include <functional>
#include <memory>

class QWidget;

// The mini calendar as the application lays it over the tabs: its view, the
// two parts its opening animates, its buttons and its marks. The grid itself
// is the day list's; the shell reaches it only through this. Main thread only.
class MiniCalendarScreen
{
public:
    virtual ~MiniCalendarScreen() = default;

    // The whole screen, laid over the tab bar controller's view.
    virtual QWidget *view() = 0;
    // The grid's base, which grows open, and the dark ground behind it.
    virtual QWidget *calBaseView() = 0;
    virtual QWidget *backBlackView() = 0;

    // Day texts and highlights afresh.
    virtual void refreshBtns() = 0;
    virtual bool flgNeedReload() const = 0;
    virtual void setFlgNeedReload(bool needReload) = 0;
    virtual void setDotsWithOffset(int dayOffset, int cnt, int uncompCnt) = 0;
    virtual void allBtnsSetAlpha(double alpha) = 0;
    virtual void allBtnsAnimateAlpha(double alpha, double seconds) = 0;
};

// Makes the mini calendar; empty while the application has none.
using MiniCalendarFactory = std::function<std::unique_ptr<MiniCalendarScreen>()>;
