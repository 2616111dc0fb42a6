#pragma once

#include "core/store/calendarevent.h"
#include "daylist/host/eventeditor.h"
#include "editing/editor/eventeditbar.h"
#include "editing/editor/eventeditdraft.h"
#include "editing/editor/eventeditexits.h"
#include "editing/editor/eventeditprompts.h"
#include "editing/editor/eventeditservices.h"
#include "editing/editor/eventeditstorewrites.h"
#include "editing/editor/eventeditsubscreens.h"
#include "editing/editor/eventedittable.h"
#include "editing/textentry/textentryopener.h"
#include "toolkit/controls/viewcontroller.h"
#include "toolkit/list/indexpath.h"

#include <QPointer>

#include <functional>
#include <memory>

class CalendarPicker;
class EventEditContactPath;
class EventEditRowActions;
class EventEditTextRows;
class SectionedList;
class TLSideSlide;
class ToolbarItem;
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
// side slide (EventEditRowActions, EventEditTextRows); the editor answers
// for the ones it holds until it closes. An untitled event starts in title
// entry, in quick mode at once, and then the entry's Done saves and closes.
// The contact item fills title and location from a contact
// (EventEditContactPath). The edited copy
// is an EventEditDraft, written by EventEditStoreWrites after the questions
// of EventEditPrompts; the toolbar is an EventEditBar; the table an
// EventEditTable. It answers the text entries it opens (TextEntryOpener)
// and, for its parts, the ways out they take (EventEditExits). Main thread
// only.
class EventEditViewController final : public ViewController,
                                      public EventEditor,
                                      public TextEntryOpener,
                                      private EventEditExits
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
    // Repeating when handed over: saving and deleting ask for the span.
    bool isPreRepeat() const { return m_draft.isPreRepeat(); }
    bool isRepeatEvent() const { return m_draft.isRepeatEvent(); }
    bool star() const { return m_draft.star(); }
    bool flgQuickMode() const override { return m_flgQuickMode; }
    bool flgNowAlarmSet() const override { return m_flgNowAlarmSet; }
    // Built when the screen loads (or at this first call).
    const EventEditPresets &presets() { return m_table.presets(); }

    // --- The screen
    SectionedList *myTableview() const { return m_list; }
    EventEditTable &table() { return m_table; }
    ToolbarItem *cancelItem() const { return m_bar.cancelItem(); }
    ToolbarItem *doneItem() const { return m_bar.doneItem(); }
    ToolbarItem *contactItem() const { return m_bar.contactItem(); }
    ToolbarItem *bellBtn() const { return m_bar.bellBtn(); }
    // The dimming while the way to a contact runs.
    QWidget *grayView() const;

    // --- Ways out
    // The cancel: the held sub-screens told, the lists reloaded, closed.
    void tapClose() override;
    // A way out (or Back) has been taken; the editor takes no more input.
    bool isClosed() const override { return m_closed; }

    // --- Sub-screens
    using SubScreenSlot = EventEditSubScreens::Slot;
    TLSideSlide *tlSideSlide() const { return m_tlSideSlide; }
    // Presents a sub-screen by the side slide, from the editor or from a
    // sub-screen of it (opener).
    void presentSubScreen(QWidget *screen, bool animated = true, QWidget *opener = nullptr);
    // Keeps a sub-screen until the editor closes; cancel is what the editor's
    // own cancel does to it (its completion with nothing), run once.
    void holdSubScreen(SubScreenSlot slot, QWidget *screen, std::function<void()> cancel);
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
    // A new calendar picker of the application's; nullptr without one.
    CalendarPicker *makeCalendarPicker() override;
    void tapNowAlarmSet() override;
    void presentOverEntry(QWidget *screen, QWidget *entry) override { presentSubScreen(screen, true, entry); }

    // --- EventEditExits, as the parts see the editor.
    EventEditExits &exits() { return *this; }
    // Quick mode's save: saves as Done does; a save the store refuses leaves
    // the editor open in full mode with its input.
    void saveInQuickMode() override;
    void tapDelete() override;

    // The toolbar's clicks: cancel, contacts, the bell, Done.
    void connectBar();
    void setFlgNowAlarmSet(bool on);
    // The action of a tapped row (the rows open their sub-screens).
    void cellTapActionWithIndexPath(const IndexPath &indexPath);
    // Title entry, unanimated in quick mode on the first appearance.
    void openInputTitleViewAnimated(bool animated);
    void tapOk();
    void saveSpanThis();
    void saveSpanFuture();
    void deleteSpanThis();
    void deleteSpanFuture();
    void setInputEnabled(bool enabled);
    void reloadListsLater();
    void deleteSpan(EventSpan span);
    void leaveByBack();
    void stackWillRemove(QWidget *screen);
    void stackDidShow(QWidget *screen);

    EventEditServices m_services;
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
    std::unique_ptr<EventEditContactPath> m_contactPath;
    std::unique_ptr<EventEditTextRows> m_textRows;
    std::unique_ptr<EventEditRowActions> m_rows;
};
