#include "editing/editor/eventedittable.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/commondateformtools.h"
#include "core/foundation/localizer.h"
#include "editing/editor/eventeditcelldate.h"
#include "editing/editor/eventeditcelltextview.h"
#include "editing/editor/eventeditsections.h"
#include "editing/editor/eventeditdraft.h"
#include "editing/editor/eventeditexits.h"
#include "editing/editor/eventeditsubscreens.h"
#include "editing/presenting/detailrow.h"
#include "editing/presenting/editlook.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/controls/uiblockswitch.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/style/styleinputs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

namespace Sections = EventEditSections;

const QString kStarOn = QStringLiteral("bigstar_on.png");
const QString kStarOff = QStringLiteral("bigstar_off.png");
const QString kStarDisabled = QStringLiteral("bigstar_disable.png");

SkinImage artImage(const QString &name)
{
    SkinImage image;
    image.name = name;
    image.image = ImageStore::sharedInstance().imageNamed(name);
    return image;
}

// A text followed by a line feed, as the text rows show it; nothing when empty.
QString withLineFeed(const QString &text)
{
    return text.isEmpty() ? QString() : text + QLatin1Char('\n');
}

const QString kTextCellId = QStringLiteral("EventEditCellTextView");
const QString kDateCellId = QStringLiteral("EventEditCellDate");
const QString kValueCellId = QStringLiteral("value1");

// A row of the kind from the list's pool, put back at rest, or a new one.
template<typename Row>
Row *rowOfKind(SectionedList &list, const QString &reuseId)
{
    if (ListRow *pooled = list.dequeueReusableRow(reuseId))
        return static_cast<Row *>(pooled);
    return new Row;
}

DetailRow *valueRow(SectionedList &list, const QString &text, bool disclosure)
{
    DetailRow *row = DetailRow::dequeue(list, kValueCellId);
    row->setText(text);
    if (disclosure)
        row->setAccessory(DetailRow::Accessory::DisclosureIndicator);
    return row;
}

} // namespace

EventEditTable::EventEditTable(SectionedList &list, EventEditDraft &draft, EventEditExits &exits)
    : m_list(list), m_draft(draft), m_exits(exits)
{
}

EventEditTable::~EventEditTable() = default;

const EventEditPresets &EventEditTable::presets()
{
    if (!m_presets)
        m_presets = std::make_unique<EventEditPresets>();
    return *m_presets;
}

void EventEditTable::reloadTable()
{
    m_list.reloadData();
}

void EventEditTable::reloadRow(int logicalSection, int row)
{
    const int section = Sections::tableSection(logicalSection, detached());
    if (section >= 0 && row >= 0 && row < m_list.numberOfRows(section))
        m_list.reloadRows({IndexPath{section, row}});
}

void EventEditTable::scrollRowToMiddle(int logicalSection, int row)
{
    const int section = Sections::tableSection(logicalSection, detached());
    if (section >= 0 && row >= 0 && row < m_list.numberOfRows(section))
        m_list.scrollToRow({section, row}, SectionedList::ScrollPosition::Middle, false);
}

void EventEditTable::finishRow(int logicalSection, int row, bool changed, QWidget *subScreen)
{
    if (changed)
        reloadRow(logicalSection, row);
    scrollRowToMiddle(logicalSection, row);
    EventEditSubScreens::dismiss(subScreen, true);
}

void EventEditTable::changeAlldat(bool on)
{
    if (m_exits.isClosed())
        return;
    m_draft.setAllDay(on);
    reloadTable();
}

void EventEditTable::changeStar()
{
    if (m_exits.isClosed())
        return;
    if (QWidget *button = m_starButton)
        UtilAnime::animationFukuramu2Btn(button, QStringLiteral("animation_ChangeStar_button"));
    m_draft.setStar(!m_draft.star());
    refreshStarButton();
}

bool EventEditTable::detached() const
{
    return m_draft.edited().isDetached();
}

int EventEditTable::logicalSection(int tableSection) const
{
    return Sections::sectionIndDetachHosei(tableSection, detached());
}

int EventEditTable::numberOfSections() const
{
    return Sections::numberOfSections(detached());
}

int EventEditTable::numberOfRows(int section) const
{
    return Sections::numberOfRows(logicalSection(section), m_draft.edited());
}

int EventEditTable::rowHeight(const IndexPath &indexPath) const
{
    return Sections::rowHeight(logicalSection(indexPath.section), indexPath.row);
}

int EventEditTable::headerHeight(int) const
{
    return Sections::kHeaderHeight;
}

int EventEditTable::footerHeight(int section) const
{
    return section == numberOfSections() - 1 ? Sections::kLastFooterHeight : Sections::kFooterHeight;
}

QWidget *EventEditTable::footerAt(SectionedList &list, int section)
{
    if (section != numberOfSections() - 1 || m_draft.isNew())
        return nullptr;
    return makeDeleteFooter(list);
}

QWidget *EventEditTable::makeDeleteFooter(SectionedList &list)
{
    auto *footer = new QWidget;
    footer->resize(list.viewport()->width(), kDeleteFooterHeight);
    auto *button = new QPushButton(L(QStringLiteral("Delete_Event")), footer);
    button->setObjectName(QStringLiteral("deleteButton"));
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setPixelSize(20);
    font.setBold(true);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgb(230, 102, 51); color: white; border: none;"
                                         " border-radius: 8px; }"
                                         "QPushButton:pressed { background: rgb(196, 86, 43); }"
                                         "QPushButton:disabled { background: rgb(230, 160, 130); }"));
    const int width = list.viewport()->width();
    button->setGeometry(width > 320 ? QRect(50, 10, width - 100, 44) : QRect(10, 10, 300, 44));
    QObject::connect(button, &QPushButton::clicked, button, [this] { m_exits.tapDelete(); });
    m_deleteButton = button;
    return footer;
}

