#include "core/foundation/commonlangtools.h"

#include <QLocale>

#include <mutex>
#include <optional>

namespace {

struct LanguageState
{
    std::mutex mutex;
    std::function<QStringList()> source;
    std::optional<bool> isJa;
};

LanguageState &state()
{
    static LanguageState s;
    return s;
}

QStringList systemPreferredLanguages()
{
    return QLocale::system().uiLanguages();
}

} // namespace

bool CommonLangTools::isJa()
{
    std::lock_guard lock(state().mutex);
    if (!state().isJa) {
        const QStringList languages = state().source ? state().source() : systemPreferredLanguages();
        const QString first = languages.value(0);
        state().isJa = first == QLatin1String("ja") || first == QLatin1String("ja-JP");
    }
    return *state().isJa;
}

QStringList CommonLangTools::preferredLanguages()
{
    std::function<QStringList()> source;
    {
        std::lock_guard lock(state().mutex);
        source = state().source;
    }
    return source ? source() : systemPreferredLanguages();
}

bool CommonLangTools::isJaFormat()
{
    return QLocale().territory() == QLocale::Japan;
}

void CommonLangTools::setPreferredLanguagesSource(std::function<QStringList()> source)
{
    std::lock_guard lock(state().mutex);
    state().source = std::move(source);
    state().isJa.reset();
}

void CommonLangTools::resetCache()
{
    std::lock_guard lock(state().mutex);
    state().isJa.reset();
}
