#pragma once

#include "daylist/host/eventmovemenu.h"
#include "editing/postpone/postponecontrols.h"
#include "editing/postpone/postponemover.h"
#include "editing/postpone/postponemoves.h"
#include "editing/postpone/postponerules.h"

#include <QObject>
#include <QPointer>

#include <memory>

class DayListScreens;
class ListOverlays;
class WaitViewSupervision;
class PostponeDatePage;
class PostponeFirstPage;
class PostponeHandOver;
class PostponeMenuFrame;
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
// Made by the application with the parts it asks (Parts); the wrapper is
// asked for at each use. Its parts: the views
// (PostponeMenuFrame), what the controls do (PostponeControls), the moves as
// the user starts them (PostponeMoves) and their store work (PostponeMover).
// Main thread only.
class EventMoveMenuViewController final : public QObject, public EventMoveMenu
{
public:
    // The fade and the wait view are painted before the store work starts.
    static constexpr double kStoreDelaySeconds = 0.1;
    static constexpr double kCloseDelaySeconds = 0.1;
    static constexpr double kCopyCaptionDelaySeconds = 0.1;

    // What the menu and its hand-over ask of the application.
    struct Parts
    {
        // The size of the content (the menu's frame) and the screen in front.
        DayListScreens &screens;
        // The wait view over a move and the hand-over's toasts.
        ListOverlays &overlays;
        // Takes the wait view down once the menu has closed.
        WaitViewSupervision &waitViews;
        // Told that the menu is no longer shown.
        EventMoveMenuState &state;
    };

    explicit EventMoveMenuViewController(const Parts &parts);
    ~EventMoveMenuViewController() override;

    // --- EventMoveMenu
    // The panel is built at the first call, with the settings and the skin
    // as they are then: a menu made earlier shows what was chosen meanwhile.
    QWidget *view() override;
    bool isShown() const override;
    QWidget *btnBack() override;
    void setTargetEvent(const CalendarEvent &event) override;
    void setFlgCopyCheck(bool copy) override { m_flgCopyCheck = copy; }
    void refreshDisplay() override;
    void refleshCopyCheck() override;
    void tapCancel() override;
    void tapVintrel() override;

    // The hand-over to other applications (its own by default).
    void setHandOver(std::shared_ptr<PostponeHandOver> handOver) { m_handOver = std::move(handOver); }
    PostponeHandOver *handOver() const { return m_handOver.get(); }

    bool flgCopyCheck() const { return m_flgCopyCheck; }
    bool flgSecViewActive() const;
    bool flgTrdViewActive() const;
    // A move has started; nothing else moves until the menu closes.
    bool isMoving() const { return m_moves.isMoving(); }
    // In a list and not closing: a move may start.
    bool isOpen() const;
    const CalendarEvent &targetEvent() const { return m_mover.targetEvent(); }

    // The pages; null until the panel is built.
    PostponeFirstPage *firstPage() const;
    PostponeWeekdayPage *secView() const;
    PostponeDatePage *trdView() const;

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

private:
    void build();
    void viewHidden();
    bool isMovableSelection() const;
    void finishClosing();

    Parts m_parts;
    PostponeMover m_mover;
    std::shared_ptr<PostponeHandOver> m_handOver;
    PostponeSettings m_settings;
    PostponeControls m_controls;
    PostponeMoves m_moves;
    bool m_fourARow = false;
    bool m_flgCopyCheck = false;
    bool m_closing = false;

    std::unique_ptr<PostponeMenuFrame> m_frame;
};
