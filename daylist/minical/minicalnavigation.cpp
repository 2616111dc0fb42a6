#include "daylist/minical/minicalnavigation.h"

#include "daylist/header/daytopbar.h"
#include "daylist/list/plovikviewcontroller.h"
#include "daylist/minical/listnavigationhost.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/controls/textlabel.h"
#include "toolkit/sound/soundutil.h"

void MiniCalNavigation::tapOpenList(bool fromTopBar)
{
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_OPENVIEW);
    const DayTopBar *bar = m_list.topBar();
    UtilAnime::bowa_anime(bar->lblDispDate());
    UtilAnime::bowa_anime(bar->lblDispDateWeek());
    UtilAnime::bowa_anime(bar->lblDispDateYearMonth());
    if (fromTopBar)
        m_host.openMinical();
    else
        m_host.openMinicalBot();
}

void MiniCalNavigation::minicalLongPressed(GesturePhase)
{
    m_host.showSearchView();
}
