#pragma once

#include "core/dates/utilholyday.h"

#include <QDate>
#include <QHash>
#include <QWidget>

#include <array>
#include <optional>

class AnimationClockTimer;
class MiniCalDayButton;
class MiniCalHost;
class QLabel;

// The mini calendar: one to eight weeks of days from this week's Sunday or
// Monday, laid over the day tabs. Each day shows its number ("M/d" on the
// first cell and on every 1st), today and the day of the list in front are
// highlighted, holidays, Sundays and Saturdays are coloured in a Japanese
// interface, and a mark tells whether the day holds events ("◉" while any is
// unticked, "○" when all are ticked). A tap opens the day's list through the
// host and closes the grid. The range of days it covers is MiniCalRange's.
//
// The application keeps one for the life of the process and adds and removes
// its view; the marks stay meanwhile. Main thread only.
class MiniCalViewController : public QWidget
{
public:
    static constexpr int kWeeks = 8;
    static constexpr int kDaysPerWeek = 7;
    static constexpr int kTagBase = 100; // a day button's tag is its offset + 100

    explicit MiniCalViewController(QWidget *parent = nullptr);
    ~MiniCalViewController() override;

    void setDelegate(MiniCalHost *host) { m_host = host; }

    // Redraws every day, the weekday header and the top image from the
    // settings, the skin and the language of the moment.
    void refreshBtns();
    // Draws one day; format1 for the 1st of a month, format2 for other days.
    void setBtnText(MiniCalDayButton *button, int dayOffset, const QString &format1, const QString &format2);

    // The counts of one day's mark counter: no mark without events, "◉"
    // while any event is unticked, "○" when all are ticked. Kept for the day
    // also while the grid is closed.
    void setDotsWithOffset(int dayOffset, int cnt, int uncompCnt);
    static QString markText(int cnt, int uncompCnt);
    // The mark kept for the day, or nothing when it was never counted.
    std::optional<QString> cachedMark(int dayOffset) const;

    // Alpha of every day's title and mark; the host fades them in on opening.
    void allBtnsSetAlpha(qreal alpha);
    // The same, moving there over seconds.
    void allBtnsAnimateAlpha(qreal alpha, qreal seconds);

    // The action of every day button, and of a tap beside the grid.
    void tapOpen(MiniCalDayButton *sender);
    void tapClose();

    // The marks are out of date; the host recounts on opening when set.
    bool flgNeedReload() const { return m_needReload; }
    void setFlgNeedReload(bool needReload) { m_needReload = needReload; }

    // The views the host positions and animates.
    QWidget *calBaseView() const { return m_calBaseView; }
    QWidget *backBlackView() const { return m_backBlackView; }
    QWidget *ivCaltop() const;

    // Day buttons: week 0 to 7 (rows A to H), column 0 to 6 from the week start.
    MiniCalDayButton *bnt(int week, int column) const { return m_buttons[size_t(week * kDaysPerWeek + column)]; }
    // The button of a tag among the shown ones, or nullptr.
    MiniCalDayButton *buttonWithTag(int tag) const;
    // Weekday header, column 0 to 6.
    QLabel *lblW(int column) const { return m_weekdayLabels[size_t(column)]; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class TopImage;
    class DimmingView;

    void layOutBase(int weeks);
    void refreshWeekdayHeader();
    QDate dayOf(int dayOffset) const;
    std::optional<int> shownListDayOffset() const;
    void watchForNextDay();
    void checkDayChange();

    MiniCalHost *m_host = nullptr;
    QWidget *m_backBlackView = nullptr;
    QWidget *m_calBaseView = nullptr;
    TopImage *m_calTop = nullptr;
    std::array<QLabel *, kDaysPerWeek> m_weekdayLabels{};
    std::array<MiniCalDayButton *, kWeeks * kDaysPerWeek> m_buttons{};

    // Marks by date, not by offset: a mark stays with its day across midnight.
    QHash<QDate, QString> m_dotChace;
    UtilHolyday m_utilholyday;
    bool m_needReload = false;

    // The day the grid was drawn for; a redraw follows when it passes.
    QDate m_drawnDay;
    AnimationClockTimer *m_dayWatch = nullptr;
};
