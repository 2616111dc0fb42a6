#pragma once

#include "daylist/host/listannouncements.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// The application window: phone-sized by default and resizable, with one
// screen as its content. Closing it asks the owner what to do (hide to the
// tray icon or quit); the Quit shortcut asks to quit. Where web screens can
// show, the window is made from the start with the surface the web views
// compose on, so that the first web screen does not make it anew (a new
// native window, back at its first place). Main thread only.
class MainWindow : public QWidget, public AppBadge
{
    Q_OBJECT

public:
    static constexpr int kDefaultWidth = 375;
    static constexpr int kDefaultHeight = 667;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Replaces the content; the window takes it over.
    void setScreen(QWidget *screen);
    QWidget *screen() const { return m_screen; }

    // Shown, restored from a minimised state and given the focus.
    void bringToFront();

    // The application's badge, carried in the title; 0: none.
    void setApplicationIconBadgeNumber(int number) override;
    int applicationIconBadgeNumber() const { return m_badge; }

    // Whether windows here are native ones that web views compose on (not
    // the offscreen or minimal platforms) and the web engine can run.
    static bool composesWebViews();

signals:
    void closeRequested();
    void quitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_screen;
    int m_badge = 0;
};
