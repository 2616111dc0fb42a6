#pragma once

#include <QObject>
#include <QString>

// A speech synthesiser: speaks one utterance at a time and reports its start,
// its end and its failure. stop() ends at once and reports nothing.
class SpeechEngine : public QObject
{
    Q_OBJECT

public:
    struct Utterance
    {
        QString text;
        // A BCP 47 tag such as "ja-JP"; the engine's default voice when it has none for it.
        QString language;
        // The rate on a 0-to-1 scale (0.5 normal) and a pitch multiplier (1 normal).
        double rate = 0.5;
        double pitchMultiplier = 1.0;
    };

    using QObject::QObject;

    virtual void speak(const Utterance &utterance) = 0;
    virtual void stop() = 0;

signals:
    void started();
    void finished();
    void failed(const QString &reason);
};
