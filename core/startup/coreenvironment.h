#pragma once

#include "core/store/eventstore.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class ContactBook;
class CoreShell;
class PropertyListCodec;
class SettingsStorage;
class UserNotificationCenter;

// A stand-in of a layer above core (toolkit, shell) that the same start-up
// installs after core's own and undoes before them.
struct LayerStandIn
{
    std::function<void()> install;
    std::function<void()> undo;
};

// Every process-wide stand-in core uses, in the order they are installed.
// An empty field keeps core's own default.
struct CoreStandIns
{
    // "Now" and the delays timed by it; null: the system clock.
    std::shared_ptr<Clock> clock;
    // The random source's seed; none: one from the system.
    std::optional<quint32> randomSeed;
    // The preferred interface languages; null: the system's.
    std::function<QStringList()> preferredLanguages;
    // Where the settings stores live; null: in memory.
    std::shared_ptr<SettingsStorage> settingsStorage;
    // Reads and writes the tick and star files; null: they can be neither.
    std::shared_ptr<const PropertyListCodec> propertyListCodec;
    // Makes the calendar store; null: there is none.
    EventStore::Factory storeFactory;
    // Reminders and the badge; null: a centre that keeps nothing.
    std::shared_ptr<UserNotificationCenter> notificationCenter;
    // Banners, alerts and refresh orders; null: they are only logged.
    std::shared_ptr<CoreShell> shell;
    // The user's address books; null: none can be read.
    std::shared_ptr<ContactBook> contactBook;
    // Whether a background fetch runs; null: never.
    std::function<bool()> backFetchSource;
    // How the process ends after a data error; null: it ends at once.
    std::function<void(int status)> processTerminator;
    // How long a data error's alert waits for its answer before the process
    // ends; none: the settings store's own wait.
    std::optional<int> dataErrorAlertWaitMs;
    // The layers above, in their order.
    std::vector<LayerStandIn> above;
};

// The composition root. On the main thread it installs every stand-in in the
// one fixed order of CoreStandIns, then makes the shared instances there: the
// app-group store, the settings store (with its first-run values) and the
// wrapper with its calendar store and tables. Its end undoes all of it in
// reverse order, so the process is back at core's defaults. The application
// makes one at start; tests make one per case through their fixture.
//
// At most one exists at a time. End it only after the serial queue stopped:
// from then on a worker asking for a shared instance finds none.
class CoreEnvironment
{
public:
    explicit CoreEnvironment(CoreStandIns standIns);
    ~CoreEnvironment();

    CoreEnvironment(const CoreEnvironment &) = delete;
    CoreEnvironment &operator=(const CoreEnvironment &) = delete;

    const CoreStandIns &standIns() const { return m_standIns; }

    static bool exists();

private:
    void install();
    void makeSharedInstances();
    void dropSharedInstances();
    void undo();

    CoreStandIns m_standIns;
};
