#pragma once

#include "core/checks/checktables.h"

#include <QString>
#include <QVariant>

#include <optional>

// The tick and star tables on disk ("saveCheckdata.plist", "saveCheckdata2.plist"
// in the documents folder), as XML property lists written atomically, and the
// shape rules for every copy of the tables that comes from outside.
class CheckFiles
{
public:
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
    static constexpr int kMaxEntries = 100000;

    static QString ticksPath();
    static QString starsPath();

    // False (with a text for the user) when the file could not be written
    // completely; the previous file is then left as it was. Anything but a
    // plain file at path (a link, a folder, a pipe) is set aside first.
    [[nodiscard]] static bool write(const QString &path, const KeyTable &table, QString *error = nullptr);

    // Empty when the file is missing, unreadable or no dictionary (a file
    // that cannot be read, and anything at path that is not a plain file,
    // is set aside and reported with one warning); entries of the wrong
    // shape are dropped. Temporaries of interrupted writes are removed first.
    static std::optional<KeyTable> read(const QString &path);

    // Keeps the entries whose key is an EventKey or OldEventKey and whose value
    // is "*" or a count; at most kMaxEntries of them.
    static KeyTable accepted(const KeyTable &table);
    // A table from the cloud or the app group: empty when the value is not a
    // dictionary; entries that are not texts of the right shape are dropped.
    static std::optional<KeyTable> fromVariant(const QVariant &value);
    static QVariantMap toVariantMap(const KeyTable &table);

private:
    // Out of the way under another name, kept, with one warning.
    static void setAsideWhatIsNotAFile(const QString &path);
};
