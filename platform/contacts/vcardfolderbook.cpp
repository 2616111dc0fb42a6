#include "platform/contacts/vcardfolderbook.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/datapaths.h"
#include "platform/contacts/vcardreader.h"
#include "platform/ics/icsfileio.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcContacts, "plovik.contacts")

namespace {

bool isVCardName(const QString &name)
{
    return name.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive) && !name.startsWith(QLatin1Char('.'));
}

} // namespace

VCardFolderBook::VCardFolderBook(QStringList roots) : m_roots(std::move(roots)) {}

QStringList VCardFolderBook::roots(const QString &variableValue)
{
    return DataPaths::ownAndListedFolders(DataPaths::dataSubDir(QStringLiteral("contacts")), variableValue,
                                          QStringLiteral("contacts"));
}

bool VCardFolderBook::isReadable() const
{
    if (m_roots.isEmpty())
        return false;
    const QFileInfo own(m_roots.first());
    return own.isDir() && own.isReadable() && own.isExecutable();
}

QStringList VCardFolderBook::vcardFiles() const
{
    QStringList files;
    const auto addFolder = [&files](const QString &folder) {
        QStringList names = IcsFileIo::plainFiles(folder, isVCardName);
        names.sort();
        for (const QString &name : std::as_const(names))
            files.append(folder + QLatin1Char('/') + name);
    };
    for (const QString &root : m_roots) {
        addFolder(root);
        const QDir dir(root);
        for (const QString &book : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
            addFolder(dir.filePath(book));
    }
    return files;
}

QList<Contact> VCardFolderBook::contacts()
{
    QList<Contact> contacts;
    if (!isReadable())
        return contacts;
    QStringList files = vcardFiles();
    if (files.size() > kMaxFiles) {
        qCWarning(lcContacts) << "more than" << kMaxFiles << "contact files; the rest are left out";
        files.resize(kMaxFiles);
    }
    qint64 total = 0;
    for (const QString &path : std::as_const(files)) {
        QByteArray data;
        QString error;
        if (!AtomicFile::read(path, &data, kMaxFileBytes, &error)) {
            qCWarning(lcContacts).noquote() << "contact file skipped:" << error;
            continue;
        }
        total += data.size();
        if (total > kMaxTotalBytes) {
            qCWarning(lcContacts) << "the contact files hold more than" << kMaxTotalBytes << "bytes; the rest are left out";
            break;
        }
        VCardReader::Result read = VCardReader::read(data);
        if (!read.contact) {
            qCWarning(lcContacts).noquote() << "contact file skipped:" << path << "-" << read.error;
            continue;
        }
        contacts.append(std::move(*read.contact));
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(contacts.begin(), contacts.end(), [&collator](const Contact &a, const Contact &b) {
        // Contacts without a name go last.
        if (a.fullName.isEmpty() != b.fullName.isEmpty())
            return b.fullName.isEmpty();
        return collator.compare(a.fullName, b.fullName) < 0;
    });
    return contacts;
}
