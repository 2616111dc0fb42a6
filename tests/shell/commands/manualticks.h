#pragma once

#include "shell/timer/tickscheduler.h"

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Timers that fire only when the test moves their time on: advance() runs
// every timer due on the way, in the order of their times.
class ManualTicks final : public TickScheduler
{
public:
    std::unique_ptr<ScheduledTick> singleShot(int ms, std::function<void()> fn) override
    {
        return add(ms, false, std::move(fn));
    }
    std::unique_ptr<ScheduledTick> repeating(int ms, std::function<void()> fn) override
    {
        return add(ms, true, std::move(fn));
    }

    void advance(qint64 ms)
    {
        const qint64 end = m_now + ms;
        for (;;) {
            Entry *next = nullptr;
            for (const auto &entry : m_entries) {
                if (entry->active && entry->due <= end && (!next || entry->due < next->due))
                    next = entry.get();
            }
            if (!next)
                break;
            m_now = next->due;
            if (next->repeats)
                next->due += std::max(1, next->interval);
            else
                next->active = false;
            const std::function<void()> fn = next->fn; // the handle may go while it runs
            fn();
        }
        m_now = end;
    }

    int activeCount() const
    {
        return int(std::count_if(m_entries.begin(), m_entries.end(), [](const auto &e) { return e->active; }));
    }
    // The interval of the active repeating timers.
    std::vector<int> repeatingIntervals() const
    {
        std::vector<int> out;
        for (const auto &entry : m_entries) {
            if (entry->active && entry->repeats)
                out.push_back(entry->interval);
        }
        return out;
    }

private:
    struct Entry
    {
        qint64 due = 0;
        int interval = 0;
        bool repeats = false;
        bool active = true;
        std::function<void()> fn;
    };
    class Handle final : public ScheduledTick
    {
    public:
        explicit Handle(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
        ~Handle() override { m_entry->active = false; }
        void cancel() override { m_entry->active = false; }
        bool isActive() const override { return m_entry->active; }
        int intervalMs() const override { return m_entry->interval; }

    private:
        std::shared_ptr<Entry> m_entry;
    };

    std::unique_ptr<ScheduledTick> add(int ms, bool repeats, std::function<void()> fn)
    {
        auto entry = std::make_shared<Entry>();
        entry->due = m_now + ms;
        entry->interval = ms;
        entry->repeats = repeats;
        entry->fn = std::move(fn);
        m_entries.push_back(entry);
        return std::make_unique<Handle>(entry);
    }

    qint64 m_now = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
};
