#include "editing/editor/eventeditrowactions.h"

#include "core/calendar/eventmanager.h"
#include "daylist/host/calendarpicker.h"
#include "editing/dates/dateeditviewcontroller.h"
#include "editing/editor/eventeditsections.h"
#include "editing/editor/eventeditsubscreens.h"
#include "editing/editor/eventeditviewcontroller.h"
#include "editing/items/itemselectsubviewcontroller.h"

#include <QPointer>

#include <memory>

namespace {

namespace Sections = EventEditSections;
using Slot = EventEditSubScreens::Slot;

// The row of a preset's index in a chooser: none for a rule or an alarm that
// matches no preset, the first row for none at all.
std::optional<IndexPath> chooserRow(int presetIndex)
{
    if (presetIndex == EventEditPresets::kNone)
        return IndexPath{0, 0};
    if (presetIndex < 0)
        return std::nullopt;
    return IndexPath{0, presetIndex};
}

} // namespace

void EventEditRowActions::cellTapActionWithIndexPath(const IndexPath &tablePath)
{
    switch (Sections::sectionIndDetachHosei(tablePath.section, m_editor.targetEvent().isDetached())) {
    case Sections::TitleLocation:
        if (tablePath.row == 0)
            m_textRows.openInputTitleViewAnimated(true);
        else
            m_textRows.openLocation();
        break;
    case Sections::Dates:
        openDates();
        break;
    case Sections::Repeat:
        openRepeat(tablePath.row);
        break;
    case Sections::Alerts:
        openAlert(tablePath.row);
        break;
    case Sections::CalendarRow:
        openCalendar();
        break;
    case Sections::Url:
        m_textRows.openUrl();
        break;
    case Sections::Notes:
        m_textRows.openNotes();
        break;
    default:
        // The switch and the star act by themselves.
        break;
    }
}

void EventEditRowActions::openDates()
{
    const CalendarEvent &event = m_editor.targetEvent();
    auto *dates = new DateEditViewController;
    dates->setStartDate(event.startDate());
    dates->setEndDate(event.endDate());
    dates->setAllDay(event.isAllDay());
    QPointer<EventEditViewController> owner(&m_editor);
    QPointer<DateEditViewController> guard(dates);
    auto answered = std::make_shared<bool>(false);
    const auto completion = [owner, guard, answered](const QDateTime &start, const QDateTime &end, bool allDay) {
        if (std::exchange(*answered, true) || !owner)
            return;
        if (start.isValid()) {
            CalendarEvent &edited = owner->editedEvent();
            edited.setAllDay(allDay);
            edited.setStartDate(start);
            edited.setEndDate(end);
        }
        // After the date editor's own call has returned.
        QMetaObject::invokeMethod(
            owner,
            [owner, guard] {
                owner->reloadRow(Sections::AllDay, 0);
                owner->reloadRow(Sections::Dates, 0);
                owner->scrollRowToMiddle(Sections::Dates, 0);
                EventEditSubScreens::dismiss(guard, true);
                owner->releaseSubScreen(Slot::DataEdit);
            },
            Qt::QueuedConnection);
    };
    dates->setCompletionBlock(completion);
    m_editor.holdSubScreen(Slot::DataEdit, dates, [completion] { completion({}, {}, false); });
    m_editor.presentSubScreen(dates);
}

