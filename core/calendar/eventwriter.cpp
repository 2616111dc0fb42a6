#include "core/calendar/eventwriter.h"

#include "core/calendar/eventhistories.h"
#include "core/calendar/eventrules.h"
#include "core/calendar/eventstoreholder.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/interfaces/coreshell.h"
#include "core/moves/commoneventtools.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEventWriter, "plovik.eventmanager")

EventWriter::EventWriter(EventStoreHolder &store, EventHistories &histories, std::function<void()> rebuild)
    : m_store(store), m_histories(histories), m_rebuild(std::move(rebuild))
{
}

bool EventWriter::eventSave(CalendarEvent &event)
{
    if (const auto store = m_store.eventStore())
        CommonEventTools::determineDateChangeWithEvent(event, *store);
    return eventSave(event, EventSpan::ThisEvent);
}

bool EventWriter::eventSave(CalendarEvent &event, EventSpan span)
{
    const bool ownChangeBefore = m_flgCalNotifDeRefresh.exchange(true);
    const QString title = event.title();
    const QString mark = EventRules::checkmark();
    if (!title.isEmpty() && (mark.isEmpty() || !title.startsWith(mark)))
        m_histories.addTitle(title);
    if (!event.notes().isNull())
        m_histories.addNotes(event.notes());

    const auto store = m_store.eventStore();
    StoreError error;
    if (!store)
        error = StoreError::make(StoreError::NoCalendar);
    else if (store->saveEvent(event, span, false, &error))
        return true;
    // Nothing changed, so no change of our own is on its way.
    m_flgCalNotifDeRefresh = ownChangeBefore;
    reportSaveFailure(error);
    return false;
}

void EventWriter::reportSaveFailure(const StoreError &error)
{
    const auto shell = CoreShell::current();
    const int code = error.code();
    const QString generic = QStringLiteral("[%1] %2").arg(code).arg(error.localizedDescription());
    bool rebuild = false;
    if (code == StoreError::NoCalendar) {
        shell->alertMsg(L(QStringLiteral("EVENTSAVE_RROR_001_MES")));
        rebuild = true;
    } else if (code == StoreError::OccurrenceCollision && CommonLangTools::isJa()) {
        shell->alertMsg(QStringLiteral("同じ繰り返し予定が、同じ日になるような移動はできません。"));
    } else if (code == StoreError::StaleData) {
        // Stale data needs a fresh store in every language; only the text differs.
        shell->alertMsg(CommonLangTools::isJa()
                            ? QStringLiteral("カレンダーエラーです。再度操作をお試しください。\n"
                                             "頻発するようであれば、一旦アプリを終了してください。")
                            : generic);
        rebuild = true;
    } else {
        shell->alertMsg(generic);
    }
    if (rebuild)
        m_rebuild();
    shell->refreshOrder(0);
}

bool EventWriter::commitEvent()
{
    const auto store = m_store.eventStore();
    StoreError error;
    const bool committed = store && store->commit(&error);
    if (!committed) {
        qCWarning(lcEventWriter) << "commit failed:" << error.code() << error.localizedDescription();
        m_rebuild();
        CoreShell::current()->alertMsg(QStringLiteral("カレンダーエラー。リロードします"));
    }
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_SEND_WATCH);
    return committed;
}

bool EventWriter::eventRemove(const CalendarEvent &event, EventSpan span)
{
    StoreError error;
    if (eventRemoveQuietly(event, span, &error))
        return true;
    CoreShell::current()->alertMsg(
        QStringLiteral("[%1] %2").arg(error.code()).arg(error.localizedDescription()));
    return false;
}

bool EventWriter::eventRemoveQuietly(const CalendarEvent &event, EventSpan span, StoreError *error)
{
    const bool ownChangeBefore = m_flgCalNotifDeRefresh.exchange(true);
    const auto store = m_store.eventStore();
    StoreError failure;
    if (!store)
        failure = StoreError::make(StoreError::NoCalendar);
    else if (store->removeEvent(event, span, &failure))
        return true;
    // Nothing changed, so no change of our own is on its way.
    m_flgCalNotifDeRefresh = ownChangeBefore;
    if (error)
        *error = failure;
    return false;
}
