#pragma once

#include <QStringList>

// A most-recent-first list of texts with a size limit: the title and notes
// histories and the editor's title favourites.
class BRChache
{
public:
    int count() const { return int(m_data.size()); }

    // Moves text to the newest place (no duplicates) and trims the oldest
    // entries down to the limit. An empty (null) text is ignored.
    void addStrig(const QString &text);
    void removeString(const QString &text);

    // Newest first.
    QStringList allStrings() const;
    // Oldest first: the stored form.
    QStringList outputSrcArray() const { return m_data; }
    // Takes a stored list as it is; the limit applies from the next add.
    void inputSrcArray(const QStringList &entries) { m_data = entries; }

    int countLimit() const { return m_countLimit; }
    void setCountLimit(int limit) { m_countLimit = limit; }

private:
    int m_countLimit = 0;
    QStringList m_data; // oldest first
};
