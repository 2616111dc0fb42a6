#include "toolkit/sound/soundeffectplayer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {

std::atomic_bool g_processExiting{false};

void noteProcessExit()
{
    g_processExiting = true;
}

} // namespace

SoundEffectPlayer::SoundEffectPlayer()
{
    // Runs before the destructors of the statics that hold players.
    static const bool noted = (std::atexit(noteProcessExit), true);
    Q_UNUSED(noted);
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] { waitForLoads(5000); });
}

SoundEffectPlayer::~SoundEffectPlayer()
{
    // An exit() while the application runs (the web engine's, when it cannot
    // start) ends the process with the effects alive, after Qt's sample cache
    // has gone: they are left to the ending process.
    if (g_processExiting)
        return;
    waitForLoads(5000);
    for (const QPointer<QSoundEffect> &effect : std::as_const(m_effects))
        delete effect.data();
}

void SoundEffectPlayer::waitForLoads(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    auto loading = [this] {
        return std::any_of(m_effects.cbegin(), m_effects.cend(), [](const QPointer<QSoundEffect> &effect) {
            return effect && effect->status() == QSoundEffect::Loading;
        });
    };
    while (loading() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

void SoundEffectPlayer::play(const QString &path)
{
    QPointer<QSoundEffect> &effect = m_effects[path];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(path.startsWith(QLatin1String(":/")) ? QUrl(QStringLiteral("qrc") + path)
                                                               : QUrl::fromLocalFile(path));
    }
    // A sound still playing starts again from its beginning.
    effect->stop();
    effect->play();
}
