#include "shell/speech/qtspeechengine.h"

#include <QLocale>
#include <QTextToSpeech>

#include <algorithm>

QtSpeechEngine::QtSpeechEngine(const QString &engineName, QObject *parent)
    : SpeechEngine(parent), m_engineName(engineName)
{
}

QtSpeechEngine::~QtSpeechEngine()
{
    if (m_speech) {
        m_stopping = true;
        m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
    }
}

double QtSpeechEngine::qtRate(double rate)
{
    return std::clamp((rate - 0.5) * 2.0, -1.0, 1.0);
}

double QtSpeechEngine::qtPitch(double pitchMultiplier)
{
    // The multiplier runs from 0.5 to 2 around 1.
    const double pitch = pitchMultiplier >= 1.0 ? pitchMultiplier - 1.0 : (pitchMultiplier - 1.0) * 2.0;
    return std::clamp(pitch, -1.0, 1.0);
}

void QtSpeechEngine::speak(const Utterance &utterance)
{
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty() || (!m_engineName.isEmpty() && !engines.contains(m_engineName))) {
        fail(QStringLiteral("no speech engine is installed"));
        return;
    }
    if (!m_speech) {
        m_speech = m_engineName.isEmpty() ? new QTextToSpeech(this) : new QTextToSpeech(m_engineName, this);
        connect(m_speech, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            if (m_stopping)
                return;
            if (state == QTextToSpeech::Speaking && !m_speaking) {
                m_speaking = true;
                emit started();
            } else if (state == QTextToSpeech::Ready && m_speaking) {
                m_speaking = false;
                emit finished();
            } else if (state == QTextToSpeech::Error) {
                fail(m_speech->errorString());
            }
        });
    }
    if (m_speech->state() == QTextToSpeech::Error) {
        fail(m_speech->errorString());
        return;
    }
    const QLocale locale(utterance.language);
    if (m_speech->availableLocales().contains(locale))
        m_speech->setLocale(locale);
    m_speech->setRate(qtRate(utterance.rate));
    m_speech->setPitch(qtPitch(utterance.pitchMultiplier));
    m_stopping = false;
    m_speaking = false;
    m_speech->say(utterance.text);
}

void QtSpeechEngine::stop()
{
    if (!m_speech)
        return;
    m_stopping = true;
    m_speaking = false;
    m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
}

void QtSpeechEngine::fail(const QString &reason)
{
    m_speaking = false;
    emit failed(reason.isEmpty() ? QStringLiteral("the speech engine failed") : reason);
}
