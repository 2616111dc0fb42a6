#pragma once

#include <QByteArray>
#include <QStringView>

// Appends the leading run of text that is plain ASCII and not special (as
// needsEscape says) to out, byte for byte, and returns how many characters
// it took: keys and values of the settings and tick files are mostly such
// text, which then needs no conversion to UTF-8 and no escaping.
template<typename NeedsEscape>
qsizetype appendPlainAsciiPrefix(QByteArray &out, QStringView text, NeedsEscape needsEscape)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char *plain = out.data() + start;
    qsizetype taken = 0;
    for (; taken < text.size(); ++taken) {
        const char16_t c = text[taken].unicode();
        if (c >= 0x80 || needsEscape(c))
            break;
        plain[taken] = char(c);
    }
    out.truncate(start + taken);
    return taken;
}
