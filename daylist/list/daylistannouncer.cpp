#include "daylist/list/daylistannouncer.h"

#include "core/foundation/localizer.h"
#include "daylist/host/daylistkeys.h"
#include "daylist/host/daylistscreens.h"
#include "daylist/host/listannouncements.h"
#include "daylist/list/daylistbadges.h"
#include "daylist/list/daylistcontent.h"
#include "toolkit/style/styleinputs.h"

void DayListAnnouncer::refreshBadge(bool isToday)
{
    const int unComp = m_content.unCompTaskCnt();
    const int red = m_content.redEventCount();
    if (const auto badge =
            DayListBadges::tabBadge(StyleInputs::integerSetting(DayListKeys::USERDEF_BADGEMODE), unComp, red))
        m_screens.setTabBadge(m_tab, *badge);
    if (!isToday)
        return;
    if (const auto number =
            DayListBadges::applicationBadge(StyleInputs::integerSetting(DayListKeys::USERDEF_APP_BADGE), unComp, red))
        m_appBadge.setApplicationIconBadgeNumber(*number);
}

void DayListAnnouncer::speak()
{
    QString text;
    const QStringList red = m_content.arRedEventTitles();
    const QStringList yellow = m_content.arYellowEventTitles();
    if (!red.isEmpty())
        text += L(QStringLiteral("SPEECH_MES_EXP_TASKS")).arg(red.size());
    if (!yellow.isEmpty()) {
        text += L(QStringLiteral("SPEECH_MES_TASKS")).arg(yellow.size());
        for (const QString &title : yellow)
            text += QStringLiteral("%1、").arg(title);
        text += L(QStringLiteral("SPEECH_MES_THATSALL"));
    } else {
        text += L(QStringLiteral("SPEECH_MES_NO_TASKS"));
    }
    m_readOut.speechWithStr(text);
}
