#include "shell/soundeffectplayer.h"

#include <QSoundEffect>
#include <QUrl>

SoundEffectPlayer::SoundEffectPlayer() = default;

SoundEffectPlayer::~SoundEffectPlayer()
{
    qDeleteAll(m_effects);
}

void SoundEffectPlayer::play(const QString &path)
{
    QSoundEffect *&effect = m_effects[path];
    if (!effect) {
        effect = new QSoundEffect();
        effect->setSource(path.startsWith(QLatin1String(":/")) ? QUrl(QStringLiteral("qrc") + path)
                                                               : QUrl::fromLocalFile(path));
    }
    // A sound still playing starts again from its beginning.
    effect->stop();
    effect->play();
}
