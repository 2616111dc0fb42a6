#pragma once

#include "core/store/calendarevent.h"
#include "daylist/host/eventeditor.h"
#include "editing/editor/eventeditbar.h"
#include "editing/editor/eventeditdraft.h"
#include "editing/editor/eventeditpresets.h"
#include "editing/editor/eventeditprompts.h"
#include "editing/editor/eventeditservices.h"
#include "editing/editor/eventeditstorewrites.h"
#include "editing/editor/eventeditsubscreens.h"
#include "editing/editor/eventedittable.h"
#include "editing/textentry/textentryopener.h"
#include "toolkit/controls/viewcontroller.h"

#include <QPointer>

#include <functional>
#include <memory>

class CalendarPicker;
class EventEditContactPath;
class EventEditRowActions;
class SectionedList;
class SubScreenToolbar;
class TLSideSlide;
class ToolbarItem;
class UtilSelContact;
class QVBoxLayout;

// The editor of one calendar event, new or existing: a table of its title
// and location, dates, all-day, star, repeat, alerts, calendar, URL and notes
// under (or over) a toolbar with cancel, Done and, for a new event, the
// contact item and the bell. It edits a copy of the event; only a save
// writes it to the store, asking first for a repeating occurrence whether
// the change holds for it alone or for the future ones. A refused save or
// delete leaves it open with the input. Every way out (save, delete, cancel)
// closes it once, answers an add by URL and has the day lists reloaded
// 0.1 s later; Back (the stack's back button, or Esc while it is pushed)
// leaves without any of that. A click on a row opens its sub-screen by the
// side slide (EventEditRowActions); the editor answers for the ones it holds
// until it closes. An untitled event starts in title entry, in quick mode at
// once, and then the entry's Done saves and closes. The contact item fills
// title and location from a contact (EventEditContactPath). The edited copy
// is an EventEditDraft, written by EventEditStoreWrites after the questions
// of EventEditPrompts; the toolbar is an EventEditBar. It answers the text
// entries it opens (TextEntryOpener). Main thread only.
class EventEditViewController final : public ViewController, public EventEditor, public TextEntryOpener
{
    Q_OBJECT
public:
    static constexpr double kReloadDelaySeconds = 0.1;

    explicit EventEditViewController(EventEditServices services, QWidget *parent = nullptr);
    ~EventEditViewController() override;

    // --- EventEditor
    QWidget *view() override { return this; }
    void setTargetEvent(const CalendarEvent &event) override;
    void setStar(bool star) override;
    // Also the text entry's (TextEntryOpener).
    void setFlgQuickMode(bool quick) override { m_flgQuickMode = quick; }
    void saveSpan(EventSpan span) override;
    void closeView() override;

    // --- The edited copy; the rows show changes after a reload.
    const CalendarEvent &targetEvent() const { return m_draft.edited(); }
    CalendarEvent &editedEvent() { return m_draft.edited(); }
    // The event as it was handed over (the store's).
    const CalendarEvent &openedEvent() const { return m_draft.opened(); }
    // Repeating when handed over: saving and deleting ask for the span.
    bool isPreRepeat() const { return m_draft.isPreRepeat(); }
    bool isRepeatEvent() const { return m_draft.isRepeatEvent(); }
    bool isNewEvent() const { return m_draft.isNew(); }
    bool star() const { return m_draft.star(); }
    bool flgQuickMode() const override { return m_flgQuickMode; }
    bool flgNowAlarmSet() const override { return m_flgNowAlarmSet; }
    void setFlgNowAlarmSet(bool on);
    // Built when the screen loads (or at this first call).
    const EventEditPresets &presets();
    // The first calendar that takes events for an event without one; false
    // when the event has none and none takes events.
    bool ensureCalendar() { return m_draft.ensureCalendar(); }

