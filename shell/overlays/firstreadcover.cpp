#include "shell/overlays/firstreadcover.h"

#include "core/foundation/localizer.h"
#include "shell/timer/tickscheduler.h"
#include "toolkit/overlays/waitviewoverlay.h"

#include <QLocale>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFirstRead, "plovik.startup")

FirstReadCover::FirstReadCover(WaitViewOverlay &waitView, TickScheduler &scheduler, Progress progress)
    : m_waitView(waitView), m_scheduler(scheduler), m_progress(std::move(progress))
{
}

FirstReadCover::~FirstReadCover() = default;

void FirstReadCover::start()
{
    look();
    if (m_shown && !m_tick)
        m_tick = m_scheduler.repeating(kRefreshMs, [this] { look(); });
}

QString FirstReadCover::line(const EventStore::FirstRead &progress)
{
    const QLocale locale;
    return L(QStringLiteral("FIRST_READ_OF_CALENDARS"))
        .arg(locale.toString(progress.read), locale.toString(progress.found));
}

void FirstReadCover::look()
{
    const std::optional<EventStore::FirstRead> progress = m_progress ? m_progress() : std::nullopt;
    if (progress) {
        if (!m_shown)
            qCInfo(lcFirstRead) << "calendars read for the first time";
        m_shown = true;
        m_waitView.setNote(line(*progress));
        m_waitView.showWaitView(nullptr);
        return;
    }
    m_tick.reset();
    if (!m_shown)
        return;
    m_shown = false;
    qCInfo(lcFirstRead) << "calendars read for the first time: done";
    m_waitView.setNote(QString());
    m_waitView.hideWaitView();
}
