#include "toolkit/images/imagestore.h"

#include "core/foundation/datapaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QTextStream>

Q_LOGGING_CATEGORY(lcImageStore, "plovik.imagestore")

// The generated art lives in a resource of this static library.
static void initArtResource()
{
#ifdef PLOVIK_HAS_ART
    Q_INIT_RESOURCE(plovik_art);
#endif
}

namespace {
constexpr qreal kPixelRatio = 2.0;
const QString kArtPrefix = QStringLiteral(":/art/");
} // namespace

ImageStore &ImageStore::sharedInstance()
{
    static ImageStore store;
    return store;
}

ImageStore::ImageStore()
{
    initArtResource();
}

QString ImageStore::normalizedName(const QString &name)
{
    return name.normalized(QString::NormalizationForm_C);
}

QImage ImageStore::imageNamed(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QString key = normalizedName(name);
    std::lock_guard lock(m_mutex);
    auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
        return *it;
    QImage image = load(overrideDirLocked(), key);
    if (!image.isNull())
        m_cache.insert(key, image);
    else if (!m_missing.contains(key)) {
        // A name the art does not draw: said once, the place stays empty.
        m_missing.insert(key);
        qCWarning(lcImageStore) << "no image named" << key;
    }
    return image;
}

QImage ImageStore::imageNamedUncached(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QString key = normalizedName(name);
    QString dir;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_cache.constFind(key);
        if (it != m_cache.constEnd())
            return *it;
        dir = overrideDirLocked();
    }
    return load(dir, key);
}

bool ImageStore::hasImage(const QString &name)
{
    return !imageNamed(name).isNull();
}

QString ImageStore::overrideDirLocked() const
{
    return m_overrideDir.isEmpty() ? DataPaths::dataDir() + QStringLiteral("/images") : m_overrideDir;
}

QImage ImageStore::load(const QString &dir, const QString &key)
{
    // A user's file may be spelt in either form; the generated art uses the composed one.
    const QStringList candidates{dir + QLatin1Char('/') + key,
                                 dir + QLatin1Char('/') + key.normalized(QString::NormalizationForm_D),
                                 kArtPrefix + key};
    for (const QString &path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        QImageReader reader(path);
        QImage image = reader.read();
        if (image.isNull()) {
            qCWarning(lcImageStore) << "unreadable image" << path << reader.errorString();
            continue;
        }
        image.setDevicePixelRatio(kPixelRatio);
        return image;
    }
    return {};
}

void ImageStore::loadManifest()
{
    if (m_manifestLoaded)
        return;
    m_manifestLoaded = true;
    QFile file(kArtPrefix + QStringLiteral("manifest.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() < 2)
            continue;
        const QStringList wh = fields.at(1).trimmed().split(QLatin1Char('x'));
        if (wh.size() != 2)
            continue;
        const QString name = normalizedName(fields.at(0).trimmed());
        m_manifest.insert(name, QSize(wh.at(0).toInt(), wh.at(1).toInt()));
        m_names.append(name);
    }
}

QSize ImageStore::manifestSize(const QString &name)
{
    std::lock_guard lock(m_mutex);
    loadManifest();
    return m_manifest.value(normalizedName(name));
}

QStringList ImageStore::generatedNames()
{
    std::lock_guard lock(m_mutex);
    loadManifest();
    return m_names;
}

QString ImageStore::overrideDir()
{
    std::lock_guard lock(m_mutex);
    return overrideDirLocked();
}

void ImageStore::setOverrideDir(const QString &dir)
{
    std::lock_guard lock(m_mutex);
    m_overrideDir = dir;
    m_cache.clear();
}

void ImageStore::clearCache()
{
    std::lock_guard lock(m_mutex);
    m_cache.clear();
    m_missing.clear();
}
