#include "daylist/quickbar/quickbarcalendarfirst.h"

#include "daylist/host/calendarpicker.h"
#include "daylist/host/listhost.h"
#include "daylist/host/listgesturehost.h"
#include "daylist/list/listgesturehandler.h"
#include "daylist/list/plovikviewcontroller.h"
#include "daylist/quickbar/quickbarmenus.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/navigation/navigationstack.h"

void QuickBarCalendarFirst::pressHeld(QuickMenuButton *button, bool isHour)
{
    if (!button)
        return;
    UtilAnime::animationFukuramuBtn(button, QStringLiteral("animation_scale_quickadd_button"));
    if (m_picker)
        return;
    const ListHost &appdel = m_list.appdel();
    NavigationStack *navigation = &appdel.navigation;
    CalendarPicker *picker = navigation ? appdel.editing.makeCalendarPicker() : nullptr;
    if (!picker)
        return;
    picker->setUseNoAvailableCalendar(false);
    QWidget *view = picker->view();
    m_picker = view;
    picker->setCompletionBlock([this, guard = QPointer<QuickBarMenus>(&m_menus),
                                navigation = QPointer<NavigationStack>(navigation), view = QPointer<QWidget>(view),
                                button = QPointer<QuickMenuButton>(button),
                                isHour](const std::optional<QString> &calendarIdentifier) {
        const bool presented = navigation && view && navigation->presentedScreen() == view;
        // This goes with the menus.
        if (!guard) {
            if (presented)
                navigation->dismiss(true);
            return;
        }
        m_picker = nullptr;
        // Without its button the choice has nothing left to add.
        if (!calendarIdentifier || !button) {
            m_menus.hideSideOpenMenu();
            if (presented)
                navigation->dismiss(true);
            return;
        }
        if (ListGestureHandler *adds = m_list.gestureHandler())
            adds->setNextAddDefCalID(*calendarIdentifier);
        m_host.upScreenDuration(1.0);
        if (presented)
            navigation->dismiss(false);
        // Gone: the choice goes on as if the button had been tapped.
        if (isHour)
            m_menus.tapQbHourBtn(button);
        else
            m_menus.tapQbMinBtn(button);
    });
    navigation->presentFullScreen(view, true);
}
