/*
 * Deletes one occurrence in two stages. On the next turn of the event loop the row leaves the
 * table. The store removal follows 0.3 s later and then reorders the list. commitDelete is the
 * entry point. An event with attendees first gets an action sheet, and its YES handler finds the
 * occurrence again before removing it. In a result list the table is dimmed to half opacity
 * instead of losing a row, and doEventRemove puts the opacity back to 1.
 */
#include "daylist/rows/rowdeletion.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/delayedblock.h"
#include "core/foundation/localizer.h"
#include "daylist/host/listoverlays.h"
#include "daylist/list/daylistcontent.h"
#include "daylist/list/listday.h"
#include "daylist/list/listreload.h"
#include "daylist/rows/rowoccurrence.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/sheets/alertpresenter.h"
#include "toolkit/sound/soundutil.h"

#include <QTimer>

void RowDeletion::commitDelete(const CalendarEvent &event)
{
    // A null event, such as an occurrence no longer in the list, deletes nothing.
    if (event.isNull())
        return;
    if (!event.hasAttendees()) {
        doEventRemove_base(event);
        return;
    }
    // An invitation: asked first, after the current call.
    QTimer::singleShot(0, &m_list.screen, [this, event] {
        AlertRequest request;
        request.kind = AlertRequest::Kind::ActionSheet;
        request.message = L(QStringLiteral("DELETE_CONF_hasAttendees"));
        // YES acts on the occurrence as the list holds it when pressed. NO has no handler and only
        // closes the sheet.
        request.actions.append({QStringLiteral("YES"), AlertAction::Style::Default,
                                RowOccurrence::later(m_list.screen, m_list.content, event,
                                                     [this](const CalendarEvent &current) {
                                                         doEventRemove_base(current);
                                                     })});
        request.actions.append({QStringLiteral("NO"), AlertAction::Style::Default, {}});
        RowOccurrence::anchorSheetOnTablet(m_list.screen, request);
        AlertPresenter::current().present(&m_list.screen, request);
    });
}

void RowDeletion::doEventRemove_base(const CalendarEvent &event)
{
    // The notification is cancelled at once, before the row or the store change.
    EventManager::sharedManager()->cancelNotificationEvent(event);
    QTimer::singleShot(0, &m_list.screen, [this, event] {
        // A result list dims the whole table instead of animating a row, and refreshOrder later
        // redraws it.
        if (m_list.day.isSearchMode()) {
            ViewLayer::of(&m_list.table)->setOpacity(kSearchDimmedAlpha);
            return;
        }
        tagetCellRemoveAnimation(event);
        m_overlays.showWaitView(nullptr);
    });
    // The store removal starts 0.3 s after this call, once the row has slid out.
    performBlock(&m_list.screen, [this, event] { doEventRemove(event); }, kStoreRemovalSeconds);
}

void RowDeletion::tagetCellRemoveAnimation(const CalendarEvent &event)
{
    // The exact occurrence, wherever it stands now; a row that was not
    // there to remove leaves the table to be drawn again from the lists.
    const IndexPath path = m_list.content.removeOccurrence(event);
    // An invalid path means the occurrence was not in the lists, so the whole table is redrawn
    // instead.
    if (path.isValid())
        m_list.table.deleteRow(path);
    else
        m_list.table.reloadData();
}

void RowDeletion::doEventRemove(const CalendarEvent &event)
{
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_DEL);
    // A refused removal shows its code and description; the reload below
    // brings the row back.
    (void)EventManager::sharedManager()->eventRemove(event, EventSpan::ThisEvent);
    // The reload runs after the store call whatever that call returned, so a refused removal
    // brings the row back.
    m_list.reload.refreshOrder();
    // Only a layer the table already has gets its opacity back. With no layer, nothing is set.
    if (ViewLayer *layer = ViewLayer::existing(&m_list.table))
        layer->setOpacity(1.0);
}
