#pragma once

#include <QString>

// Localised texts by key, from the English and the Japanese table in the
// resources. The language follows CommonLangTools::isJa(). An unknown key
// yields the key itself.
class Localizer
{
public:
    static QString text(const QString &key);
    static bool hasKey(const QString &key);
    // The text in one table whatever the interface language: Japanese for
    // "ja", English otherwise (files that carry both, as a desktop entry).
    static QString textInLanguage(const QString &key, const QString &language);

    // Forget the loaded table (after a test changed the language).
    static void reset();
};

// Short form used throughout: L("today").
inline QString L(const QString &key)
{
    return Localizer::text(key);
}
