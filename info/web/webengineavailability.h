#pragma once

#include <QStringList>

#include <optional>

// Whether the web engine can show pages in this process. Its sandbox does not
// start for the administrator (root), nor where a process may not make a user
// namespace (many containers), and the engine then ends the whole
// application. The variable QTWEBENGINE_DISABLE_SANDBOX (or --no-sandbox in
// QTWEBENGINE_CHROMIUM_FLAGS or the arguments) lets it run without one.
namespace WebEngineAvailability {

struct Conditions
{
    bool sandboxDisabled = false;
    bool runsAsRoot = false;
    bool userNamespaces = true;
};

bool canRun(const Conditions &conditions);

// This process's conditions; the user namespace is tried once, in a child
// process, and only when it decides.
Conditions current();
// The same from these arguments, before the application object exists.
Conditions current(const QStringList &arguments);

// For this process, asked once; a test may decide instead.
bool canRunHere();
void overrideForTests(std::optional<bool> canRun);

} // namespace WebEngineAvailability
