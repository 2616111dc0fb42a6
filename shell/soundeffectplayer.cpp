#include "shell/soundeffectplayer.h"

#include <QCoreApplication>
#include <QSoundEffect>
#include <QUrl>

SoundEffectPlayer::SoundEffectPlayer() = default;

SoundEffectPlayer::~SoundEffectPlayer()
{
    for (const QPointer<QSoundEffect> &effect : std::as_const(m_effects))
        delete effect.data();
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
