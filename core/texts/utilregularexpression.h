#pragma once

#include <QString>
#include <QStringList>

// Replaces every match of a pattern. Templates refer to groups as "$1"; "\$"
// and "\\" stand for a literal dollar and backslash. A pattern that does not
// compile changes nothing.
class UtilRegularExpression
{
public:
    static void replaceMutableString(QString &text, const QString &pattern, const QString &replacement);
    static QString replaceString(const QString &text, const QString &pattern, const QString &replacement);
    // Each pattern with its template in order; unchanged unless both lists
    // have the same length.
    static QString replaceString(const QString &text, const QStringList &patterns,
                                 const QStringList &replacements);
};
