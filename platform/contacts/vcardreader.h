#pragma once

#include "core/interfaces/contactbook.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Reads one contact from a vCard file (versions 3.0 and 4.0; 2.1 as far as it
// agrees with them): the name (FN, else N), phone numbers, e-mail, postal and
// web addresses and instant-message handles. Folded lines are unfolded and
// "\\", "\,", "\;" and "\n" unescaped. The file is outside input: pictures,
// sounds, keys and every binary or embedded value are skipped unread, no
// reference is followed, and a card beyond the bounds below is refused.
class VCardReader
{
public:
    // One unfolded property line, and the properties of one card.
    static constexpr qsizetype kMaxLineLength = 64 * 1024;
    static constexpr int kMaxProperties = 1000;
    // A value kept longer than this is cut.
    static constexpr qsizetype kMaxValueLength = 2048;

    struct Result
    {
        std::optional<Contact> contact;
        // Why there is none, for the warning.
        QString error;
    };

    // The first card of the data; the rest of the file is not read.
    static Result read(const QByteArray &data);
};
