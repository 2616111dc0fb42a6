#pragma once

#include "core/foundation/mainthread.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRefresh)

// The refresh machinery's parts answer the main thread only: a call from
// another thread stops a debug build and is logged in any build.
inline void assertMainThread(const char *what)
{
    Q_ASSERT_X(MainThread::isCurrent(), what, "main thread only");
    if (!MainThread::isCurrent())
        qCCritical(lcRefresh) << what << "called off the main thread";
}
