#include "core/foundation/outsidetext.h"

#include <algorithm>

namespace {

QString hex(char16_t code, int digits)
{
    return QString::number(code, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// Marks that turn the direction of the text after them: a line could be
// shown in another order than it was written.
bool isDirectionControl(char16_t code)
{
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E)
           || (code >= 0x2066 && code <= 0x2069);
}

} // namespace

QString OutsideText::escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (code < 0x20 || code == 0x7F)
            out += QLatin1String("\\x") + hex(code, 2);
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
                 || isDirectionControl(code))
            out += QLatin1String("\\u{") + hex(code, 4) + QLatin1Char('}');
        else
            out += c;
    }
    return out;
}

QString OutsideText::forLog(QStringView text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return escaped(text);
    return escaped(cut(text, maxLength)) + QChar(0x2026);
}

QStringView OutsideText::cut(QStringView text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    qsizetype kept = std::max<qsizetype>(maxLength, 0);
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept);
}
