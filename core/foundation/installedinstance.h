#pragma once

#include <memory>
#include <mutex>
#include <utility>

// The one process-wide implementation of an interface: the application
// installs its own; until it does, current() makes a stand-in on first use.
// Safe from any thread.
template<typename Interface>
class InstalledInstance
{
public:
    void install(std::shared_ptr<Interface> instance)
    {
        std::lock_guard lock(m_mutex);
        m_instance = std::move(instance);
    }

    // The installed one, or null.
    std::shared_ptr<Interface> installed()
    {
        std::lock_guard lock(m_mutex);
        return m_instance;
    }

    // The installed one, or a StandIn made now and kept until an install.
    template<typename StandIn>
    std::shared_ptr<Interface> current()
    {
        std::lock_guard lock(m_mutex);
        if (!m_instance)
            m_instance = std::make_shared<StandIn>();
        return m_instance;
    }

private:
    std::mutex m_mutex;
    std::shared_ptr<Interface> m_instance;
};
