#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

// Where a toast stands: 0 top, 1 middle, 2 bottom; any other value puts the
// bubble at y 0.
using ToastPosition = int;

// Toasts: short message bubbles that slide in, stay 10 s or until tapped, and
// slide away. Top toasts stack downwards below those on screen; the same text
// is not shown twice in a row while it is the last one shown. Each toast plays
// the toast sound. Any thread may ask for one (toastFrom2ndThreadMsg(), or the
// post "NOTIFICATION_TOAST_CALL" with {"mes": text} once observeToastCalls()
// ran); the bubbles themselves live on the main thread.
//
// The presenter knows nothing of its owner: the owner says where toasts go by
// default and how tall the navigation bar is.
class ToastPresenter : public QObject
{
    Q_OBJECT

public:
    static constexpr int kStayMilliseconds = 10000;

    explicit ToastPresenter(QObject *parent = nullptr);
    ~ToastPresenter() override;

    // The view of the topmost screen, for toasts asked for without a view.
    void setDefaultHostSource(std::function<QWidget *()> source);
    // The navigation bar's height, 0 while it is hidden.
    void setNavigationBarHeightSource(std::function<int()> source);

    // Observes "NOTIFICATION_TOAST_CALL" on the default notification centre
    // until the presenter is destroyed.
    void observeToastCalls();

    // Any thread: the toast at the top of the topmost screen; waits until the
    // bubble is laid out and its entrance has begun. Must not be called from a
    // thread that the main thread is waiting for.
    void toastFrom2ndThreadMsg(const QString &text);
    void toastOnMainThreadMsg(const QString &text);
    // Main thread: the full form; view nullptr means the topmost screen.
    void toastMsg(const QString &text, ToastPosition position, QWidget *view);

    // State, for the owner and for tests.
    QString strPrevMes() const { return m_strPrevMes; }
    int toastOffsetY() const { return m_toastOffsetY; }
    // The bubbles on screen, oldest first.
    QList<QWidget *> bubbles() const;
    // The lines of text a bubble shows; empty for anything else.
    QStringList linesOf(const QWidget *bubble) const;

private:
    class Bubble;
    void toastSub1(Bubble *bubble);
    void toastSub1b(Bubble *bubble);
    void toastSub1C(Bubble *bubble);
    void toastSub2(Bubble *bubble);
    void bubbleGone(Bubble *bubble);

    std::function<QWidget *()> m_defaultHost;
    std::function<int()> m_navigationBarHeight;
    QString m_strPrevMes;
    int m_toastOffsetY = 0;
    struct Entry
    {
        Bubble *bubble;
        QPointer<Bubble> alive;
        int share = 0;
        bool counted = false;
    };
    Entry *entryFor(const Bubble *bubble);
    std::vector<Entry> m_bubbles;
};
