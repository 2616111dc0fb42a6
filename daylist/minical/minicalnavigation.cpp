/*
 * Carries out the list's gestures that lead to the mini calendar or to search. A tap plays the
 * opening sound, pops the top bar's three date labels and asks the host for the calendar.
 */
#include "daylist/minical/minicalnavigation.h"

#include "daylist/header/daytopbar.h"
#include "daylist/minical/listnavigationhost.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/controls/textlabel.h"
#include "toolkit/sound/soundutil.h"

void MiniCalNavigation::tapOpenList(bool fromTopBar)
{
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_OPENVIEW);
    UtilAnime::bowa_anime(m_bar.lblDispDate());
    UtilAnime::bowa_anime(m_bar.lblDispDateWeek());
    UtilAnime::bowa_anime(m_bar.lblDispDateYearMonth());
    if (fromTopBar)
        m_host.openMinical();
    else
        m_host.openMinicalBot();
}

void MiniCalNavigation::minicalLongPressed(GesturePhase)
{
    m_host.showSearchView();
}
