/*
 * Checks raw iCalendar text in one pass without parsing it. Folded physical lines are joined into
 * logical lines, and each one is measured, its unquoted semicolons before the value are counted,
 * and its property name is kept. BEGIN and END names are then used to track how deep the
 * components nest.
 */
#include "platform/ics/icsinputguard.h"

#include <cstring>

void IcsInputGuard::dropByteOrderMark(QByteArray *text)
{
    if (text->startsWith("\xEF\xBB\xBF"))
        text->remove(0, 3);
}

bool IcsInputGuard::check(const QByteArray &text, QString *error)
{
    const char *data = text.constData();
    const qsizetype size = text.size();
    int depth = 0;
    qsizetype at = 0;
    while (at < size) {
        // One logical line: a physical line and the ones folded onto it.
        qsizetype length = 0;
        int parameters = 0;
        bool inQuotes = false;
        bool inValue = false;
        bool nameDone = false;
        // Five letters and a zero terminator, zero-filled so that strcmp stops; longer names are
        // only counted.
        char name[6] = {};
        int nameLength = 0;
        for (;;) {
            const void *newline = std::memchr(data + at, '\n', size_t(size - at));
            const qsizetype end = newline ? static_cast<const char *>(newline) - data : size;
            qsizetype lineEnd = end;
            if (lineEnd > at && data[lineEnd - 1] == '\r')
                --lineEnd;
            // The scan stops at the first unquoted colon; the value's bytes still count toward the
            // length. The quote state carries across folds.
            for (qsizetype i = at; i < lineEnd && !inValue; ++i) {
                const char c = data[i];
                if (c == '"') {
                    inQuotes = !inQuotes;
                } else if (!inQuotes && (c == ';' || c == ':')) {
                    nameDone = true;
                    if (c == ';')
                        ++parameters;
                    else
                        inValue = true;
                } else if (!nameDone) {
                    // Longer names are neither BEGIN nor END.
                    if (nameLength < int(sizeof name) - 1)
                        name[nameLength] = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
                    ++nameLength;
                }
            }
            // The CR and the one folding blank are not counted: "ab\r\n cd" gives 2 + 2 = 4.
            length += lineEnd - at;
            at = newline ? end + 1 : size;
            // A line that starts with a space or tab continues the one before it.
            if (at < size && (data[at] == ' ' || data[at] == '\t')) {
                ++at;
                continue;
            }
            break;
        }
        if (length > kMaxLineLength) {
            *error = QStringLiteral("a line longer than %1 bytes").arg(kMaxLineLength);
            return false;
        }
        if (parameters > kMaxParameters) {
            *error = QStringLiteral("a line with more than %1 parameters").arg(kMaxParameters);
            return false;
        }
        if (nameLength == 5 && std::strcmp(name, "BEGIN") == 0) {
            if (++depth > kMaxNesting) {
                *error = QStringLiteral("components nested deeper than %1").arg(kMaxNesting);
                return false;
            }
        } else if (nameLength == 3 && std::strcmp(name, "END") == 0 && depth > 0) {
            --depth;
        }
    }
    return true;
}
