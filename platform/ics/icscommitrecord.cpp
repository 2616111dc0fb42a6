#include "platform/ics/icscommitrecord.h"

#include "core/foundation/datapaths.h"
#include "platform/ics/icscommitrecordfolder.h"
#include "platform/ics/icsfileio.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// 3: the machine that wrote it, and the file system of each entry.
const QByteArray kHeader = "PLOVIK-COMMIT 3";
const QByteArray kMachine = "machine ";
const QByteArray kEnd = "end";
const QString kRecordPrefix = QStringLiteral("commit-");
const QString kRecordSuffix = QStringLiteral(".record");

// A path as the system spells it, every byte that is not plain escaped: a
// name of any bytes stays one field.
QByteArray encodedPath(const QString &path)
{
    return QFile::encodeName(path).toPercentEncoding();
}

// A path of a record: absolute and clean, and no control character once
// decoded (a NUL would end the name the system sees early).
std::optional<QString> decodedPath(const QByteArray &field)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(field);
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return std::nullopt;
    }
    const QString path = QFile::decodeName(bytes);
    if (!path.startsWith(QLatin1Char('/')) || QDir::cleanPath(path) != path || QFile::encodeName(path) != bytes)
        return std::nullopt;
    return path;
}

QByteArray stampFields(const IcsFileStamp &stamp)
{
    return QByteArray::number(stamp.size) + ' ' + QByteArray::number(stamp.modified) + ' '
        + QByteArray::number(stamp.changed) + ' ' + QByteArray::number(stamp.inode);
}

std::optional<IcsFileStamp> stampOf(const QList<QByteArray> &fields, qsizetype first)
{
    if (fields.size() != first + 4)
        return std::nullopt;
    bool ok[4] = {};
    IcsFileStamp stamp;
    stamp.size = fields[first].toLongLong(&ok[0]);
    stamp.modified = fields[first + 1].toLongLong(&ok[1]);
    stamp.changed = fields[first + 2].toLongLong(&ok[2]);
    stamp.inode = fields[first + 3].toULongLong(&ok[3]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || stamp.size < 0)
        return std::nullopt;
    return stamp;
}

QByteArray newTextFields(const IcsCommitRecord::Entry &entry)
{
    return QByteArray::number(entry.temporaryInode) + ' ' + QByteArray::number(entry.newSize) + ' ' + entry.newHash;
}

QByteArray lineOf(const IcsCommitRecord::Entry &entry)
{
    const QByteArray names =
        QByteArray::number(entry.device) + ' ' + encodedPath(entry.temporary) + ' ' + encodedPath(entry.target);
    switch (entry.kind) {
    case IcsCommitRecord::Entry::Create:
        return "create " + names + ' ' + newTextFields(entry);
    case IcsCommitRecord::Entry::Replace:
        return "replace " + names + ' ' + newTextFields(entry) + ' ' + stampFields(entry.base);
    case IcsCommitRecord::Entry::Remove:
        return "remove " + names + ' ' + stampFields(entry.base);
    }
    return {};
}

bool isHash(const QByteArray &field)
{
    if (field.size() != 64)
        return false;
    for (const char c : field) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::optional<IcsCommitRecord::Entry> entryOf(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(' ');
    IcsCommitRecord::Entry entry;
    const QByteArray &kind = fields.first();
    if (kind == "create")
        entry.kind = IcsCommitRecord::Entry::Create;
    else if (kind == "replace")
        entry.kind = IcsCommitRecord::Entry::Replace;
    else if (kind == "remove")
        entry.kind = IcsCommitRecord::Entry::Remove;
    else
        return std::nullopt;
    if (fields.size() < 4)
        return std::nullopt;
    bool deviceOk = false;
    entry.device = fields[1].toULongLong(&deviceOk);
    const std::optional<QString> temporary = decodedPath(fields[2]);
    const std::optional<QString> target = decodedPath(fields[3]);
    if (!deviceOk)
        return std::nullopt;
    if (!temporary || !target)
        return std::nullopt;
    const QFileInfo temporaryInfo(*temporary);
    const QFileInfo targetInfo(*target);
    if (!IcsFileIo::isTemporaryName(temporaryInfo.fileName()) || !IcsFileIo::isCalendarName(targetInfo.fileName())
        || temporaryInfo.path() != targetInfo.path())
        return std::nullopt;
    entry.temporary = *temporary;
    entry.target = *target;
    qsizetype next = 4;
    if (entry.kind != IcsCommitRecord::Entry::Remove) {
        if (fields.size() < 7)
            return std::nullopt;
        bool inodeOk = false;
        bool sizeOk = false;
        entry.temporaryInode = fields[4].toULongLong(&inodeOk);
        entry.newSize = fields[5].toLongLong(&sizeOk);
        entry.newHash = fields[6];
        if (!inodeOk || !sizeOk || entry.newSize < 0 || !isHash(entry.newHash))
            return std::nullopt;
        next = 7;
    }
    if (entry.kind == IcsCommitRecord::Entry::Create) {
        if (fields.size() != next)
            return std::nullopt;
        return entry;
    }
    const std::optional<IcsFileStamp> base = stampOf(fields, next);
    if (!base)
        return std::nullopt;
    entry.base = *base;
    return entry;
}

} // namespace

