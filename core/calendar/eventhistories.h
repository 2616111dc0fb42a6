#pragma once

#include "core/texts/brchache.h"

#include <QString>
#include <QStringList>

#include <mutex>

// The title and notes histories (newest first, at most kHistoryLimit), read
// from the settings store when first used and written back on every change.
class EventHistories
{
public:
    static constexpr int kHistoryLimit = 20;

    EventHistories() = default;
    EventHistories(const EventHistories &) = delete;
    EventHistories &operator=(const EventHistories &) = delete;

    QStringList getHistoryTitle();
    QStringList getHistoryNotes();
    // Moves the text to the newest place.
    void addTitle(const QString &title);
    void addNotes(const QString &notes);
    void saveHistoryTitleFromArray(const QStringList &newestFirst);
    void saveHistoryNotesFromArray(const QStringList &newestFirst);

private:
    BRChache &historyLocked(BRChache *history, bool *loaded, const QString &settingsKey);
    void addToHistory(BRChache *history, bool *loaded, const QString &settingsKey, const QString &text);
    void replaceHistory(BRChache *history, bool *loaded, const QString &settingsKey,
                        const QStringList &newestFirst);

    std::mutex m_historyMutex;
    BRChache m_arHistoryTitle;
    BRChache m_arHistoryNotes;
    bool m_historyTitleLoaded = false;
    bool m_historyNotesLoaded = false;
};
