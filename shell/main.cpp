// The plovik executable: one running start per user; a later start hands its
// URL, shortcut item or activity to the running one and ends with status 0.

#include "core/foundation/clock.h"
#include "core/foundation/datapaths.h"
#include "core/foundation/mainthread.h"
#include "core/interfaces/settingsstorage.h"
#include "info/web/webengineglcontext.h"
#include "platform/desktop/crashreporter.h"
#include "platform/desktop/schemehandlerlookup.h"
#include "platform/desktop/secondstart.h"
#include "platform/desktop/singleinstance.h"
#include "platform/desktop/terminationsignals.h"
#include "platform/notifications/desktopnotificationcenter.h"
#include "shell/app/appcoreshell.h"
#include "shell/app/appstart.h"
#include "shell/app/appstandins.h"
#include "shell/app/apptrayicon.h"
#include "shell/app/launchrequest.h"
#include "shell/app/mainwindow.h"
#include "shell/app/myuiapplication.h"
#include "shell/app/plovikappdelegate.h"
#include "shell/app/startuptiming.h"
#include "shell/app/urlrouter.h"
#include "shell/app/usagetext.h"
#include "shell/timer/tickscheduler.h"

#include <QLoggingCategory>
#include <QPointer>

#include <cstdio>
#include <cstring>

namespace {

Q_LOGGING_CATEGORY(lcMain, "plovik.main")

constexpr int kHandOverTimeoutMs = 5000;
// How long the end waits for settings whose files another process holds.
constexpr int kUnsavedSettingsWaitMs = 3000;
constexpr const char *kExitAfterFirstPaint = "--exit-after-first-paint";

void logWarnings(const QStringList &warnings)
{
    for (const QString &warning : warnings)
        qCWarning(lcMain).noquote() << "ignored:" << warning;
}

bool asksForHelp(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Before the application object, which needs a display.
    if (asksForHelp(argc, argv)) {
        std::fputs(UsageText::text().toUtf8().constData(), stdout);
        return 0;
    }
    StartupTiming timing;
    // Before any thread starts; the calendar store reads its zones once too.
    Clock::readLocalZoneOnce();
    // Before the application object, whose making would make it.
    WebEngineGlContext::holdBackUnlessComposed(argc, argv);
    MyUIApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("plovik"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Plovik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("plovik"));
    // Closing the window is the delegate's decision.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setWindowIcon(plovikIcon());
    // Before the first screen is built; the reports stay in this folder.
    if (!CrashReporter::start(DataPaths::stateDir() + QStringLiteral("/crashes")))
        qCWarning(lcMain) << "runs without crash reports: their folder cannot be made";

    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool exitAfterFirstPaint = arguments.removeAll(QLatin1String(kExitAfterFirstPaint)) > 0;

    SingleInstance instance(DataPaths::runtimeDir());
    switch (instance.claim()) {
    case SingleInstance::Role::Secondary:
        return SecondStart::handOver(instance, LaunchRequest::toMessage(arguments), arguments.join(QLatin1Char(' ')),
                                     kHandOverTimeoutMs);
    case SingleInstance::Role::Failed:
        qCWarning(lcMain).noquote() << "runs without the check for another start:" << instance.errorString();
        break;
    case SingleInstance::Role::Primary:
    case SingleInstance::Role::Undecided:
        break;
    }
    const LaunchRequest::Parsed launch = LaunchRequest::fromArguments(arguments);
    logWarnings(launch.warnings);

    auto shell = std::make_shared<AppCoreShell>();
    auto backFetch = std::make_shared<std::atomic_bool>(false);
    // The delegate's window, once there is one.
    auto window = std::make_shared<QPointer<QWidget>>();
    CoreStandIns standIns = AppStandIns::make(shell, [backFetch] { return backFetch->load(); },
                                              [window] { return window->data(); });
    const auto notifications = std::dynamic_pointer_cast<DesktopNotificationCenter>(standIns.notificationCenter);
    auto environment = std::make_unique<CoreEnvironment>(std::move(standIns));
    timing.storeOpened();
    // Benchmarks time the start up to today's list on screen, then end.
    if (exitAfterFirstPaint)
        timing.setOnPainted([] { QCoreApplication::exit(0); });

    auto router = std::make_shared<UrlRouter>(DesktopUrlOpener::desktopServices(),
                                              std::make_shared<XdgSchemeHandlerLookup>());
    app.setUrlRouter(router);

    int status = 0;
    {
        PlovikAppDelegate delegate(TickScheduler::mainThreadTimers(), backFetch);
        shell->attach({delegate.machinery(), delegate.dayListsAtOnce(), delegate.window()});
        *window = &delegate.window();
        QObject::connect(&delegate, &PlovikAppDelegate::terminated, &app, [] { QCoreApplication::exit(0); });
        router->setOwnUrlHandler([&delegate](const QUrl &url) {
            delegate.handleLaunchRequest({LaunchRequest::Kind::Url, url.toString(QUrl::FullyEncoded)});
            return true;
        });
        QObject::connect(&instance, &SingleInstance::messageReceived, &delegate, [&delegate](const QByteArray &message) {
            const LaunchRequest::Parsed handed = LaunchRequest::fromMessage(message);
            logWarnings(handed.warnings);
            delegate.handleLaunchRequest(handed.request);
        });
        // A click on a notification itself asks for the window.
        if (notifications) {
            QObject::connect(notifications.get(), &DesktopNotificationCenter::activationRequested, &delegate,
                             [&delegate] { delegate.showWindow(); });
        }
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::terminationRequested, &delegate,
                         [&delegate](int signalNumber) {
                             qCInfo(lcMain) << "signal" << signalNumber << ": quitting";
                             delegate.quit();
                         });

        delegate.start().setOnTodayApplied([&timing](QWidget *list) { timing.todayLoaded(list); });
        delegate.start().applicationDidFinishLaunching();
        if (launch.request.kind != LaunchRequest::Kind::None)
            delegate.handleLaunchRequest(launch.request);

        status = QCoreApplication::exec();
        // A load still waiting for the main thread is released.
        MainThread::beginShutdown();
        router->setOwnUrlHandler(nullptr);
        shell->detach();
        *window = nullptr;
    }
    // Settings kept for a file another process held: waited for, then a warning.
    SettingsStorage::current()->writePendingBeforeExit(kUnsavedSettingsWaitMs);
    environment.reset();
    // Requests kept for the next start are written before the process ends.
    if (notifications)
        notifications->flush();
    return status;
}
