/*
 * Holds the button pop tables and starts them. Each table function returns a Pop: a key path, the
 * keyframe values and a duration. pop() hands a Pop to KeyframeAnimation on the main thread after
 * clearing the view's layer. The named operations are pop() with a fixed table, some with a fixed
 * key.
 */
#include "toolkit/animation/utilanime.h"

#include "toolkit/animation/keyframeanimation.h"
#include "toolkit/animation/viewlayer.h"

#include "core/foundation/mainthread.h"

#include <QPointer>
#include <QWidget>

namespace {

// The values and durations are single-precision numbers (0.8 is 0.800000011920929).
QList<qreal> singles(std::initializer_list<float> values)
{
    // Each float widens to the qreal of its exact single-precision value.
    QList<qreal> out;
    for (float v : values)
        out.append(static_cast<qreal>(v));
    return out;
}

} // namespace

void UtilAnime::pop(QWidget *view, const Pop &p, const QString &key)
{
    // If the view is destroyed before the block runs on the main thread, the guard reads null and
    // nothing is started.
    QPointer<QWidget> guard(view);
    mainSyncSafe([guard, p, key] {
        if (!guard)
            return;
        // Every animation of the layer is removed, not only the one under key, so a pop also ends
        // other animations running on the view.
        ViewLayer::of(guard)->removeAllAnimations();
        KeyframeAnimation::add(guard, p.keyPath, p.values, p.durationSeconds, KeyframeAnimation::easeOut(), key);
    });
}

UtilAnime::Pop UtilAnime::fukuramu()
{
    return {ViewLayer::kScaleY, singles({1.8f, 1.1f, 1.0f}), static_cast<qreal>(0.8f)};
}

UtilAnime::Pop UtilAnime::fukuramu2()
{
    return {ViewLayer::kScale, singles({1.2f, 0.8f, 1.1f, 1.0f}), static_cast<qreal>(0.8f)};
}

UtilAnime::Pop UtilAnime::fukuramu2x2()
{
    return {ViewLayer::kScale, singles({1.4f, 0.8f, 1.2f, 1.0f}), static_cast<qreal>(0.8f)};
}

UtilAnime::Pop UtilAnime::haneru()
{
    return {ViewLayer::kScaleY, singles({1.2f, 0.8f, 1.1f, 1.0f}), static_cast<qreal>(0.8f)};
}

UtilAnime::Pop UtilAnime::rbarTap()
{
    // Unlike the durations above, 0.5 is a plain double literal.
    return {ViewLayer::kScaleY, singles({1.2f, 1.4f, 1.2f, 1.03f}), 0.5};
}

UtilAnime::Pop UtilAnime::bowa()
{
    return {ViewLayer::kScale, singles({1.2f, 1.5f, 1.1f, 1.03f}), 0.5};
}

void UtilAnime::animationFukuramuBtn(QWidget *view, const QString &keystr)
{
    pop(view, fukuramu(), keystr);
}

void UtilAnime::animationFukuramu2Btn(QWidget *view, const QString &keystr)
{
    pop(view, fukuramu2(), keystr);
}

void UtilAnime::animationFukuramu2x2Btn(QWidget *view, const QString &keystr)
{
    pop(view, fukuramu2x2(), keystr);
}

void UtilAnime::animationHaneruBtn(QWidget *view, const QString &keystr)
{
    pop(view, haneru(), keystr);
}

void UtilAnime::rbar_tapbtn_anime(QWidget *view)
{
    pop(view, rbarTap(), QStringLiteral("animation_scale_quickadd_button"));
}

void UtilAnime::bowa_anime(QWidget *view)
{
    pop(view, bowa(), QStringLiteral("animation_bowa_anime"));
}

void UtilAnime::mainSyncSafe(const std::function<void()> &block)
{
    MainThread::runBlocking(block);
}
