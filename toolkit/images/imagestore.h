#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

#include <mutex>

// Images by name: a file in the user's override folder wins over the
// application's generated art. Every image is drawn at twice its logical size
// and carries device pixel ratio 2. Names meet in one Unicode normalisation
// form, so a composed and a decomposed spelling of a kana name load the same
// image. Loaded images are cached; safe from any thread.
class ImageStore
{
public:
    static ImageStore &sharedInstance();

    // The image of that name, or a null image when there is none.
    QImage imageNamed(const QString &name);
    // The same, read without keeping it and without holding up other
    // threads' look-ups meanwhile: for a large image used once.
    QImage imageNamedUncached(const QString &name);
    bool hasImage(const QString &name);

    // Logical size (points) of the generated art of that name; empty when unknown.
    QSize manifestSize(const QString &name);
    // Every name of the generated art.
    QStringList generatedNames();

    // The folder searched first: <data>/images unless set.
    QString overrideDir();
    void setOverrideDir(const QString &dir);
    void clearCache();

    static QString normalizedName(const QString &name);

private:
    ImageStore();
    static QImage load(const QString &dir, const QString &key);
    QString overrideDirLocked() const;
    void loadManifest();

    std::mutex m_mutex;
    QString m_overrideDir;
    QHash<QString, QImage> m_cache;
    QSet<QString> m_missing;
    QHash<QString, QSize> m_manifest;
    QStringList m_names;
    bool m_manifestLoaded = false;
};
