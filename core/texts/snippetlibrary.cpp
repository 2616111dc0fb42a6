#include "core/texts/snippetlibrary.h"

#include "core/foundation/mainthread.h"
#include "core/settings/keyvaluestore.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/snippetfile.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSnippets, "plovik.snippets")

namespace {

// The snippet client's own switch (standard user defaults).
const QString kClientSwitch = QStringLiteral("SNIPPET_CLIENT_EXPANSION");

std::shared_ptr<SnippetLibrary> &instance()
{
    static std::shared_ptr<SnippetLibrary> library;
    return library;
}

} // namespace

std::shared_ptr<SnippetLibrary> SnippetLibrary::sharedLibrary()
{
    if (!MainThread::isCurrent())
        qFatal("the snippets are asked for on the main thread only");
    if (!instance())
        instance() = std::make_shared<SnippetLibrary>(SnippetFile::defaultPath());
    return instance();
}

void SnippetLibrary::dropLibrary()
{
    instance().reset();
}

SnippetLibrary::SnippetLibrary(QString path) : m_path(std::move(path)) {}

bool SnippetLibrary::isExpansionSwitchOn()
{
    const QVariant stored =
        UserDefManager::sharedManager()->userDefault()->value(kClientSwitch);
    return !stored.isValid() || stored.toBool();
}

void SnippetLibrary::setExpansionSwitch(bool on)
{
    UserDefManager::sharedManager()->userDefault()->setValue(kClientSwitch, on);
}

bool SnippetLibrary::isExpansionWanted()
{
    return UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_TE_0523) == 1 && isExpansionSwitchOn();
}

QString SnippetLibrary::reload()
{
    m_loaded = true;
    if (!QFileInfo::exists(m_path)) {
        m_snippets.clear();
        return QStringLiteral("there is no snippet file %1").arg(m_path);
    }
    SnippetFile::Result read = SnippetFile::read(m_path);
    if (!read.snippets) {
        qCWarning(lcSnippets).noquote() << "snippet file refused:" << m_path << "-" << read.error;
        return read.error;
    }
    m_snippets = std::move(*read.snippets);
    qCInfo(lcSnippets) << "snippets read:" << m_snippets.size();
    return {};
}

void SnippetLibrary::loadOnce()
{
    if (!m_loaded)
        reload();
}

std::optional<QString> SnippetLibrary::expansionFor(const QString &abbreviation)
{
    loadOnce();
    const auto it = m_snippets.constFind(abbreviation);
    if (it == m_snippets.cend())
        return std::nullopt;
    return *it;
}

int SnippetLibrary::count()
{
    loadOnce();
    return int(m_snippets.size());
}
