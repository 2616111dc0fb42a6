#include "platform/settings/heldchanges.h"

#include "core/foundation/clock.h"

#include <QDebug>

HeldChanges::HeldChanges(int retryMs, std::function<void()> retry) : m_retryMs(retryMs)
{
    m_link->retry = std::move(retry);
}

HeldChanges::~HeldChanges()
{
    detach();
}

void HeldChanges::hold()
{
    m_held = true;
    scheduleRetry();
}

void HeldChanges::written(const QString &path)
{
    if (!m_held)
        return;
    m_held = false;
    qInfo().noquote() << path << "is free again: the changes kept for it are saved";
}

void HeldChanges::scheduleRetry()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    Clock::runAfter(m_retryMs, [link = m_link] {
        std::lock_guard guard(link->mutex);
        if (link->retry)
            link->retry();
    });
}

void HeldChanges::detach()
{
    std::lock_guard link(m_link->mutex);
    m_link->retry = nullptr;
}