    // --- The screen
    SectionedList *myTableview() const { return m_list; }
    EventEditTable &table() { return m_table; }
    SubScreenToolbar *topbar() const { return m_bar.topbar(); }
    ToolbarItem *cancelItem() const { return m_bar.cancelItem(); }
    ToolbarItem *doneItem() const { return m_bar.doneItem(); }
    ToolbarItem *contactItem() const { return m_bar.contactItem(); }
    ToolbarItem *bellBtn() const { return m_bar.bellBtn(); }
    void reloadTable();
    // Fills one row again; logicalSection in the editor's nine.
    void reloadRow(int logicalSection, int row);
    // Scrolls the row to the middle of the table, at once.
    void scrollRowToMiddle(int logicalSection, int row);
    // The end of a sub-screen's result for a row: the row filled again when
    // something came back, scrolled to the middle, the sub-screen dismissed.
    void finishRow(int logicalSection, int row, bool changed, QWidget *subScreen);

    // --- Row actions
    // The action of a tapped row (the rows open their sub-screens).
    void cellTapActionWithIndexPath(const IndexPath &indexPath);
    // Title entry, unanimated in quick mode on the first appearance.
    void openInputTitleViewAnimated(bool animated);
    bool flgFirstTitleChecked() const { return m_flgFirstTitleChecked; }
    void changeAlldat(bool on);
    void changeStar();
    void tapNowAlarmSet() override;
    // The contact item: opens the contact picker over the dimmed editor.
    void tapAddress();
    void closeAddress2();
    void closeAddress3();
    QWidget *grayView() const;
    UtilSelContact *usc() const;
    // A new calendar picker of the application's; nullptr without one.
    CalendarPicker *makeCalendarPicker() override;

    // --- Ways out
    void tapOk();
    void saveSpanThis();
    void saveSpanFuture();
    void tapDelete();
    void deleteSpanThis();
    void deleteSpanFuture();
    void tapClose();
    // Quick mode's save: saves as Done does; a save the store refuses leaves
    // the editor open in full mode with its input.
    void saveInQuickMode();
    void subViewClose();
    // A way out (or Back) has been taken; the editor takes no more input.
    bool isClosed() const { return m_closed; }

    // --- Sub-screens
    using SubScreenSlot = EventEditSubScreens::Slot;
    TLSideSlide *tlSideSlide() const { return m_tlSideSlide; }
    // Presents a sub-screen by the side slide, from the editor or from a
    // sub-screen of it (opener).
    void presentSubScreen(QWidget *screen, bool animated = true, QWidget *opener = nullptr);
    // Keeps a sub-screen until the editor closes; cancel is what the editor's
    // own cancel does to it (its completion with nothing), run once.
    void holdSubScreen(SubScreenSlot slot, QWidget *screen, std::function<void()> cancel);
    void releaseSubScreen(SubScreenSlot slot);
    QWidget *heldSubScreen(SubScreenSlot slot) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // --- TextEntryOpener
    EventCalendar entryCalendar() const override { return targetEvent().calendar(); }
    void chooseEntryCalendar(const QString &calendarIdentifier) override;
    void presentOverEntry(QWidget *screen, QWidget *entry) override { presentSubScreen(screen, true, entry); }

    void setInputEnabled(bool enabled);
    void reloadListsLater();
    void deleteSpan(EventSpan span);
    void leaveByBack();
    void stackWillRemove(QWidget *screen);
    void stackDidShow(QWidget *screen);

    EventEditServices m_services;
    std::unique_ptr<EventEditPresets> m_presets;
    EventEditDraft m_draft;
    EventEditStoreWrites m_writes;
    EventEditPrompts m_prompts;
    bool m_flgQuickMode = false;
    bool m_flgNowAlarmSet = false;
    bool m_closed = false;
    bool m_flgFirstTitleChecked = false;
    bool m_titleCheckedOnAppear = false;

    QVBoxLayout *m_layout;
    SectionedList *m_list;
    EventEditTable m_table;
    EventEditBar m_bar;
    TLSideSlide *m_tlSideSlide = nullptr;
    EventEditSubScreens m_subScreens;
    std::unique_ptr<EventEditRowActions> m_rows;
    std::unique_ptr<EventEditContactPath> m_contactPath;
};
