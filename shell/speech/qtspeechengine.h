#pragma once

#include "shell/speech/speechengine.h"

#include <QPointer>

class QTextToSpeech;

// The speech engine of the system through QTextToSpeech. Without any engine,
// or with one that reports an error, it fails instead of speaking.
class QtSpeechEngine : public SpeechEngine
{
    Q_OBJECT

public:
    // engineName: a QTextToSpeech plugin by name; empty for the default one.
    explicit QtSpeechEngine(const QString &engineName = {}, QObject *parent = nullptr);
    ~QtSpeechEngine() override;

    void speak(const Utterance &utterance) override;
    void stop() override;

    // The rate and pitch on QTextToSpeech's scales (-1 to 1, 0 normal).
    static double qtRate(double rate);
    static double qtPitch(double pitchMultiplier);

private:
    void fail(const QString &reason);

    QString m_engineName;
    QPointer<QTextToSpeech> m_speech;
    bool m_speaking = false;
    bool m_stopping = false;
};
