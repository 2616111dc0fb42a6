/*
 * Handles taps and long presses on rows. A tap dims the row to 0.5, opens the editor on the event
 * at that index path and flags both the event manager and the list for the editor's save. A long
 * press acts only at its Began phase and follows a setting. With 1, an action sheet asks about the
 * cancel mark, which TickAndStar then sets. With 2, the row fades and a calendar picker opens; the
 * chosen calendar is saved onto the event. Deferred closures guard the list's view, the row and
 * the picker with QPointer, because each may be gone when they run.
 */
#include "daylist/rows/rowpresses.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/localizer.h"
#include "daylist/cells/rootviewcell.h"
#include "daylist/host/calendarpicker.h"
#include "daylist/host/daylistkeys.h"
#include "daylist/host/editingscreens.h"
#include "daylist/host/eventeditor.h"
#include "daylist/list/daylistcontent.h"
#include "daylist/list/listrefreshonreturn.h"
#include "daylist/rows/rowoccurrence.h"
#include "daylist/rows/tickandstar.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/sheets/alertpresenter.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/util/util.h"

#include <QPointer>

namespace {

// These are the stored values of USERDEF_CEL_LONGPRES_ACTION. Any other value gives a long press
// nothing to do.
enum LongPressAction { CancelMark = 1, OtherCalendar = 2 };

RootViewCell *rowAt(SectionedList &table, const IndexPath &path)
{
    // A row that is not on screen, or is not a RootViewCell, gives null.
    return qobject_cast<RootViewCell *>(table.rowWidget(path));
}

} // namespace

void RowPresses::rowSelected(const IndexPath &path)
{
    // The list brings the row back when it comes on screen again.
    if (RootViewCell *row = rowAt(m_list.table, path))
        row->setRowAlpha(kOpenedRowAlpha);
    const CalendarEvent event = m_list.content.getEventSection(path.section, path.row);
    if (event.isNull()) {
        // The alert names the missing place as section-row, for example "(2-5)".
        Util().alertMsg(QStringLiteral("Event not found (%1-%2)").arg(path.section).arg(path.row));
        return;
    }
    EventEditor *editor = m_editing.makeEventEditor();
    if (!editor)
        return;
    const auto manager = EventManager::sharedManager();
    editor->setTargetEvent(event);
    editor->setStar(manager->getStarWithEvent(event));
    m_navigation.push(editor->view(), true);
    // The next store change is the editor's own save.
    manager->setFlgCalNotifDeRefresh(true);
    m_refreshOnReturn.setFlgRefreshOnNextViewWillAppear(true);
}

void RowPresses::cel_long(const IndexPath &path, GesturePhase phase)
{
    // Changed and ended phases come for the same press, so acting only on Began keeps one press to
    // one action.
    if (phase != GesturePhase::Began || !path.isValid())
        return;
    const CalendarEvent event = m_list.content.getEventSection(path.section, path.row);
    if (event.isNull())
        return;
    switch (StyleInputs::integerSetting(DayListKeys::USERDEF_CEL_LONGPRES_ACTION)) {
    case CancelMark:
        askCancelMark(event);
        return;
    case OtherCalendar:
        chooseCalendar(path, event);
        return;
    default:
        return;
    }
}

bool RowPresses::longPressActs()
{
    // This is the same check as cel_long's switch, so the list takes long presses exactly when one
    // would act.
    const qint64 action = StyleInputs::integerSetting(DayListKeys::USERDEF_CEL_LONGPRES_ACTION);
    return action == CancelMark || action == OtherCalendar;
}

void RowPresses::askCancelMark(const CalendarEvent &event)
{
    AlertRequest request;
    request.kind = AlertRequest::Kind::ActionSheet;
    request.title = L(QStringLiteral("CANCEL_ACTION_CONF")).arg(event.title());
    request.actions.append({QStringLiteral("YES"), AlertAction::Style::Default,
                            RowOccurrence::later(m_list.screen, m_list.content, event,
                                                 [this](const CalendarEvent &current) {
                                                     m_marks.cancelAction(current);
                                                 })});
    request.actions.append({QStringLiteral("NO"), AlertAction::Style::Cancel, {}});
    if (StyleInputs::isPad()) {
        request.sourceView = &m_list.screen;
        // On a tablet the sheet hangs from the fixed kCancelSheetAnchor, not from the view's
        // centre.
        request.sourceRect = kCancelSheetAnchor;
    }
    AlertPresenter::current().present(&m_list.screen, request);
}

void RowPresses::chooseCalendar(const IndexPath &path, const CalendarEvent &event)
{
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_OPENVIEW);
    // The fade finishes later, and the row may be reused or deleted meanwhile, so it is held
    // through a QPointer.
    QPointer<RootViewCell> row = rowAt(m_list.table, path);
    // The application's screens outlive the list.
    const auto present = [guard = QPointer<QWidget>(&m_list.screen), editing = &m_editing,
                          navigation = &m_navigation, row, event] {
        if (!guard)
            return;
        CalendarPicker *picker = editing->makeCalendarPicker();
        if (!picker) {
            // With no picker the dimmed row is brought straight back.
            if (row)
                row->setRowAlpha(1.0);
            return;
        }
        picker->setUseNoAvailableCalendar(true);
        picker->setSelectedCalId(event.calendar().calendarIdentifier());
        picker->setCompletionBlock([navigation = QPointer<NavigationStack>(navigation),
                                    view = QPointer<QWidget>(picker->view()),
                                    event](const std::optional<QString> &calendarIdentifier) {
            // No identifier means the choice was cancelled. Nothing is saved, but the picker is
            // still dismissed.
            if (calendarIdentifier) {
                const auto manager = EventManager::sharedManager();
                CalendarEvent moved = event;
                moved.setCalendar(manager->calendarAtCalendarIdentifier(*calendarIdentifier));
                // The wrapper reports a refused save or commit; the store change reloads the lists.
                if (manager->eventSave(moved, EventSpan::ThisEvent))
                    (void)manager->commitEvent();
            }
            // The picker is dismissed only while it is still the screen on top, so another screen
            // is never closed by mistake.
            if (navigation && view && navigation->presentedScreen() == view)
                navigation->dismiss(true);
        });
        QWidget *view = picker->view();
        // The connection has the picker's view as its context, so it ends with that view. The row
        // is undimmed once the picker has shown.
        QObject::connect(navigation, &NavigationStack::didShow, view, [row, view](QWidget *shown) {
            if (shown == view && row)
                row->setRowAlpha(1.0);
        });
        navigation->presentFullScreen(view, true);
    };
    // The row fades to 0.5 over 300 ms and the picker opens when the fade ends. With no row, it
    // opens at once.
    if (row)
        row->animateRowAlpha(kOpenedRowAlpha, kPickerFadeMs, present);
    else
        present();
}
