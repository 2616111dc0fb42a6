#pragma once

#include <QString>

// The toast a sub-screen shows when it has no completion to answer (its
// opener is gone, as after an abnormal end), just before it closes itself.
namespace RestartNotice {

inline const QString text =
    QStringLiteral("前回アプリ終了時の異常のため、入力値が反映されていない可能性があります");

} // namespace RestartNotice
