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
    // The last region read from the environment, kept while it stays the same.
    QString regionName;
    QLocale region = QLocale::c();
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
    return regionLocale().territory() == QLocale::Japan;
}

QLocale CommonLangTools::regionLocale()
{
    // The order in which the C library picks the time formats' locale.
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QString name = qEnvironmentVariable(variable);
        if (name.isEmpty())
            continue;
        std::lock_guard lock(state().mutex);
        if (name != state().regionName) {
            state().regionName = name;
            state().region = QLocale(name);
        }
        return state().region;
    }
    return QLocale::system();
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
