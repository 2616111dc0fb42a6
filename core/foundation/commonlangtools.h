#pragma once

#include <QStringList>

#include <functional>

// The two language questions that choose texts and formats throughout.
class CommonLangTools
{
public:
    // The first preferred UI language is exactly "ja" or "ja-JP". Decided on
    // the first call and kept for the life of the process.
    static bool isJa();
    // The current locale's region is Japan; asked anew at each call.
    static bool isJaFormat();
    // The preferred UI languages, most preferred first; asked anew at each call.
    static QStringList preferredLanguages();

    // Where the preferred languages come from (the system's by default).
    // Tests replace it and forget the cached answer with resetCache().
    static void setPreferredLanguagesSource(std::function<QStringList()> source);
    static void resetCache();
};
