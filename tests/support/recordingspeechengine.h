#pragma once

// A speech engine that records what it is asked to say; the test decides
// when it starts and ends.

#include "shell/speech/speechengine.h"

#include <QList>
#include <QPointer>

#include <memory>

class RecordingSpeechEngine : public SpeechEngine
{
public:
    struct Log
    {
        QList<Utterance> spoken;
        int stops = 0;
        QPointer<RecordingSpeechEngine> last;
    };
    explicit RecordingSpeechEngine(std::shared_ptr<Log> log) : m_log(std::move(log)) { m_log->last = this; }
    void speak(const Utterance &utterance) override { m_log->spoken.append(utterance); }
    void stop() override { ++m_log->stops; }
    void start() { emit started(); }
    void finish() { emit finished(); }
    void fail() { emit failed("no sound output"); }

private:
    std::shared_ptr<Log> m_log;
};
