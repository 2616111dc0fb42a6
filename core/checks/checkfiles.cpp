#include "core/checks/checkfiles.h"

#include "core/checks/keyutil.h"
#include "core/foundation/atomicfile.h"
#include "core/foundation/datapaths.h"
#include "core/interfaces/propertylistcodec.h"

#include <QDir>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCheckFiles, "plovik.checkfiles")

QString CheckFiles::ticksPath()
{
    return QDir(DataPaths::documentsDir()).filePath(QStringLiteral("saveCheckdata.plist"));
}

QString CheckFiles::starsPath()
{
    return QDir(DataPaths::documentsDir()).filePath(QStringLiteral("saveCheckdata2.plist"));
}

bool CheckFiles::write(const QString &path, const KeyTable &table, QString *error)
{
    const auto codec = PropertyListCodec::installed();
    if (!codec) {
        if (error)
            *error = QStringLiteral("no property-list codec installed");
        return false;
    }
    const QByteArray content = codec->encodeStringDictionary(table);
    if (content.isEmpty()) {
        if (error)
            *error = QStringLiteral("the table could not be encoded");
        return false;
    }
    // A folder or a link leading nowhere would make this and every later
    // save fail, a link to a file would have it written elsewhere.
    if (AtomicFile::whatIsAt(path) == AtomicFile::Found::SomethingElse)
        setAsideWhatIsNotAFile(path);
    return AtomicFile::write(path, content, error);
}

std::optional<KeyTable> CheckFiles::read(const QString &path)
{
    AtomicFile::removeStaleTemporaries(path);
    switch (AtomicFile::whatIsAt(path)) {
    case AtomicFile::Found::Nothing:
        return std::nullopt;
    case AtomicFile::Found::SomethingElse:
        setAsideWhatIsNotAFile(path);
        return std::nullopt;
    case AtomicFile::Found::PlainFile:
        break;
    }
    QByteArray content;
    QString error;
    if (!AtomicFile::read(path, &content, kMaxFileSize, &error)) {
        // The next save would put a table without its ticks over a file that
        // may hold some.
        qCWarning(lcCheckFiles).noquote() << "skipping" << path << ":" << error << "; set aside as"
                                          << AtomicFile::setAside(path);
        return std::nullopt;
    }
    const auto codec = PropertyListCodec::installed();
    if (!codec) {
        qCWarning(lcCheckFiles) << "no property-list codec installed; cannot read" << path;
        return std::nullopt;
    }
    const auto dictionary = codec->decodeStringDictionary(content);
    if (!dictionary) {
        // Kept for a look, out of the way of the next save.
        qCWarning(lcCheckFiles) << "skipping malformed file" << path << "set aside as" << AtomicFile::setAside(path);
        return std::nullopt;
    }
    return accepted(*dictionary);
}

void CheckFiles::setAsideWhatIsNotAFile(const QString &path)
{
    const QString aside = AtomicFile::setAside(path);
    if (aside.isEmpty())
        qCWarning(lcCheckFiles).noquote() << path << "is not a plain file and could not be set aside";
    else
        qCWarning(lcCheckFiles).noquote() << path << "was not a plain file; it was set aside as" << aside;
}

KeyTable CheckFiles::accepted(const KeyTable &table)
{
    KeyTable result;
    int skipped = 0;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        if (result.size() >= kMaxEntries || !KeyUtil::isAcceptableKey(it.key())
            || !CheckTables::isAcceptableValue(it.value())) {
            ++skipped;
            continue;
        }
        result.insert(it.key(), it.value());
    }
    if (skipped > 0)
        qCWarning(lcCheckFiles) << "dropped" << skipped << "malformed table entries";
    return result;
}

std::optional<KeyTable> CheckFiles::fromVariant(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    KeyTable table;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.value().typeId() == QMetaType::QString)
            table.insert(it.key(), it.value().toString());
    }
    if (table.size() != map.size())
        qCWarning(lcCheckFiles) << "dropped" << map.size() - table.size() << "non-text table entries";
    return accepted(table);
}

QVariantMap CheckFiles::toVariantMap(const KeyTable &table)
{
    QVariantMap map;
    // In order: each entry goes in at the end without a search.
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        map.insert(map.cend(), it.key(), it.value());
    return map;
}
