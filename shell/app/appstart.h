#pragma once

#include "shell/hosts/walkthroughview.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class AppTabs;
class DayScreens;
class ExternalCommands;
class FirstReadCover;
class LaunchImage;
class LifecycleSteps;
class MainTimer;
class MainWindow;
class OtherScreens;
class RefreshMachinery;
class ScheduledTick;
class TabBarController;
class TickScheduler;
class ToastPresenter;

// The start, in its fixed order: the reminders' permission, the commands
// from outside, the tabs and the window, today's load at once (the reminders
// of the coming day once it has come) and the other tabs' staggered, the
// launch image (drawn aside from the first step on), the observers, the postpone menu, the timer, the mini
// calendar's marks, the launch count and the walkthrough, the data
// migration. Main thread only.
class AppStart : public QObject
{
public:
    static constexpr int kMiniCalDotDelayMs = 3000;
    // A tab list of day d (other than today) loads d * 0.75 + 0.5 s after the start.
    static constexpr double kStaggerSeconds = 0.75;
    static constexpr double kStaggerBaseSeconds = 0.5;
    static constexpr double kLaunchFadeSeconds = 0.5;
    static constexpr int kOnegaiMax = 999;

    struct Parts
    {
        MainWindow &window;
        TabBarController &bar;
        DayScreens &screens;
        AppTabs &tabs;
        RefreshMachinery &machinery;
        MainTimer &timer;
        OtherScreens &others;
        ExternalCommands &commands;
        LifecycleSteps &steps;
        ToastPresenter &toasts;
        // The cover over the window while the calendars are read for the first time.
        FirstReadCover &firstRead;
        TickScheduler &scheduler;
        // Set while a background fetch runs.
        std::shared_ptr<std::atomic_bool> backFetch;
    };

    explicit AppStart(Parts parts);
    ~AppStart() override;

    void applicationDidFinishLaunching();
    // Each step of the start is named here, in order, when set (tests).
    void setLaunchStepRecorder(std::function<void(const QString &)> recorder) { m_stepRecorder = std::move(recorder); }
    // Runs each time today's tab list has applied a load.
    void setOnTodayApplied(std::function<void(QWidget *list)> onApplied) { m_onTodayApplied = std::move(onApplied); }

    // The walkthrough over the tabs.
    void buildIntro();
    WalkthroughView *walkthrough() const { return m_walkthrough; }
    // The launch image while it fades.
    QWidget *defImageView() const { return m_defImageView; }
    void defImageClear();

private:
    void launchStep(const QString &name);
    void warmUpTodaysQuery();
    void loadTabsStaggered();
    void showLaunchImage();
    void countLaunch();

    Parts m_parts;
    std::function<void(const QString &)> m_stepRecorder;
    std::function<void(QWidget *)> m_onTodayApplied;
    bool m_remindersScheduled = false;
    std::vector<std::unique_ptr<ScheduledTick>> m_launchLoads;
    std::unique_ptr<ScheduledTick> m_miniCalDotTick;
    // Drawn aside from the start on, shown once drawn.
    std::unique_ptr<LaunchImage> m_launchImage;
    QPointer<QWidget> m_defImageView;
    QPointer<WalkthroughView> m_walkthrough;
};
