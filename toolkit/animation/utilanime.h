#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The short pops with which buttons answer a tap: a keyframe scale animation
// on the button's layer, ease-out, values spread evenly. Each call first
// removes every animation of the layer, so a repeated tap starts the pop over.
// Callable from any thread: the work is done on the main thread, and a caller
// elsewhere waits until the animation is attached.
class UtilAnime
{
public:
    static void animationFukuramuBtn(QWidget *view, const QString &keystr);
    static void animationFukuramu2Btn(QWidget *view, const QString &keystr);
    static void animationFukuramu2x2Btn(QWidget *view, const QString &keystr);
    static void animationHaneruBtn(QWidget *view, const QString &keystr);
    static void rbar_tapbtn_anime(QWidget *view);
    static void bowa_anime(QWidget *view);

    // Runs block on the main thread: at once when already there, else
    // waiting until it has run.
    static void mainSyncSafe(const std::function<void()> &block);

    // One pop as the table gives it, for the operations above, their tests and
    // the pops of other views.
    struct Pop
    {
        QString keyPath;
        QList<qreal> values;
        qreal durationSeconds;
    };
    // Starts a pop on view's layer under key, its other animations removed first.
    static void pop(QWidget *view, const Pop &p, const QString &key);
    static Pop fukuramu();
    static Pop fukuramu2();
    static Pop fukuramu2x2();
    static Pop haneru();
    static Pop rbarTap();
    static Pop bowa();
};
