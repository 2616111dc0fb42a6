/*
 * Builds the four swipe slots from the settings on each call. Check and postpone are always
 * offered. Delete is offered only while USERDEF_DERUR_IN_DELCMD is 0, and hand-over only while
 * USERDEF_VRL_LINK_ON is non-zero. An empty DerurSlot turns that swipe off.
 */
#include "daylist/rows/swipestates.h"

#include "daylist/host/daylistkeys.h"
#include "toolkit/style/styleinputs.h"

DerurSlots SwipeStates::current()
{
    const bool deleteOnSwipe = StyleInputs::integerSetting(DayListKeys::USERDEF_DERUR_IN_DELCMD) == 0;
    const bool linked = StyleInputs::integerSetting(DayListKeys::USERDEF_VRL_LINK_ON) != 0;
    return {DerurSlot{kCheckIcon, kCheckColor},
            deleteOnSwipe ? DerurSlot{kDeleteIcon, kDeleteColor} : DerurSlot{},
            DerurSlot{kPostponeIcon, kPostponeColor},
            linked ? DerurSlot{kHandOverIcon, kHandOverColor} : DerurSlot{}};
}