void EventEditRowActions::openRepeat(int row)
{
    const EventEditPresets &presets = m_editor.presets();
    const QList<RecurrenceRule> rules = m_editor.targetEvent().recurrenceRules();
    std::optional<RecurrenceRule> current;
    if (row < rules.size())
        current = rules[row];
    auto *chooser = new ItemSelectSubViewController;
    // Every text but the one for other rules.
    chooser->setItems(presets.arPrSetRuleNames().mid(0, presets.arPrSetRules().size()));
    chooser->setSelectedIndex(chooserRow(presets.indexFromRule(current)));
    chooser->setTapReturn(true);
    QPointer<EventEditViewController> owner(&m_editor);
    QPointer<ItemSelectSubViewController> guard(chooser);
    auto answered = std::make_shared<bool>(false);
    const auto completion = [owner, guard, answered, row](const std::optional<IndexPath> &chosen) {
        if (std::exchange(*answered, true) || !owner)
            return;
        const int rowsBefore = Sections::numberOfRows(Sections::Repeat, owner->targetEvent());
        if (chosen) {
            CalendarEvent &edited = owner->editedEvent();
            QList<RecurrenceRule> changed = edited.recurrenceRules();
            if (row < changed.size())
                changed.removeAt(row);
            if (const std::optional<RecurrenceRule> preset = owner->presets().ruleFromIndex(chosen->row))
                changed.append(*preset);
            edited.setRecurrenceRules(changed);
        }
        // A row fewer or more: the whole table.
        if (Sections::numberOfRows(Sections::Repeat, owner->targetEvent()) != rowsBefore)
            owner->reloadTable();
        owner->finishRow(Sections::Repeat, std::min(row, rowsBefore - 1), chosen.has_value(), guard);
    };
    chooser->setCompletionBlock(completion);
    m_editor.holdSubScreen(Slot::ItemSelect, chooser, [completion] { completion(std::nullopt); });
    m_editor.presentSubScreen(chooser);
}

void EventEditRowActions::openAlert(int row)
{
    const EventEditPresets &presets = m_editor.presets();
    const QList<EventAlarm> alarms = m_editor.targetEvent().alarms();
    std::optional<EventAlarm> current;
    if (row < alarms.size())
        current = alarms[row];
    auto *chooser = new ItemSelectSubViewController;
    chooser->setItems(presets.arAlermNames());
    chooser->setSelectedIndex(chooserRow(presets.indexFromAlarm(current)));
    chooser->setTapReturn(true);
    QPointer<EventEditViewController> owner(&m_editor);
    QPointer<ItemSelectSubViewController> guard(chooser);
    auto answered = std::make_shared<bool>(false);
    const auto completion = [owner, guard, answered, row](const std::optional<IndexPath> &chosen) {
        if (std::exchange(*answered, true) || !owner)
            return;
        if (chosen) {
            CalendarEvent &edited = owner->editedEvent();
            QList<EventAlarm> changed = edited.alarms();
            if (row < changed.size())
                changed.removeAt(row);
            if (const std::optional<EventAlarm> preset = owner->presets().alarmFromIndex(chosen->row))
                changed.append(*preset);
            edited.setAlarms(changed);
            // The number of alert rows may change.
            owner->reloadTable();
        }
        owner->finishRow(Sections::Alerts, std::min(row, Sections::numberOfRows(Sections::Alerts, owner->targetEvent()) - 1),
                         false, guard);
    };
    chooser->setCompletionBlock(completion);
    m_editor.holdSubScreen(Slot::ItemSelect, chooser, [completion] { completion(std::nullopt); });
    m_editor.presentSubScreen(chooser);
}

void EventEditRowActions::openCalendar()
{
    CalendarPicker *picker = m_editor.makeCalendarPicker();
    if (!picker)
        return;
    picker->setUseNoAvailableCalendar(false);
    picker->setSelectedCalId(m_editor.targetEvent().calendar().calendarIdentifier());
    QPointer<EventEditViewController> owner(&m_editor);
    QPointer<QWidget> view(picker->view());
    auto answered = std::make_shared<bool>(false);
    const auto completion = [owner, view, answered](const std::optional<QString> &calendarId) {
        if (std::exchange(*answered, true) || !owner)
            return;
        if (calendarId) {
            owner->editedEvent().setCalendar(EventManager::sharedManager()->calendarAtCalendarIdentifier(*calendarId));
            // A calendar gone meanwhile: the first that takes events.
            owner->ensureCalendar();
        }
        owner->reloadTable();
        EventEditSubScreens::dismiss(view, true);
    };
    picker->setCompletionBlock(completion);
    m_editor.holdSubScreen(Slot::ChoiceCal, picker->view(), [completion] { completion(std::nullopt); });
    m_editor.presentSubScreen(picker->view());
}
