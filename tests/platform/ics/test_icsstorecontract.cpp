// The calendar store's contract on folders of .ics files.

#include "platform/ics/icsfolderstore.h"
#include "tests/core/store/storecontract.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class IcsStoreHarness : public StoreHarness
{
public:
    IcsStoreHarness()
    {
        for (const auto &[folder, title] : {std::pair{"home", "Home"}, {"work", "Work"}, {"holidays", "Holidays"}}) {
            const QString path = m_root + QLatin1Char('/') + QString::fromLatin1(folder);
            QDir().mkpath(path);
            QFile name(path + QStringLiteral("/displayname"));
            if (name.open(QIODevice::WriteOnly))
                name.write(title);
        }
        setWritable(QStringLiteral("Holidays"), false);
    }

    ~IcsStoreHarness() override { setWritable(QStringLiteral("Holidays"), true); }

    std::unique_ptr<EventStore> open() override
    {
        auto store = std::make_unique<IcsFolderStore>(QStringList{m_root});
        store->setAnnounceDelay(20);
        return store;
    }

    // The folder's write permission, which the store reads as the calendar's.
    void setWritable(const QString &calendarTitle, bool writable) override
    {
        const QString path = m_root + QLatin1Char('/') + calendarTitle.toLower();
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
        if (writable)
            permissions |= QFileDevice::WriteOwner;
        QFile::setPermissions(path, permissions);
    }

private:
    QTemporaryDir m_dir;
    QString m_root = m_dir.path() + QStringLiteral("/calendars");
};

} // namespace

PLOVIK_STORE_CONTRACT(IcsFolderStore, [] { return std::unique_ptr<StoreHarness>(new IcsStoreHarness); });
