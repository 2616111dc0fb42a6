#include "core/texts/utilregularexpression.h"

#include <QRegularExpression>

namespace {

QString expandTemplate(const QString &replacement, const QRegularExpressionMatch &match)
{
    QString out;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        if (c == QLatin1Char('\\') && i + 1 < replacement.size()) {
            out += replacement.at(++i);
        } else if (c == QLatin1Char('$') && i + 1 < replacement.size() && replacement.at(i + 1).isDigit()) {
            // The longest group number that exists, as the template syntax reads it.
            qsizetype end = i + 1;
            int group = 0;
            while (end < replacement.size() && replacement.at(end).isDigit()) {
                const int next = group * 10 + replacement.at(end).digitValue();
                if (end > i + 1 && next > match.lastCapturedIndex())
                    break;
                group = next;
                ++end;
            }
            out += match.captured(group);
            i = end - 1;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

void UtilRegularExpression::replaceMutableString(QString &text, const QString &pattern,
                                                 const QString &replacement)
{
    const QRegularExpression expression(pattern);
    if (!expression.isValid())
        return;
    QString out;
    qsizetype last = 0;
    auto matches = expression.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += expandTemplate(replacement, match);
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    text = out;
}

QString UtilRegularExpression::replaceString(const QString &text, const QString &pattern,
                                             const QString &replacement)
{
    QString copy = text;
    replaceMutableString(copy, pattern, replacement);
    return copy;
}

QString UtilRegularExpression::replaceString(const QString &text, const QStringList &patterns,
                                             const QStringList &replacements)
{
    if (patterns.size() != replacements.size())
        return text;
    QString copy = text;
    for (qsizetype i = 0; i < patterns.size(); ++i)
        replaceMutableString(copy, patterns.at(i), replacements.at(i));
    return copy;
}
