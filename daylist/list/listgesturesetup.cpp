#include "daylist/list/listgesturesetup.h"

#include "daylist/host/listhost.h"
#include "daylist/list/plovikviewcontroller.h"
#include "daylist/quickbar/quickbar.h"

namespace ListGestureSetup {

ListGestures::Parts partsOf(PlovikViewController &list, ListGestureHost &host)
{
    const ListHost &app = list.appdel();
    return ListGestures::Parts{list,
                               list.content(),
                               *list.myTableView(),
                               list,
                               list,
                               list,
                               app.screens,
                               app.editing,
                               AddFromList(list, app.navigation, app.editing, app.screens, host)};
}

void installOn(PlovikViewController &list, ListGestureHost &host)
{
    list.setGestureHandler(std::make_unique<ListGestures>(partsOf(list, host), host));
    list.setQuickBarHandler(makeQuickBar(list, host));
}

std::unique_ptr<QuickBar> makeQuickBar(PlovikViewController &list, ListGestureHost &host)
{
    const ListHost &app = list.appdel();
    return std::make_unique<QuickBar>(
        QuickBar::Parts{list, list.content(), *list.myTableView(), list, app.overlays, app.editing, app.navigation},
        host);
}

} // namespace ListGestureSetup