IcsCommitRecord::~IcsCommitRecord()
{
    finish();
}

QString IcsCommitRecord::defaultFolder()
{
    return DataPaths::stateDir() + QStringLiteral("/commits");
}

QByteArray IcsCommitRecord::hashOf(const QByteArray &text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

bool IcsCommitRecord::isRecordName(const QString &name)
{
    return name.startsWith(kRecordPrefix) && name.endsWith(kRecordSuffix);
}

QByteArray IcsCommitRecord::thisMachine()
{
    static const QByteArray machine = [] {
        QByteArray id = QSysInfo::machineUniqueId();
        if (id.isEmpty())
            id = QSysInfo::machineHostName().toUtf8();
        // One field, whatever the name holds.
        return id.toPercentEncoding();
    }();
    return machine;
}

quint64 IcsCommitRecord::deviceOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(QFileInfo(path).path()).constData(), &info) != 0)
        return 0;
    return quint64(info.st_dev);
}

QByteArray IcsCommitRecord::textOf(const QList<Entry> &entries)
{
    QByteArray text = kHeader + '\n' + kMachine + thisMachine() + '\n';
    for (const Entry &entry : entries)
        text += lineOf(entry) + '\n';
    return text + kEnd + '\n';
}

bool IcsCommitRecord::begin(const QString &folder, QList<Entry> entries, bool durable, QString *error,
                            Failure *failure)
{
    finish();
    const auto fail = [&](Failure why) {
        if (failure)
            *failure = why;
        m_folder.reset();
        return false;
    };
    m_folder = std::make_unique<IcsCommitRecordFolder>(folder, true);
    if (m_folder->state() == IcsCommitRecordFolder::State::Refused) {
        *error = QStringLiteral("the folder of commit records %1 is not a folder (a link, say)").arg(folder);
        return fail(Failure::FolderRefused);
    }
    if (!m_folder->isOpen()) {
        *error = QStringLiteral("cannot make the folder of commit records %1").arg(folder);
        return fail(Failure::NotWritten);
    }
    for (Entry &entry : entries)
        entry.device = deviceOf(entry.target);
    // By the time it was written, so that the newest come first.
    const QString name = kRecordPrefix
        + QString::number(QDateTime::currentMSecsSinceEpoch()).rightJustified(15, QLatin1Char('0'))
        + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128) + kRecordSuffix;
    const int fd = m_folder->writeLocked(name, textOf(entries), durable, error);
    if (fd < 0) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot lock the record of a commit");
        return fail(Failure::NotWritten);
    }
    m_fd = fd;
    m_name = name;
    if (durable && !m_folder->sync()) {
        *error = QStringLiteral("cannot make the record of a commit durable");
        finish();
        return fail(Failure::NotWritten);
    }
    return true;
}

void IcsCommitRecord::finish()
{
    if (m_fd < 0)
        return;
    m_folder->remove(m_name);
    ::close(m_fd);
    m_fd = -1;
    m_name.clear();
    m_folder.reset();
}

std::optional<IcsCommitRecord::Read> IcsCommitRecord::parse(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 4 || lines.first() != kHeader || !lines.last().isEmpty() || lines[lines.size() - 2] != kEnd
        || !lines[1].startsWith(kMachine))
        return std::nullopt;
    Read read;
    read.machine = lines[1].mid(kMachine.size());
    if (read.machine.isEmpty() || read.machine.contains(' '))
        return std::nullopt;
    for (qsizetype i = 2; i < lines.size() - 2; ++i) {
        const std::optional<Entry> entry = entryOf(lines[i]);
        if (!entry)
            return std::nullopt;
        read.entries.append(*entry);
    }
    return read;
}
