#include "core/startup/coreenvironment.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/commondateformtools.h"
#include "core/foundation/clock.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/randomsource.h"
#include "core/interfaces/contactbook.h"
#include "core/interfaces/coreshell.h"
#include "core/interfaces/propertylistcodec.h"
#include "core/interfaces/settingsstorage.h"
#include "core/interfaces/usernotificationcenter.h"
#include "core/reminders/interlactivenotificationmanager.h"
#include "core/settings/gudmanager.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/snippetlibrary.h"

#include <QtGlobal>

#include <atomic>

namespace {

std::atomic_bool g_exists{false};

// Texts and formats chosen by the language and locale of the moment.
void forgetLanguageCaches()
{
    CommonLangTools::resetCache();
    Localizer::reset();
    CommonDateFormTools::resetCache();
}

} // namespace

CoreEnvironment::CoreEnvironment(CoreStandIns standIns) : m_standIns(std::move(standIns))
{
    if (!MainThread::isCurrent())
        qFatal("the start-up object runs on the main thread only");
    if (g_exists.exchange(true))
        qFatal("a second start-up object while one exists");
    install();
    makeSharedInstances();
}

CoreEnvironment::~CoreEnvironment()
{
    dropSharedInstances();
    undo();
    g_exists = false;
}

bool CoreEnvironment::exists()
{
    return g_exists;
}

void CoreEnvironment::install()
{
    Clock::install(m_standIns.clock);
    if (m_standIns.randomSeed)
        RandomSource::seed(*m_standIns.randomSeed);
    else
        RandomSource::reseedFromSystem();
    CommonLangTools::setPreferredLanguagesSource(m_standIns.preferredLanguages);
    forgetLanguageCaches();
    SettingsStorage::install(m_standIns.settingsStorage);
    PropertyListCodec::install(m_standIns.propertyListCodec);
    EventStore::setFactory(m_standIns.storeFactory);
    UserNotificationCenter::install(m_standIns.notificationCenter);
    CoreShell::install(m_standIns.shell);
    ContactBook::install(m_standIns.contactBook);
    UserDefManager::setBackFetchSource(m_standIns.backFetchSource);
    UserDefManager::setProcessTerminator(
        m_standIns.processTerminator, m_standIns.dataErrorAlertWaitMs.value_or(UserDefManager::kDataErrorAlertWaitMs));
    for (const LayerStandIn &layer : m_standIns.above) {
        if (layer.install)
            layer.install();
    }
}

void CoreEnvironment::makeSharedInstances()
{
    // In the order they use each other: the settings' first-run values fill
    // the app-group store, the wrapper reads the settings.
    GudManager::sharedManager();
    UserDefManager::sharedManager();
    EventManager::sharedManager()->dummycall();
    // The reminders' actions, offered by the centre just installed.
    InterlactiveNotificationManager::sharedInstance()->initialize();
}

void CoreEnvironment::dropSharedInstances()
{
    SnippetLibrary::dropLibrary();
    EventManager::dropManager();
    UserDefManager::dropManager();
    GudManager::dropManager();
}

void CoreEnvironment::undo()
{
    for (auto it = m_standIns.above.rbegin(); it != m_standIns.above.rend(); ++it) {
        if (it->undo)
            it->undo();
    }
    UserDefManager::setProcessTerminator(nullptr);
    UserDefManager::setBackFetchSource(nullptr);
    ContactBook::install(nullptr);
    CoreShell::install(nullptr);
    UserNotificationCenter::install(nullptr);
    EventStore::setFactory(nullptr);
    PropertyListCodec::install(nullptr);
    SettingsStorage::install(nullptr);
    CommonLangTools::setPreferredLanguagesSource(nullptr);
    forgetLanguageCaches();
    RandomSource::reseedFromSystem();
    Clock::install(nullptr);
}
