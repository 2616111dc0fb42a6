#pragma once

#include "core/interfaces/coreshell.h"

#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

// Records what the core asks of the shell instead of showing or doing it.
class RecordingCoreShell : public CoreShell
{
public:
    struct Alert
    {
        QString title;
        QString message;
        QString button;
    };

    // Installs a fresh recorder for the whole process and returns it.
    static std::shared_ptr<RecordingCoreShell> install()
    {
        auto shell = std::make_shared<RecordingCoreShell>();
        CoreShell::install(shell);
        return shell;
    }

    void alertMsg(const QString &message) override
    {
        std::lock_guard lock(m_mutex);
        m_banners.append(message);
    }

    void refreshOrder(int dayOffset) override
    {
        std::lock_guard lock(m_mutex);
        m_refreshOrders.push_back(dayOffset);
    }

    void showAlert(const QString &title, const QString &message, const QString &button) override
    {
        std::lock_guard lock(m_mutex);
        m_alerts.push_back({title, message, button});
    }

    void setReloadFlgOffset(int dayOffset) override
    {
        std::lock_guard lock(m_mutex);
        m_reloadFlags.push_back(dayOffset);
    }

    QStringList banners() const
    {
        std::lock_guard lock(m_mutex);
        return m_banners;
    }

    std::vector<int> refreshOrders() const
    {
        std::lock_guard lock(m_mutex);
        return m_refreshOrders;
    }

    std::vector<int> reloadFlags() const
    {
        std::lock_guard lock(m_mutex);
        return m_reloadFlags;
    }

    std::vector<Alert> alerts() const
    {
        std::lock_guard lock(m_mutex);
        return m_alerts;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_banners;
    std::vector<int> m_refreshOrders;
    std::vector<int> m_reloadFlags;
    std::vector<Alert> m_alerts;
};
