#include "settings/calendars/choicecalendarview.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/localizer.h"
#include "core/foundation/postnames.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "settings/calendars/calendarrow.h"
#include "settings/colors/settingcalcolorviewcontroller.h"
#include "settings/host/settingsappdelegate.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/style/calendarcolor.h"
#include "toolkit/style/styleinputs.h"

#include <algorithm>

namespace {

constexpr int kButtonSide = 30;
constexpr int kButtonY = 7;
constexpr int kNarrowScreen = 320;

} // namespace

choicecalendarView::choicecalendarView(SettingsAppDelegate &host, QWidget *parent)
    : CalendarListScreen(parent), m_host(host), m_saveKeyCalName(SettingsKeys::choiceCalendarName),
      m_saveKeyCalTitle(SettingsKeys::choiceCalendarTitle)
{
    connect(myTableView(), &SectionedList::rowTapped, this, &choicecalendarView::rowTapped);
}

void choicecalendarView::viewDidLoad()
{
    _init_();
    CalendarListScreen::viewDidLoad();
    observeForeground([this] { _init_(); });
}

void choicecalendarView::_init_()
{
    const QList<EventCalendar> calendars = EventManager::sharedManager()->calendars();
    m_dicSources.clear();
    for (const EventCalendar &calendar : calendars) {
        if (!calendar.sourceTitle().isEmpty())
            m_dicSources[calendar.sourceTitle()].append(calendar);
    }
    m_arSourceNames = m_dicSources.keys();
    std::sort(m_arSourceNames.begin(), m_arSourceNames.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });

    const QStringList stored =
        UserDefManager::sharedManager()->userDefault()->stringArrayForKey(m_saveKeyCalName).value_or(QStringList{});
    m_arChoicedCal.clear();
    for (const EventCalendar &calendar : calendars) {
        if (stored.contains(calendar.calendarIdentifier()))
            m_arChoicedCal.append(calendar);
    }
    if (calendars.isEmpty())
        m_util.alertMsg(L(QStringLiteral("ENABLE_PRIVACY_MESSAGE")));
    if (m_arChoicedCal.isEmpty())
        m_arChoicedCal = calendars;
    saveChoiceCal();
    // The rows shown are the calendars just read, so a tap acts on the calendar it shows.
    if (isViewLoaded())
        myTableView()->reloadData();
}

void choicecalendarView::saveChoiceCal()
{
    QStringList identifiers;
    QStringList titles;
    for (const EventCalendar &calendar : std::as_const(m_arChoicedCal)) {
        if (!calendar.calendarIdentifier().isEmpty())
            identifiers << calendar.calendarIdentifier();
        if (!calendar.title().isEmpty())
            titles << calendar.title();
    }
    const auto defaults = UserDefManager::sharedManager()->userDefault();
    defaults->setValue(m_saveKeyCalName, identifiers);
    defaults->setValue(m_saveKeyCalTitle, titles);
    defaults->synchronize();
    EventManager::sharedManager()->resetSelectedCalList();
}

int choicecalendarView::numberOfRows(int section) const
{
    return int(m_dicSources.value(m_arSourceNames.value(section)).size());
}

EventCalendar choicecalendarView::calendarForIndexPath(const IndexPath &indexPath) const
{
    return m_dicSources.value(m_arSourceNames.value(indexPath.section)).value(indexPath.row);
}

bool choicecalendarView::isChosen(const EventCalendar &calendar) const
{
    return std::any_of(m_arChoicedCal.cbegin(), m_arChoicedCal.cend(), [&](const EventCalendar &chosen) {
        return chosen.calendarIdentifier() == calendar.calendarIdentifier();
    });
}

QString choicecalendarView::headerText(int section) const
{
    if (section == 0)
        return QStringLiteral("%1\n\n%2").arg(L(QStringLiteral("Please check the calendar used")),
                                              m_arSourceNames.value(0));
    return m_arSourceNames.value(section);
}

QString choicecalendarView::footerText(int section) const
{
    return section == numberOfSections() - 1 ? L(QStringLiteral("Please check the calendar used2")) : QString();
}

ListRow *choicecalendarView::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    auto *row = static_cast<CalendarRow *>(list.dequeueReusableRow(CalendarRow::reuseId()));
    if (!row) {
        const int x = StyleInputs::mainScreenWidth() > kNarrowScreen ? 50 : 16;
        row = new CalendarRow(CalendarRow::MarkKind::Button, QRect(x, kButtonY, kButtonSide, kButtonSide),
                              CalendarRow::DimPart::Content);
        CalendarColorMark *button = row->colorMark();
        connect(button, &QAbstractButton::clicked, this, [this, button] { openCalColor(button); });
    }
    const EventCalendar calendar = calendarForIndexPath(indexPath);
    row->setCalendar(calendar.title(), CalendarColor::displayColor(calendar));
    row->setChecked(isChosen(calendar));
    return row;
}

CalendarRow *choicecalendarView::rowForCalendar(const QString &calendarIdentifier) const
{
    for (ListRow *row : myTableView()->visibleRows()) {
        if (calendarForIndexPath(row->indexPath()).calendarIdentifier() == calendarIdentifier)
            return static_cast<CalendarRow *>(row);
    }
    return nullptr;
}

void choicecalendarView::rowTapped(const IndexPath &path)
{
    const EventCalendar calendar = calendarForIndexPath(path);
    if (calendar.isNull())
        return;
    const auto it = std::find_if(m_arChoicedCal.begin(), m_arChoicedCal.end(), [&](const EventCalendar &chosen) {
        return chosen.calendarIdentifier() == calendar.calendarIdentifier();
    });
    if (it != m_arChoicedCal.end())
        m_arChoicedCal.erase(it);
    else
        m_arChoicedCal.append(calendar);
    saveChoiceCal();
    myTableView()->reloadData();
    myTableView()->deselect();
    m_host.setFlgAllEventNeedReload(true);
}

void choicecalendarView::openCalColor(QWidget *button)
{
    QWidget *w = button;
    while (w && !qobject_cast<CalendarRow *>(w))
        w = w->parentWidget();
    const auto *row = qobject_cast<CalendarRow *>(w);
    if (!row)
        return;
    const EventCalendar calendar = calendarForIndexPath(myTableView()->indexPathForRow(row));
    NavigationStack *stack = NavigationStack::of(this);
    if (calendar.isNull() || !stack)
        return;
    auto *screen = new SettingCalColorViewController;
    screen->setCal(calendar);
    screen->setWindowTitle(L(QStringLiteral("Change_Cal_Color")));
    stack->push(screen, true);
}

void choicecalendarView::doCompleteBtn()
{
    closeScreen();
}

void choicecalendarView::viewWillAppear()
{
    // Colours changed on the colour screen show on return.
    myTableView()->reloadData();
}

void choicecalendarView::viewDidAppear()
{
    const auto settings = UserDefManager::sharedManager();
    if (settings->boolForKey(SettingsKeys::CALENDER_RECHECK_WARNING)) {
        PostNames::postToast(L(QStringLiteral("CALENDAR_WARNING3")));
        settings->setBool(false, SettingsKeys::CALENDER_RECHECK_WARNING);
    }
}

void choicecalendarView::viewWillDisappear()
{
    m_host.setAllReloadFlg();
    m_host.searchAllNextSchedule();
}
