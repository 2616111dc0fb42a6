#include "shell/hosts/settingstabstandin.h"

#include "core/calendar/calfilterutil.h"
#include "core/foundation/localizer.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/settings/settingskeys.h"
#include "settings/calendars/choicecalendarview.h"
#include "settings/calendars/choicecalendarview2.h"
#include "settings/colors/settingcalcolorviewcontroller.h"
#include "settings/host/settingsappdelegate.h"
#include "toolkit/navigation/navigationstack.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcSettingsTab, "plovik.app", QtInfoMsg)

SettingsTabStandIn::SettingsTabStandIn(SettingsAppDelegate &host, QWidget *parent)
    : QWidget(parent), m_host(host), m_label(new QLabel(this))
{
    setWindowTitle(L("SETTINGS"));
    setAutoFillBackground(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(L("SETTINGS"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    NotificationCenter::defaultCenter().addObserver(this, PostNames::NOTIFICATION_ENTER_BACK_GROUND,
                                                    [this](const QVariantMap &) { enterBackTask(); });
}

SettingsTabStandIn::~SettingsTabStandIn()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void SettingsTabStandIn::openMenuAt(int menuKey)
{
    if (menuKey > kLastMenuKey)
        return;
    if (m_navigation)
        m_navigation->setBarHidden(false);
    m_openedMenu = menuKey;
    m_label->setText(QStringLiteral("%1\n#%2").arg(L("SETTINGS")).arg(menuKey));
    if (!m_navigation)
        return;
    if (menuKey == kSelectCalendarMenu) {
        CalFilterUtil::cancelFilter();
        m_host.resetSiboriBadge();
        auto *list = new choicecalendarView(m_host);
        list->setWindowTitle(L("SELECT CALENDAR"));
        m_navigation->push(list, true);
        qCInfo(lcSettingsTab) << "settings page" << menuKey << "is the calendar choice list";
    } else if (menuKey == kDefaultCalendarMenu) {
        auto *picker = new choicecalendarView2;
        picker->setUserdefKey(SettingsKeys::USERDEF_SETTINGS_DEF_CALENDAR);
        picker->setSectionMessage(L("SETTINGS_DEFAULT_CAL_MESSAGE"));
        picker->setWindowTitle(L("SETTINGS_DEFAULT_CAL"));
        m_navigation->push(picker, true);
        qCInfo(lcSettingsTab) << "settings page" << menuKey << "is the calendar for new events";
    }
}

void SettingsTabStandIn::enterBackTask()
{
    if (!m_navigation)
        return;
    if (qobject_cast<SettingCalColorViewController *>(m_navigation->topScreen()))
        m_navigation->pop(false);
    if (qobject_cast<choicecalendarView *>(m_navigation->topScreen()))
        m_navigation->pop(false);
    if (qobject_cast<choicecalendarView2 *>(m_navigation->topScreen()))
        m_navigation->pop(false);
}
