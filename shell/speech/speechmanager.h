#pragma once

#include "daylist/host/listannouncements.h"
#include "shell/speech/speechengine.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AnimationClockTimer;

// Reads a summary of today's events aloud, once per request from outside:
// the "speechToday" activity or the shortcut arms it, and the next summary
// handed to speechWithStr() is spoken. Unarmed calls do nothing, so ordinary
// refreshes stay silent.
//
// A read-out that cannot be spoken (no speech engine, no sound output, an
// engine that never finishes) ends quietly with one toast; nothing waits for
// the engine. Main thread only.
class SpeechManager : public QObject, public ReadOut
{
    Q_OBJECT

public:
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

    static constexpr double kRate = 0.4;
    static constexpr double kPitchMultiplier = 1.2;
    // After a read-out ends, the next may start only this much later.
    static constexpr int kSettleMilliseconds = 1000;

    // Without a factory, the system's engine (QtSpeechEngine).
    explicit SpeechManager(EngineFactory factory = {}, QObject *parent = nullptr);
    ~SpeechManager() override;

    // The process's manager, made on first use on the main thread.
    static SpeechManager *sharedInstance();
    // The engine of later read-outs; none: the system's.
    void setEngineFactory(EngineFactory factory);

    bool flgNextSpeechON() const { return m_flgNextSpeechON; }
    void setFlgNextSpeechON(bool on) { m_flgNextSpeechON = on; }
    bool flgSpeeking() const { return m_flgSpeeking; }

    // Speaks text when armed and not already speaking; one arming allows one
    // read-out, also when a running one refuses it.
    void speechWithStr(const QString &text) override;
    // Stops a running read-out at once.
    void endSpeek();
    void speekEndFlg();

    // The language of the read-out: the first preferred language, else "ja-JP".
    static QString speechLanguage();
    // How long a read-out of text may take before it counts as hung.
    static int watchdogMilliseconds(const QString &text);

private:
    void didStart();
    void didFinish();
    void didFail(const QString &reason);
    void dropEngine();

    EngineFactory m_factory;
    std::unique_ptr<SpeechEngine> m_speechSynthesizer;
    AnimationClockTimer *m_settle;
    AnimationClockTimer *m_watchdog;
    bool m_flgSpeeking = false;
    bool m_flgNextSpeechON = false;
};
