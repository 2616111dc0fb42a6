#include "shell/speech/speechmanager.h"

#include "shell/speech/qtspeechengine.h"

#include "toolkit/animation/animationclocktimer.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/foundation/postnames.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSpeech, "plovik.speech")

SpeechManager::SpeechManager(EngineFactory factory, QObject *parent)
    : QObject(parent), m_settle(new AnimationClockTimer(this)), m_watchdog(new AnimationClockTimer(this))
{
    setEngineFactory(std::move(factory));
    connect(m_settle, &AnimationClockTimer::timeout, this, &SpeechManager::speekEndFlg);
    connect(m_watchdog, &AnimationClockTimer::timeout, this,
            [this] { didFail(QStringLiteral("the speech engine did not finish")); });
}

SpeechManager::~SpeechManager()
{
    dropEngine();
}

SpeechManager *SpeechManager::sharedInstance()
{
    static SpeechManager *manager = new SpeechManager;
    return manager;
}

void SpeechManager::setEngineFactory(EngineFactory factory)
{
    m_factory = factory ? std::move(factory) : EngineFactory([] { return std::make_unique<QtSpeechEngine>(); });
}

QString SpeechManager::speechLanguage()
{
    const QString first = CommonLangTools::preferredLanguages().value(0);
    return first.isEmpty() ? QStringLiteral("ja-JP") : first;
}

int SpeechManager::watchdogMilliseconds(const QString &text)
{
    // Far beyond any real read-out at the slow rate: 10 s, and 0.25 s a character.
    const qint64 ms = 10000 + qint64(text.size()) * 250;
    return int(std::min<qint64>(ms, 30 * 60 * 1000));
}

void SpeechManager::speechWithStr(const QString &text)
{
    if (!m_flgNextSpeechON)
        return;
    m_flgNextSpeechON = false;
    if (m_flgSpeeking)
        return;
    m_flgSpeeking = true;

    dropEngine();
    m_speechSynthesizer = m_factory();
    SpeechEngine *engine = m_speechSynthesizer.get();
    connect(engine, &SpeechEngine::started, this, &SpeechManager::didStart);
    connect(engine, &SpeechEngine::finished, this, &SpeechManager::didFinish);
    connect(engine, &SpeechEngine::failed, this, &SpeechManager::didFail);
    m_watchdog->start(watchdogMilliseconds(text));
    engine->speak({text, speechLanguage(), kRate, kPitchMultiplier});
}

void SpeechManager::endSpeek()
{
    if (!m_flgSpeeking)
        return;
    m_watchdog->stop();
    if (m_speechSynthesizer)
        m_speechSynthesizer->stop();
    m_flgSpeeking = false;
}

void SpeechManager::speekEndFlg()
{
    m_flgSpeeking = false;
}

void SpeechManager::didStart()
{
    // The desktop has no shared audio session to configure.
}

void SpeechManager::didFinish()
{
    m_watchdog->stop();
    m_settle->start(kSettleMilliseconds);
}

void SpeechManager::didFail(const QString &reason)
{
    // One read-out, one notice: the engine is dropped so that it cannot report again.
    if (!m_flgSpeeking || !m_speechSynthesizer)
        return;
    qCWarning(lcSpeech) << "read-out failed:" << reason;
    m_watchdog->stop();
    dropEngine();
    m_flgSpeeking = false;
    PostNames::postToast(L(QStringLiteral("SPEECH_UNAVAILABLE")));
}

void SpeechManager::dropEngine()
{
    if (!m_speechSynthesizer)
        return;
    SpeechEngine *engine = m_speechSynthesizer.release();
    engine->disconnect(this);
    engine->stop();
    // It may be inside one of its own signals.
    engine->deleteLater();
}
