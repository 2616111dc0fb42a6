#pragma once

#include "platform/settings/keyvaluefile.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <memory>

// The cloud key-value store: one JSON file in a folder that a sync tool shares
// between the user's devices. A change written there by anyone else reaches
// the application as one post of the external-change notification on the main
// thread. Usable while its folder exists (or can be made) and is writable.
//
// Lives on the main thread (its watcher and timer).
class CloudFolderStore : public QObject, public KeyValueStore
{
    Q_OBJECT
public:
    static inline const QString kFileName = QStringLiteral("plovik-kvstore.json");

    explicit CloudFolderStore(const QString &folder, QObject *parent = nullptr);

    QVariant value(const QString &key) const override { return m_file.value(key); }
    QStringList keys() const override { return m_file.keys(); }
    WriteResult setValue(const QString &key, const QVariant &value) override;
    WriteResult remove(const QString &key) override;
    bool modify(const QString &key, const std::function<QVariant(const QVariant &)> &change) override;
    bool modifyValues(const QStringList &keys, const std::function<QVariantMap(const QVariantMap &)> &change) override
    {
        return folderUsable() && m_file.modifyValues(keys, change);
    }
    // False when the folder is not usable.
    bool synchronize() override;
    bool writePendingBeforeExit(int waitMs) override { return m_file.writePendingBeforeExit(waitMs); }
    QString lastError() const override;
    QString takeFault() override { return m_file.takeFault(); }

    QString folder() const { return m_folder; }

private:
    bool folderUsable();
    void watch();
    void announceForeignChanges();

    QString m_folder;
    KeyValueFile m_file;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    mutable std::mutex m_errorMutex;
    QString m_folderError;
};
