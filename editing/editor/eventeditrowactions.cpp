#include "editing/editor/eventeditrowactions.h"

#include "core/calendar/eventmanager.h"
#include "daylist/host/calendarpicker.h"
#include "editing/dates/dateeditviewcontroller.h"
#include "editing/editor/eventeditsections.h"
#include "editing/editor/eventeditsubscreens.h"
#include "editing/editor/eventeditdraft.h"
#include "editing/editor/eventedittable.h"
#include "editing/editor/eventedittextrows.h"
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

// The item at a row, none past the end.
template <class T> std::optional<T> valueAt(const QList<T> &list, int row)
{
    return row >= 0 && row < list.size() ? std::optional<T>(list[row]) : std::nullopt;
}

// The list without the item at row (when there is one) and with the preset
// added (unless it is none).
template <class T> QList<T> replacedAt(QList<T> list, int row, const std::optional<T> &preset)
{
    if (row >= 0 && row < list.size())
        list.removeAt(row);
    if (preset)
        list.append(*preset);
    return list;
}

} // namespace

EventEditRowActions::EventEditRowActions(QWidget &screen, EventEditDraft &draft, EventEditTable &table,
                                         EventEditSubScreens &subScreens, EventEditTextRows &textRows,
                                         std::function<CalendarPicker *()> makeCalendarPicker)
    : m_screen(screen), m_draft(draft), m_table(table), m_subScreens(subScreens), m_textRows(textRows),
      m_makeCalendarPicker(std::move(makeCalendarPicker))
{
}

void EventEditRowActions::cellTapActionWithIndexPath(const IndexPath &tablePath)
{
    switch (Sections::sectionIndDetachHosei(tablePath.section, m_draft.edited().isDetached())) {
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
    const CalendarEvent &event = m_draft.edited();
    auto *dates = new DateEditViewController;
    dates->setStartDate(event.startDate());
    dates->setEndDate(event.endDate());
    dates->setAllDay(event.isAllDay());
    // The actions live as long as the editor's screen.
    QPointer<QWidget> owner(&m_screen);
    QPointer<DateEditViewController> guard(dates);
    auto answered = std::make_shared<bool>(false);
    const auto completion = [this, owner, guard, answered](const QDateTime &start, const QDateTime &end, bool allDay) {
        if (std::exchange(*answered, true) || !owner)
            return;
        if (start.isValid()) {
            CalendarEvent &edited = m_draft.edited();
            edited.setAllDay(allDay);
            edited.setStartDate(start);
            edited.setEndDate(end);
        }
        // After the date editor's own call has returned.
        QMetaObject::invokeMethod(
            owner,
            [this, guard] {
                m_table.reloadRow(Sections::AllDay, 0);
                m_table.reloadRow(Sections::Dates, 0);
                m_table.scrollRowToMiddle(Sections::Dates, 0);
                EventEditSubScreens::dismiss(guard, true);
                m_subScreens.release(Slot::DataEdit);
            },
            Qt::QueuedConnection);
    };
    dates->setCompletionBlock(completion);
    m_subScreens.hold(Slot::DataEdit, dates, [completion] { completion({}, {}, false); });
    m_subScreens.present(&m_screen, dates);
}

void EventEditRowActions::openChooser(const QStringList &items, int presetIndex, ChooserResult onResult)
{
    auto *chooser = new ItemSelectSubViewController;
    chooser->setItems(items);
    chooser->setSelectedIndex(chooserRow(presetIndex));
    chooser->setTapReturn(true);
    QPointer<QWidget> owner(&m_screen);
    QPointer<ItemSelectSubViewController> guard(chooser);
    auto answered = std::make_shared<bool>(false);
    const auto completion = [owner, guard, answered, onResult](const std::optional<IndexPath> &chosen) {
        if (std::exchange(*answered, true) || !owner)
            return;
        onResult(chosen, guard);
    };
    chooser->setCompletionBlock(completion);
    m_subScreens.hold(Slot::ItemSelect, chooser, [completion] { completion(std::nullopt); });
    m_subScreens.present(&m_screen, chooser);
}

void EventEditRowActions::openRepeat(int row)
{
    const EventEditPresets &presets = m_table.presets();
    // Every text but the one for other rules.
    const QStringList texts = presets.arPrSetRuleNames().mid(0, presets.arPrSetRules().size());
    const QList<RecurrenceRule> rules = m_draft.edited().recurrenceRules();
    openChooser(texts, presets.indexFromRule(valueAt(rules, row)),
                [this, row](const std::optional<IndexPath> &chosen, QWidget *chooser) {
                    const int rowsBefore = Sections::numberOfRows(Sections::Repeat, m_draft.edited());
                    if (chosen) {
                        CalendarEvent &edited = m_draft.edited();
                        edited.setRecurrenceRules(
                            replacedAt(edited.recurrenceRules(), row, m_table.presets().ruleFromIndex(chosen->row)));
                    }
                    // A row fewer or more: the whole table.
                    if (Sections::numberOfRows(Sections::Repeat, m_draft.edited()) != rowsBefore)
                        m_table.reloadTable();
                    m_table.finishRow(Sections::Repeat, std::min(row, rowsBefore - 1), chosen.has_value(), chooser);
                });
}

void EventEditRowActions::openAlert(int row)
{
    const EventEditPresets &presets = m_table.presets();
    const QList<EventAlarm> alarms = m_draft.edited().alarms();
    openChooser(presets.arAlermNames(), presets.indexFromAlarm(valueAt(alarms, row)),
                [this, row](const std::optional<IndexPath> &chosen, QWidget *chooser) {
                    if (chosen) {
                        CalendarEvent &edited = m_draft.edited();
                        edited.setAlarms(
                            replacedAt(edited.alarms(), row, m_table.presets().alarmFromIndex(chosen->row)));
                        // The number of alert rows may change.
                        m_table.reloadTable();
                    }
                    const int rows = Sections::numberOfRows(Sections::Alerts, m_draft.edited());
                    m_table.finishRow(Sections::Alerts, std::min(row, rows - 1), false, chooser);
                });
}

void EventEditRowActions::openCalendar()
{
    CalendarPicker *picker = m_makeCalendarPicker ? m_makeCalendarPicker() : nullptr;
    if (!picker)
        return;
    picker->setUseNoAvailableCalendar(false);
    picker->setSelectedCalId(m_draft.edited().calendar().calendarIdentifier());
    QPointer<QWidget> owner(&m_screen);
    QPointer<QWidget> view(picker->view());
    auto answered = std::make_shared<bool>(false);
    const auto completion = [this, owner, view, answered](const std::optional<QString> &calendarId) {
        if (std::exchange(*answered, true) || !owner)
            return;
        if (calendarId) {
            m_draft.edited().setCalendar(EventManager::sharedManager()->calendarAtCalendarIdentifier(*calendarId));
            // A calendar gone meanwhile: the first that takes events.
            m_draft.ensureCalendar();
        }
        m_table.reloadTable();
        EventEditSubScreens::dismiss(view, true);
    };
    picker->setCompletionBlock(completion);
    m_subScreens.hold(Slot::ChoiceCal, picker->view(), [completion] { completion(std::nullopt); });
    m_subScreens.present(&m_screen, picker->view());
}
