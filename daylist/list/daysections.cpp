#include "daylist/list/daysections.h"

#include "daylist/host/daylistkeys.h"
#include "toolkit/style/styleinputs.h"

DaySections DaySections::current()
{
    return fromAlldayUnder(StyleInputs::integerSetting(DayListKeys::USERDEF_ALLDAYUNDER));
}
