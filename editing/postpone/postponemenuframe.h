#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>

class PostponeDatePage;
class PostponeFirstPage;
class PostponeWeekdayPage;
class QWidget;
class SkinButton;

// The postpone menu's views: the view as large as the menu with its three
// pages laid out in it, and the backdrop, which lies in the list under the
// view while the menu is open (so that it covers the list even where the
// view is placed higher) and is parked in the view while it is closed. It
// builds, places and drops them; the menu decides what they show and do.
// Main thread only.
class PostponeMenuFrame : public QObject
{
public:
    static constexpr double kBackdropOutSeconds = 0.2;
    static constexpr double kDropSeconds = 0.8;
    static constexpr qreal kDropScale = 0.5;
    // The backdrop reaches this far past the list's edges.
    static constexpr int kBackdropSideMargin = 170;
    static constexpr int kBackdropTopMargin = 150;

    // What the view tells the menu.
    struct Hooks
    {
        std::function<void()> shown;   // it came on screen in a list
        std::function<void()> hidden;  // it left the screen
        std::function<bool(int key)> key; // a key pressed on it; true when taken
    };

    // size: the menu's size; fourARow: the first page's small buttons.
    PostponeMenuFrame(const QSize &size, bool fourARow, Hooks hooks);
    ~PostponeMenuFrame() override;

    // Null once the view went with the list it was in.
    QWidget *view() const { return m_view; }
    SkinButton *backdrop() const { return m_backdrop; }
    PostponeFirstPage *firstPage() const;
    PostponeWeekdayPage *secView() const;
    PostponeDatePage *trdView() const;

    // Where each page and its panel lie.
    void layout();

    // The weekday page slides in, its buttons at full opacity, or faded but
    // for the way back when the event cannot move; it slides out again, or is
    // parked beside the menu at once.
    bool secViewShown() const { return m_secViewShown; }
    void showSecView(bool movable);
    void hideSecView();
    void parkSecView();
    // The date page rises with its picker on the start (the date alone for
    // an all-day event) in the configured minute steps; it sinks again, or
    // goes at once.
    bool trdViewShown() const { return m_trdViewShown; }
    void showTrdView(const QDateTime &start, bool allDay);
    void hideTrdView();
    void dropTrdView();

    // The backdrop fades, then the view drops to the bottom edge of the
    // screen shrinking; down runs when it is down.
    void dropOut(const QSize &screen, std::function<void()> down);
    // Out of its list, the drop undone.
    void detach();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeBackdrop();

    Hooks m_hooks;
    QPointer<QWidget> m_view;
    QPointer<SkinButton> m_backdrop;
    QPointer<PostponeFirstPage> m_firstPage;
    QPointer<PostponeWeekdayPage> m_secView;
    QPointer<PostponeDatePage> m_trdView;
    bool m_secViewShown = false;
    bool m_trdViewShown = false;
};
