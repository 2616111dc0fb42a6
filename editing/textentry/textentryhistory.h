#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The history a text entry keeps of its own under a settings key: the texts
// finished with Done, newest first.
namespace TextEntryHistory {

constexpr int kLimit = 50;

// The history after Done with text: the text first, then every other entry
// in its order, at most kLimit (the oldest go). Nothing when the text is not
// recorded: empty, or starting with the check mark of ticked titles.
std::optional<QStringList> recorded(const QString &text, const QStringList &history, const QString &checkmark);

} // namespace TextEntryHistory
