#include "daylist/quickbar/quickbarcalendarfirst.h"

#include "daylist/host/calendarpicker.h"
#include "daylist/host/editingscreens.h"
#include "daylist/host/listgesturehost.h"
#include "daylist/list/listadd.h"
#include "daylist/quickbar/quickmenuwidgets.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/navigation/navigationstack.h"

void QuickBarCalendarFirst::pressHeld(QuickMenuButton *button, bool isHour)
{
    if (!button)
        return;
    UtilAnime::animationFukuramuBtn(button, QStringLiteral("animation_scale_quickadd_button"));
    if (m_picker)
        return;
    CalendarPicker *picker = m_editing.makeCalendarPicker();
    if (!picker)
        return;
    picker->setUseNoAvailableCalendar(false);
    QWidget *view = picker->view();
    m_picker = view;
    picker->setCompletionBlock([this, guard = QPointer<QObject>(&m_life),
                                navigation = QPointer<NavigationStack>(&m_navigation), view = QPointer<QWidget>(view),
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
            m_closeMenus();
            if (presented)
                navigation->dismiss(true);
            return;
        }
        m_adds.setNextAddDefCalID(*calendarIdentifier);
        m_host.upScreenDuration(1.0);
        if (presented)
            navigation->dismiss(false);
        // Gone: the choice goes on as if the button had been tapped.
        m_tapButton(button, isHour);
    });
    m_navigation.presentFullScreen(view, true);
}
