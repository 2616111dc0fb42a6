#pragma once

#include "core/interfaces/contactbook.h"

#include <QStringList>

// Address books as folders of vCard files, one contact a file: the ".vcf"
// files of each root and of its sub-folders (one book each), the layout the
// calendars have. Other programs write these files, so each is bounded in
// size, the files in number and bytes, and a file that cannot be read is
// skipped with one warning. Links are not followed.
class VCardFolderBook final : public ContactBook
{
public:
    static constexpr qint64 kMaxFileBytes = 256 * 1024;
    static constexpr int kMaxFiles = 5000;
    static constexpr qint64 kMaxTotalBytes = 32 * 1024 * 1024;
    // Colon-separated absolute folders of contacts (those a CardDAV sync
    // tool keeps, for example), read beside the application's own.
    static constexpr const char *kFoldersVariable = "PLOVIK_CONTACT_FOLDERS";

    explicit VCardFolderBook(QStringList roots);

    // <data>/contacts, then the absolute folders of the variable's value.
    static QStringList roots(const QString &variableValue);

    // The first root (the application's own) is a folder that can be listed.
    bool isReadable() const override;
    QList<Contact> contacts() override;

private:
    QStringList vcardFiles() const;

    QStringList m_roots;
};
