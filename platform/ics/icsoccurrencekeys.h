#pragma once

#include <QtGlobal>

#include <algorithm>
#include <utility>
#include <vector>

// Occurrence keys of one series (instants, or julian days for all-day ones),
// as a sorted array: a series has a handful, and a hash table for each of
// thousands of series would cost far more memory than its keys.
class IcsOccurrenceKeys
{
public:
    void clear() { m_keys.clear(); }
    void insert(qint64 key)
    {
        const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key);
        if (at == m_keys.end() || *at != key)
            m_keys.insert(at, key);
    }
    bool contains(qint64 key) const { return std::binary_search(m_keys.begin(), m_keys.end(), key); }

private:
    std::vector<qint64> m_keys;
};

// Occurrence keys with a value each (an override's index), sorted likewise.
// A key inserted again takes the new value.
class IcsOccurrenceIndex
{
public:
    void clear() { m_entries.clear(); }
    void insert(qint64 key, int value)
    {
        const auto at = lowerBound(key);
        if (at != m_entries.end() && at->first == key)
            at->second = value;
        else
            m_entries.insert(at, {key, value});
    }
    bool contains(qint64 key) const { return find(key) != nullptr; }
    int value(qint64 key, int fallback) const
    {
        const int *found = find(key);
        return found ? *found : fallback;
    }

private:
    const int *find(qint64 key) const
    {
        const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                         [](const std::pair<qint64, int> &entry, qint64 k) { return entry.first < k; });
        return at != m_entries.end() && at->first == key ? &at->second : nullptr;
    }
    std::vector<std::pair<qint64, int>>::iterator lowerBound(qint64 key)
    {
        return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                [](const std::pair<qint64, int> &entry, qint64 k) { return entry.first < k; });
    }

    std::vector<std::pair<qint64, int>> m_entries;
};
