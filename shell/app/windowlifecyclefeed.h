#pragma once

#include <QObject>
#include <QPointer>

class AppLifecycle;
class QWidget;

// Feeds the lifecycle from the desktop: the application's focus state
// (active while any of its windows has the focus, so dialogs and menus of
// its own do not count as leaving) and the main window's minimising,
// hiding and showing. Main thread only.
class WindowLifecycleFeed : public QObject
{
public:
    WindowLifecycleFeed(AppLifecycle &lifecycle, QWidget &window);
    ~WindowLifecycleFeed() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applicationStateChanged(Qt::ApplicationState state);
    void windowChanged();

    AppLifecycle &m_lifecycle;
    QPointer<QWidget> m_window;
};
