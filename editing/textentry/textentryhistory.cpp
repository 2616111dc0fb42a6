#include "editing/textentry/textentryhistory.h"

namespace TextEntryHistory {

std::optional<QStringList> recorded(const QString &text, const QStringList &history, const QString &checkmark)
{
    if (text.isEmpty() || (!checkmark.isEmpty() && text.startsWith(checkmark)))
        return std::nullopt;
    QStringList result{text};
    for (const QString &entry : history) {
        if (entry != text)
            result.append(entry);
    }
    while (result.size() > kLimit)
        result.removeLast();
    return result;
}

} // namespace TextEntryHistory
