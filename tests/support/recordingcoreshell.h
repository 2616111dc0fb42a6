#pragma once

#include "core/interfaces/coreshell.h"

#include <QStringList>

#include <functional>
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

    // Without a window (the default) the alert is recorded and the caller
    // told that it could not wait for an answer; with one, the answer is
    // kept until answerAlerts().
    bool showAlertUntilAnswered(const QString &title, const QString &message, const QString &button,
                                std::function<void()> answered) override
    {
        std::lock_guard lock(m_mutex);
        m_alerts.push_back({title, message, button});
        if (!m_hasWindow)
            return false;
        m_answers.push_back(std::move(answered));
        return true;
    }

    void setHasWindow(bool hasWindow)
    {
        std::lock_guard lock(m_mutex);
        m_hasWindow = hasWindow;
    }

    // Presses the button of every alert still waiting for its answer.
    void answerAlerts()
    {
        std::vector<std::function<void()>> answers;
        {
            std::lock_guard lock(m_mutex);
            answers.swap(m_answers);
        }
        for (const auto &answer : answers)
            answer();
    }

    void setReloadFlgOffset(int dayOffset) override
    {
        std::lock_guard lock(m_mutex);
        m_reloadFlags.push_back(dayOffset);
    }

    // Forgets everything recorded so far.
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_banners.clear();
        m_refreshOrders.clear();
        m_reloadFlags.clear();
        m_alerts.clear();
        m_answers.clear();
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
    bool m_hasWindow = false;
    std::vector<std::function<void()>> m_answers;
};
