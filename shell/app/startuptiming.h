#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// How long the start took until today's list was on screen: the store
// opened (the start-up object made), today's load applied, and the first
// paint of the list after that, each in milliseconds since main() began.
// Logged once; a benchmark run may end the process right after the paint.
class StartupTiming : public QObject
{
    Q_OBJECT
public:
    // Starts the clock; call first thing in main().
    StartupTiming();

    void storeOpened();
    // Today's list applied its first load; its view paints next.
    void todayLoaded(QWidget *todayList);
    bool isPainted() const { return m_paintedMs >= 0; }
    void setOnPainted(std::function<void()> onPainted) { m_onPainted = std::move(onPainted); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void painted();

    QElapsedTimer m_clock;
    qint64 m_storeMs = -1;
    qint64 m_loadMs = -1;
    qint64 m_paintedMs = -1;
    QPointer<QWidget> m_watched;
    std::function<void()> m_onPainted;
};
