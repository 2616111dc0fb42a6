#pragma once

#include <QLocale>
#include <QStringList>

#include <functional>

// The two language questions that choose texts and formats throughout.
class CommonLangTools
{
public:
    // The first preferred UI language is exactly "ja" or "ja-JP". Decided on
    // the first call and kept for the life of the process.
    static bool isJa();
    // The region's locale is Japan's; asked anew at each call.
    static bool isJaFormat();
    // The preferred UI languages, most preferred first; asked anew at each call.
    static QStringList preferredLanguages();
    // The locale of the user's region, which chooses formats: LC_ALL, else
    // LC_TIME, else LANG, else the system's. Unlike QLocale() it never follows
    // the language list (LANGUAGE), which chooses the texts only.
    static QLocale regionLocale();

    // Where the preferred languages come from (the system's by default).
    // Tests replace it and forget the cached answer with resetCache().
    static void setPreferredLanguagesSource(std::function<QStringList()> source);
    static void resetCache();
};