ListRow *EventEditTable::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    const int logical = logicalSection(indexPath.section);
    ListRow *cell = nullptr;
    switch (logical) {
    case Sections::TitleLocation:
    case Sections::Url:
    case Sections::Notes:
        cell = makeTextCell(list, logical, indexPath.row);
        break;
    case Sections::Dates:
        cell = rowOfKind<EventEditCellDate>(list, kDateCellId);
        break;
    case Sections::AllDay:
        cell = valueRow(list, L(QStringLiteral("All-day")), false);
        break;
    case Sections::Star:
        cell = makeStarCell(list);
        break;
    case Sections::Repeat:
        cell = valueRow(list, L(QStringLiteral("Repeat")), true);
        break;
    case Sections::Alerts:
        cell = valueRow(list, L(indexPath.row == 0 ? QStringLiteral("Alert") : QStringLiteral("Second Alert")), true);
        break;
    default:
        cell = valueRow(list, L(QStringLiteral("Calendar")), true);
        break;
    }
    refleshCellValue(*cell, indexPath);
    return cell;
}

ListRow *EventEditTable::makeTextCell(SectionedList &list, int logical, int row)
{
    auto *cell = rowOfKind<EventEditCellTextView>(list, kTextCellId);
    if (logical == Sections::TitleLocation) {
        cell->setTag(row == 0 ? 1 : 2);
        cell->setPlaceholderText(L(row == 0 ? QStringLiteral("Title") : QStringLiteral("Location")));
    } else if (logical == Sections::Url) {
        cell->setTag(3);
        cell->setPlaceholderText(QStringLiteral("   URL"));
    } else {
        cell->setTag(4);
        cell->setPlaceholderText(QStringLiteral("   NOTES"));
    }
    cell->setHeight(Sections::rowHeight(logical, row));
    return cell;
}

ListRow *EventEditTable::makeStarCell(SectionedList &list)
{
    DetailRow *row = valueRow(list, L(QStringLiteral("starstar")), false);
    auto *button = new SkinButton;
    button->setObjectName(QStringLiteral("starButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->resize(kStarButtonWidth, kStarButtonHeight);
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { changeStar(); });
    if (!EventManager::sharedManager()->canStarEvent(m_draft.edited())) {
        button->setEnabled(false);
        ViewLayer::of(button)->setOpacity(0.5);
    }
    row->setAccessoryView(button);
    m_starButton = button;
    return row;
}

void EventEditTable::refreshStarButton()
{
    if (m_starButton) {
        m_starButton->setImage(artImage(!m_starButton->isEnabled() ? kStarDisabled
                                        : m_draft.star()           ? kStarOn
                                                                    : kStarOff));
    }
}

void EventEditTable::refleshCellValue(ListRow &cell, const IndexPath &indexPath)
{
    const CalendarEvent &event = m_draft.edited();
    switch (logicalSection(indexPath.section)) {
    case Sections::TitleLocation:
    case Sections::Url:
    case Sections::Notes: {
        auto &text = static_cast<EventEditCellTextView &>(cell);
        switch (text.tag()) {
        case 1:
            text.setText(withLineFeed(event.title()));
            break;
        case 2:
            text.setText(withLineFeed(event.location()));
            break;
        case 3:
            text.setText(event.url().isEmpty() ? QString() : withLineFeed(event.url().toString(QUrl::FullyEncoded)));
            break;
        default:
            text.setLinkedText(withLineFeed(event.notes()));
            break;
        }
        break;
    }
    case Sections::Dates: {
        auto &dates = static_cast<EventEditCellDate &>(cell);
        dates.lblStartTitle()->setText(L(QStringLiteral("Starts")));
        dates.lblEndTitle()->setText(L(QStringLiteral("Ends")));
        dates.lblStartDate()->setText(CommonDateFormTools::formatstringEventStartEnd(event.startDate(), event.isAllDay()));
        dates.lblEndDate()->setText(CommonDateFormTools::formatstringEventStartEnd(event.endDate(), event.isAllDay()));
        break;
    }
    case Sections::AllDay: {
        auto &row = static_cast<DetailRow &>(cell);
        auto *toggle = UIBlockSwitch::switchWithState(event.isAllDay(), [this](bool on) { changeAlldat(on); });
        toggle->setObjectName(QStringLiteral("allDaySwitch"));
        toggle->resize(toggle->sizeHint());
        row.setAccessoryView(toggle);
        break;
    }
    case Sections::Star:
        refreshStarButton();
        break;
    case Sections::Repeat: {
        const QList<RecurrenceRule> rules = event.recurrenceRules();
        std::optional<RecurrenceRule> rule;
        if (indexPath.row < rules.size())
            rule = rules[indexPath.row];
        static_cast<DetailRow &>(cell).setDetailText(presets().ruleTextFromRule(rule));
        break;
    }
    case Sections::Alerts: {
        const QList<EventAlarm> alarms = event.alarms();
        std::optional<EventAlarm> alarm;
        if (indexPath.row < alarms.size())
            alarm = alarms[indexPath.row];
        static_cast<DetailRow &>(cell).setDetailText(presets().alarmTextFromAlarm(alarm));
        break;
    }
    default: {
        const EventCalendar calendar = event.calendar();
        static_cast<DetailRow &>(cell).setDetailText(calendar.isNull() ? QStringLiteral("---") : calendar.title());
        break;
    }
    }
}
