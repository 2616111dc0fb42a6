#include "daylist/list/daylistannouncer.h"

#include "core/foundation/localizer.h"
#include "daylist/host/daylistkeys.h"
#include "daylist/host/listhost.h"
#include "daylist/list/daylistbadges.h"
#include "daylist/list/plovikviewcontroller.h"
#include "toolkit/style/styleinputs.h"

DayListAnnouncer::DayListAnnouncer(PlovikViewController &list) : m_list(list)
{
}

void DayListAnnouncer::refreshBadge(bool isToday)
{
    const DayListContent &content = m_list.content();
    const int unComp = content.unCompTaskCnt();
    const int red = content.redEventCount();
    if (const auto badge =
            DayListBadges::tabBadge(StyleInputs::integerSetting(DayListKeys::USERDEF_BADGEMODE), unComp, red))
        m_list.appdel().screens.setTabBadge(&m_list, *badge);
    if (!isToday)
        return;
    if (const auto number =
            DayListBadges::applicationBadge(StyleInputs::integerSetting(DayListKeys::USERDEF_APP_BADGE), unComp, red))
        m_list.appdel().appBadge.setApplicationIconBadgeNumber(*number);
}

void DayListAnnouncer::speak()
{
    QString text;
    const DayListContent &content = m_list.content();
    const QStringList red = content.arRedEventTitles();
    const QStringList yellow = content.arYellowEventTitles();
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
    m_list.appdel().readOut.speechWithStr(text);
}
