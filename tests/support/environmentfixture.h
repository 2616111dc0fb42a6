#pragma once

#include "core/dates/commondateformtools.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/interfaces/settingsstorage.h"
#include "core/startup/coreenvironment.h"
#include "tests/support/dates.h"
#include "tests/support/fakeclock.h"
#include "tests/support/fakeusernotificationcenter.h"
#include "tests/support/recordingcoreshell.h"
#include "tests/support/testenvironment.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// The application's start-up object with fakes, started before each case and
// ended after it, so that no case leaves a process-wide stand-in or shared
// instance behind.
//
// Before the start the fixture's fakes are in standIns: a clock standing at
// 20 March 2024 10:00, English as the preferred language, settings stores in
// memory, a recording shell and notification centre, a process ending that
// is only recorded, and no background fetch. There is no calendar store and
// no property-list codec unless a fixture adds them. A fixture changes
// standIns (or the fakes' contents) in its constructor or in prepare(), which
// runs before each start; a case may change them and relaunch(). A fixture
// whose cases prepare the stores before the first start clears
// startsInSetUp; its cases then call launch() themselves.
class EnvironmentTest : public ::testing::Test
{
protected:
    EnvironmentTest()
    {
        standIns.clock = clock;
        standIns.randomSeed = 20240320;
        standIns.preferredLanguages = [language = m_language] {
            std::lock_guard lock(language->mutex);
            return language->preferred;
        };
        standIns.settingsStorage = storage;
        standIns.notificationCenter = notifications;
        standIns.shell = shell;
        standIns.backFetchSource = [flag = backFetch] { return flag->load(); };
        standIns.processTerminator = [statuses = terminations](int status) {
            std::lock_guard lock(statuses->mutex);
            statuses->values.push_back(status);
        };
    }

    // Runs before each start, after the previous end.
    virtual void prepare() {}

    void SetUp() override
    {
        if (startsInSetUp)
            launch();
    }

    void TearDown() override
    {
        if (!m_launched && !IsSkipped() && !HasFatalFailure())
            ADD_FAILURE() << "the case never launched the application";
        end();
        m_region.reset();
        if (m_localeChanged)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The start of the application: the stand-ins installed, the shared
    // instances made.
    void launch()
    {
        end();
        prepare();
        m_environment = std::make_unique<CoreEnvironment>(standIns);
        m_launched = true;
    }

    // The next start of the application: the shared instances made afresh
    // over the same stores, files and clock.
    void relaunch() { launch(); }

    // Everything undone, as after the application ended.
    void end() { m_environment.reset(); }

    // The first preferred interface language from now on ("en", "ja", ...).
    void setLanguage(const QString &language) { setPreferredLanguages({language}); }

    // The preferred interface languages from now on, first first.
    void setPreferredLanguages(const QStringList &languages)
    {
        {
            std::lock_guard lock(m_language->mutex);
            m_language->preferred = languages;
        }
        // Texts and formats are chosen anew.
        CommonLangTools::resetCache();
        Localizer::reset();
        CommonDateFormTools::resetCache();
    }

    // The user's region from now on, as LC_ALL (formats already made keep
    // theirs); the environment is put back after the case.
    void setRegion(const char *locale)
    {
        m_region.reset();
        m_region = std::make_unique<testenv::ScopedRegion>(locale);
    }

    // Qt's default locale from now on (texts already formed keep theirs);
    // back to en_US after the case.
    void setLocale(const QLocale &locale)
    {
        QLocale::setDefault(locale);
        m_localeChanged = true;
    }

    // Statuses the process would have ended with.
    std::vector<int> recordedTerminations() const
    {
        std::lock_guard lock(terminations->mutex);
        return terminations->values;
    }

    void clearRecordedTerminations()
    {
        std::lock_guard lock(terminations->mutex);
        terminations->values.clear();
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(at(2024, 3, 20, 10));
    std::shared_ptr<MemorySettingsStorage> storage = std::make_shared<MemorySettingsStorage>();
    std::shared_ptr<FakeUserNotificationCenter> notifications = std::make_shared<FakeUserNotificationCenter>();
    std::shared_ptr<RecordingCoreShell> shell = std::make_shared<RecordingCoreShell>();
    std::shared_ptr<std::atomic_bool> backFetch = std::make_shared<std::atomic_bool>(false);
    CoreStandIns standIns;
    bool startsInSetUp = true;

private:
    struct LanguageChoice
    {
        std::mutex mutex;
        QStringList preferred{QStringLiteral("en")};
    };
    struct Terminations
    {
        mutable std::mutex mutex;
        std::vector<int> values;
    };

    std::shared_ptr<LanguageChoice> m_language = std::make_shared<LanguageChoice>();
    std::shared_ptr<Terminations> terminations = std::make_shared<Terminations>();
    std::unique_ptr<CoreEnvironment> m_environment;
    bool m_launched = false;
    bool m_localeChanged = false;
    std::unique_ptr<testenv::ScopedRegion> m_region;
};
