#pragma once

#include "daylist/host/eventmovemenu.h"
#include "editing/postpone/postponemover.h"
#include "editing/postpone/postponerules.h"

#include <QObject>
#include <QPointer>

#include <memory>

class ListAppDelegate;
class PostponeDatePage;
class PostponeFirstPage;
class PostponeHandOver;
class PostponeWeekdayPage;
class SkinButton;

// The postpone menu: a panel over a darkened day list that moves one
// occurrence, or a new copy of it, to a day, a time, a time band, a weekday
// or a picked date, then closes. The first page holds the move rows; a left
// swipe or the arrow brings the weekday page, whose button brings the date
// page. A move saves, flags the day lists of the days involved, commits and
// closes; the first move makes every other move, page button and swipe deaf
// until the menu has closed. A down swipe or Esc closes it (not on the date
// page); the arrow keys do what a swipe in their direction does.
//
// Made by the application delegate and reaching it as a ListAppDelegate;
// the wrapper is asked for at each use. Main thread only.
class EventMoveMenuViewController final : public QObject, public EventMoveMenu
{
public:
    // The fade and the wait view are painted before the store work starts.
    static constexpr double kStoreDelaySeconds = 0.1;
    static constexpr double kCloseDelaySeconds = 0.1;
    static constexpr double kCopyCaptionDelaySeconds = 0.1;
    static constexpr double kFadeSeconds = 0.2;
    static constexpr double kBackdropOutSeconds = 0.2;
    static constexpr double kDropSeconds = 0.8;
    static constexpr qreal kDropScale = 0.5;
    // The backdrop reaches this far past the menu's edges.
    static constexpr int kBackdropSideMargin = 170;
    static constexpr int kBackdropTopMargin = 150;

    explicit EventMoveMenuViewController(ListAppDelegate &appdel);
    ~EventMoveMenuViewController() override;

    // --- EventMoveMenu
    QWidget *view() override;
    QWidget *btnBack() override;
    void setTargetEvent(const CalendarEvent &event) override;
    void setFlgCopyCheck(bool copy) override { m_flgCopyCheck = copy; }
    void refreshDisplay() override;
    void refleshCopyCheck() override;
    void tapCancel() override;
    void tapVintrel() override;

    void setHandOver(std::shared_ptr<PostponeHandOver> handOver) { m_handOver = std::move(handOver); }

    bool flgCopyCheck() const { return m_flgCopyCheck; }
    bool flgSecViewActive() const { return m_flgSecViewActive; }
    bool flgTrdViewActive() const { return m_flgTrdViewActive; }
    // A move has started; nothing else moves until the menu closes.
    bool isMoving() const { return m_moving; }
    const CalendarEvent &targetEvent() const { return m_mover.targetEvent(); }

    PostponeFirstPage *firstPage() const { return m_firstPage; }
    PostponeWeekdayPage *secView() const { return m_secView; }
    PostponeDatePage *trdView() const { return m_trdView; }

    // --- Actions of the pages
    void tapMoveDay(SkinButton *sender);
    void tapNextHour(SkinButton *sender);
    void tapMorning(SkinButton *sender);
    void tapCopyCheck();
    void doFowBtn() { showSecView(); }
    void doBakBtn() { hideSecView(); }
    void doChangeWeekDay(SkinButton *sender);
    void doChangeDate();
    void doCloseChangeDate();

    void showSecView();
    void hideSecView();
    void hideSecView_now();
    void showTrdView();
    void hideTrdView();

    // The swipes, also reached by the keys: down, left, right, up.
    void handleDerurDownGesture();
    void handleDerurLeftGesture();
    void handleDerurRightGesture();
    void handleDerurUpGesture();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void connectActions();
    void addGesture();
    void frameReset();
    void layoutPages();
    // The backdrop lies in the list under the menu's view, beyond its edges;
    // parked in the view while the menu is closed.
    SkinButton *backdrop();
    void placeBackdrop();
    // Fades every move button but sender; the faded ones take no taps.
    void otherBtnFadeout(SkinButton *sender);
    void restoreMoveButtons();
    // A move starts when the menu is open and nothing moves yet: the sound
    // and the tapped button's pop.
    bool beginMove(SkinButton *sender, const QString &popKey);
    // Runs the store work of a move once the fade and the wait view are painted.
    void afterPaint(std::function<void()> work);
    void scheduleClose();
    void commitEvent(CalendarEvent &event);
    void finishClosing();
    bool isMovableSelection() const;

    ListAppDelegate &m_appdel;
    PostponeMover m_mover;
    std::shared_ptr<PostponeHandOver> m_handOver;
    PostponeSettings m_settings;
    bool m_fourARow = false;
    bool m_flgCopyCheck = false;
    bool m_flgSecViewActive = false;
    bool m_flgTrdViewActive = false;
    bool m_moving = false;
    bool m_closing = false;

    QPointer<QWidget> m_view;
    QPointer<SkinButton> m_btnBack;
    PostponeFirstPage *m_firstPage = nullptr;
    PostponeWeekdayPage *m_secView = nullptr;
    PostponeDatePage *m_trdView = nullptr;
};
