#include "shell/app/startuptiming.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>

Q_LOGGING_CATEGORY(lcStartup, "plovik.startup")

StartupTiming::StartupTiming()
{
    m_clock.start();
}

void StartupTiming::storeOpened()
{
    if (m_storeMs < 0)
        m_storeMs = m_clock.elapsed();
}

void StartupTiming::todayLoaded(QWidget *todayList)
{
    if (m_loadMs >= 0 || !todayList)
        return;
    m_loadMs = m_clock.elapsed();
    m_watched = todayList;
    // Children paint on their own: watch the whole list.
    todayList->installEventFilter(this);
    for (QWidget *child : todayList->findChildren<QWidget *>())
        child->installEventFilter(this);
    todayList->update();
}

bool StartupTiming::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_paintedMs < 0 && m_loadMs >= 0) {
        // After this paint has been done.
        QTimer::singleShot(0, this, [this] { painted(); });
        m_paintedMs = 0;
    }
    return QObject::eventFilter(watched, event);
}

void StartupTiming::painted()
{
    m_paintedMs = m_clock.elapsed();
    if (m_watched) {
        m_watched->removeEventFilter(this);
        for (QWidget *child : m_watched->findChildren<QWidget *>())
            child->removeEventFilter(this);
    }
    qCInfo(lcStartup).noquote() << QStringLiteral("today's list painted: store open %1 ms, today's load %2 ms, "
                                                  "first paint %3 ms (since main)")
                                       .arg(m_storeMs)
                                       .arg(m_loadMs)
                                       .arg(m_paintedMs);
    if (m_onPainted)
        m_onPainted();
}
