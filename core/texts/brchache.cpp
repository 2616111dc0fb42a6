#include "core/texts/brchache.h"

#include <algorithm>

void BRChache::addStrig(const QString &text)
{
    if (text.isNull())
        return;
    m_data.removeAll(text);
    m_data.append(text);
    const int excess = int(m_data.size()) - std::max(m_countLimit, 0);
    if (excess > 0)
        m_data.remove(0, excess);
}

void BRChache::removeString(const QString &text)
{
    m_data.removeAll(text);
}

QStringList BRChache::allStrings() const
{
    QStringList newestFirst = m_data;
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}
