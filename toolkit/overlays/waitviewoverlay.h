#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class ActivityIndicator;


// The wait view: a dimmed cover with a spinner over a screen while a day
// loads. Whoever starts a long action shows it; only the supervision of its
// owner (hideWaitView()) and the move to the background (hideWaitViewNow())
// take it down. One overlay widget is built on first use and reused.
//
// Knows nothing of its owner: the owner names the default view to cover and
// hears of each showing (its timer counts the ticks with the cover up anew).
// Main thread, except showWaitView(), which any thread may call (it waits
// for the main thread).
class WaitViewOverlay : public QObject
{
    Q_OBJECT

public:
    static constexpr double kFadeSeconds = 0.3;

    explicit WaitViewOverlay(QObject *parent = nullptr);
    ~WaitViewOverlay() override;

    // The view covered when showWaitView() gets none (the tab bar's screen).
    void setDefaultHostSource(std::function<QWidget *()> source);
    // Runs at each showWaitView(), also when the cover is already up.
    void setOnShow(std::function<void()> onShow);

    // Covers view (nullptr: the default view); while it is up, only tells the
    // owner and keeps the activity indicator on.
    void showWaitView(QWidget *view);
    // Fades the cover out in 0.3 s.
    void hideWaitView();
    // Takes the cover away at once, on the next turn of the event loop.
    void hideWaitViewNow();
    // A line under the spinner while the cover is up (empty: none). While a
    // line is set, hideWaitView() leaves the cover up: what the line tells
    // of is not over (hideWaitViewNow() still takes it away).
    void setNote(const QString &note);
    QString note() const { return m_noteText; }
    // The line's label while the cover is built.
    QLabel *noteLabel() const { return m_note; }
    bool isShowWaitView() const { return m_waitView != nullptr; }

    // The desktop's stand-in for the status bar's network activity indicator.
    bool isNetworkActivityIndicatorVisible() const { return m_networkActivity; }

    // The cover while it is up, else nullptr; and its spinner.
    QWidget *waitView() const { return m_waitView; }
    bool isSpinning() const;

signals:
    void networkActivityIndicatorChanged(bool visible);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildOverlay();
    // The spinner and the line in the cover's bounds.
    void layOut();
    void setNetworkActivity(bool visible);
    void detach();

    std::function<QWidget *()> m_defaultHost;
    std::function<void()> m_onShow;
    // The cover, built on first use and reused (waitViewCopy).
    QPointer<QWidget> m_waitViewCopy;
    QPointer<ActivityIndicator> m_indicator;
    QPointer<QLabel> m_note;
    QString m_noteText;
    QPointer<QWidget> m_waitView;
    QPointer<QWidget> m_host;
    bool m_networkActivity = false;
    // Counts showings and hidings: a spinner start still on its way is for the latest showing only.
    quint64 m_spinRequest = 0;
};
