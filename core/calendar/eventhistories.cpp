#include "core/calendar/eventhistories.h"

#include "core/settings/userdefmanager.h"

namespace {

const QString kTitleHistoryKey = QStringLiteral("USERDEF_TITLE_HISTORY_ARRAY");
const QString kNotesHistoryKey = QStringLiteral("USERDEF_NOTES_HISTORY");

} // namespace

BRChache &EventHistories::historyLocked(BRChache *history, bool *loaded, const QString &settingsKey)
{
    if (!*loaded) {
        history->setCountLimit(kHistoryLimit);
        QStringList stored = UserDefManager::sharedManager()->mutablearrayForKey(settingsKey).value_or(QStringList{});
        // Stored oldest first: keep the newest entries within the limit.
        if (stored.size() > kHistoryLimit)
            stored = stored.mid(stored.size() - kHistoryLimit);
        history->inputSrcArray(stored);
        *loaded = true;
    }
    return *history;
}

void EventHistories::addToHistory(BRChache *history, bool *loaded, const QString &settingsKey,
                                  const QString &text)
{
    QStringList stored;
    {
        std::lock_guard lock(m_historyMutex);
        BRChache &list = historyLocked(history, loaded, settingsKey);
        list.addStrig(text);
        stored = list.outputSrcArray();
    }
    UserDefManager::sharedManager()->setMutableArray(stored, settingsKey);
}

void EventHistories::replaceHistory(BRChache *history, bool *loaded, const QString &settingsKey,
                                    const QStringList &newestFirst)
{
    BRChache fresh;
    fresh.setCountLimit(kHistoryLimit);
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it)
        fresh.addStrig(*it);
    {
        std::lock_guard lock(m_historyMutex);
        *history = fresh;
        *loaded = true;
    }
    UserDefManager::sharedManager()->setMutableArray(fresh.outputSrcArray(), settingsKey);
}

QStringList EventHistories::getHistoryTitle()
{
    std::lock_guard lock(m_historyMutex);
    return historyLocked(&m_arHistoryTitle, &m_historyTitleLoaded, kTitleHistoryKey).allStrings();
}

QStringList EventHistories::getHistoryNotes()
{
    std::lock_guard lock(m_historyMutex);
    return historyLocked(&m_arHistoryNotes, &m_historyNotesLoaded, kNotesHistoryKey).allStrings();
}

void EventHistories::addTitle(const QString &title)
{
    addToHistory(&m_arHistoryTitle, &m_historyTitleLoaded, kTitleHistoryKey, title);
}

void EventHistories::addNotes(const QString &notes)
{
    addToHistory(&m_arHistoryNotes, &m_historyNotesLoaded, kNotesHistoryKey, notes);
}

void EventHistories::saveHistoryTitleFromArray(const QStringList &newestFirst)
{
    replaceHistory(&m_arHistoryTitle, &m_historyTitleLoaded, kTitleHistoryKey, newestFirst);
}

void EventHistories::saveHistoryNotesFromArray(const QStringList &newestFirst)
{
    replaceHistory(&m_arHistoryNotes, &m_historyNotesLoaded, kNotesHistoryKey, newestFirst);
}
