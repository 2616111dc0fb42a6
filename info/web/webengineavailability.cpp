#include "info/web/webengineavailability.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStringList>

#include <cerrno>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWebEngine, "plovik.info", QtInfoMsg)

namespace {

std::optional<bool> g_override;

bool sandboxTurnedOff(const QStringList &arguments)
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    const QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(QLatin1String("--no-sandbox")))
        return true;
    return arguments.contains(QLatin1String("--no-sandbox"));
}

// Whether a child process may make a user namespace, as the sandbox does.
bool canMakeUserNamespace()
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
        _exit(unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

namespace WebEngineAvailability {

bool canRun(const Conditions &conditions)
{
    return conditions.sandboxDisabled || (!conditions.runsAsRoot && conditions.userNamespaces);
}

Conditions current()
{
    return current(QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList());
}

Conditions current(const QStringList &arguments)
{
    Conditions conditions;
    conditions.sandboxDisabled = sandboxTurnedOff(arguments);
    conditions.runsAsRoot = geteuid() == 0;
    if (!conditions.sandboxDisabled && !conditions.runsAsRoot)
        conditions.userNamespaces = canMakeUserNamespace();
    return conditions;
}

bool canRunHere()
{
    if (g_override)
        return *g_override;
    static const bool here = [] {
        const Conditions conditions = current();
        const bool can = canRun(conditions);
        if (!can)
            qCWarning(lcWebEngine).noquote()
                << "web pages cannot be shown here: the web engine's sandbox cannot start"
                << (conditions.runsAsRoot ? "for root" : "without user namespaces")
                << "(QTWEBENGINE_DISABLE_SANDBOX=1 turns it off)";
        return can;
    }();
    return here;
}

void overrideForTests(std::optional<bool> canRun)
{
    g_override = canRun;
}

} // namespace WebEngineAvailability
