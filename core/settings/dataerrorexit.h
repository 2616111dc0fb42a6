#pragma once

#include <QString>

#include <functional>

class KeyValueStore;

// The end of the process after the settings mirror failed: the alert that
// asks for a restart (also written to the log), the save of what is still in
// memory, then the end, by the alert's answer or by its deadline, whichever
// comes first. Only the first data error of the process ends it; later ones
// do nothing. Safe to use from any thread.
class DataErrorExit
{
public:
    static constexpr int kAlertWaitMs = 10000;

    // How the process ends (the status is never 0) and how long the alert is
    // kept up when nobody answers it; process-wide. Without a terminator the
    // process exits. Arms the exit again.
    static void setProcessTerminator(std::function<void(int status)> terminator, int alertWaitMs = kAlertWaitMs);

    explicit DataErrorExit(KeyValueStore &defaults) : m_defaults(defaults) {}

    void endAfterAlert(int code, const QString &description);

private:
    KeyValueStore &m_defaults;
};
