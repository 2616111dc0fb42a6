#include "daylist/quickbar/quickopenmenus.h"

#include "toolkit/animation/utilanime.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"

#include <cmath>

QuickOpenMenus::~QuickOpenMenus()
{
    delete m_minuteBar.data();
    delete m_bandMenu.data();
}

void QuickOpenMenus::setBandMenu(QWidget *ground, QuickMenuPanel *bar)
{
    m_bandMenu = ground;
    m_bandBar = bar;
}

void QuickOpenMenus::setMinuteBar(QuickMenuPanel *bar)
{
    m_minuteBar = bar;
}

void QuickOpenMenus::takeKeys()
{
    if (!m_bandMenu)
        return;
    m_keysBefore = m_bandMenu->window()->focusWidget();
    m_bandMenu->setFocus(Qt::OtherFocusReason);
}

void QuickOpenMenus::giveKeysBack()
{
    QWidget *ground = m_bandMenu;
    if (!ground)
        return;
    const QWidget *focus = ground->window()->focusWidget();
    // Unless something else took them meanwhile.
    if (focus != ground && !ground->isAncestorOf(focus))
        return;
    if (m_keysBefore && m_keysBefore->isVisible())
        m_keysBefore->setFocus(Qt::OtherFocusReason);
    else
        ground->clearFocus();
}

void QuickOpenMenus::hideMinuteBar(double seconds)
{
    QuickMenuPanel *bar = m_minuteBar;
    if (!bar)
        return;
    const double duration = seconds == 0 ? 0.3 : seconds;
    ViewLayer::of(bar)->removeAllAnimations();
    const QPoint to(int(std::lround((bar->x() + bar->width() / 2.0) * 1.2 - bar->width() / 2.0)), bar->y());
    QPointer<QuickMenuPanel> guard(bar);
    ViewAnimation(bar).step(duration).scale(0.5, 0.0).moveTo(to).opacity(0.0).start(QStringLiteral("hide"), [this, guard] {
        if (!guard)
            return;
        if (m_minuteBar == guard)
            m_minuteBar = nullptr;
        guard->deleteLater();
    });
}

void QuickOpenMenus::hideAll()
{
    hideMinuteBar(0.2);
    giveKeysBack();
    QWidget *ground = m_bandMenu;
    if (!ground)
        return;
    if (m_bandBar)
        UtilAnime::pop(m_bandBar, {ViewLayer::kScaleX, {1.05, 0.1}, 0.5}, QStringLiteral("animation_scale_basemenu"));
    ViewLayer::of(ground)->removeAllAnimations();
    QPointer<QWidget> guard(ground);
    ViewAnimation(ground).step(0.5).opacity(0.0).start(QStringLiteral("hide"), [this, guard] {
        if (!guard)
            return;
        if (m_bandMenu == guard)
            m_bandMenu = nullptr;
        guard->hide();
        guard->deleteLater();
    });
}

void QuickOpenMenus::removeMinuteBarNow()
{
    QuickMenuPanel *bar = m_minuteBar;
    m_minuteBar = nullptr;
    if (bar) {
        bar->hide();
        bar->deleteLater();
    }
}

void QuickOpenMenus::removeAllNow()
{
    removeMinuteBarNow();
    giveKeysBack();
    QWidget *ground = m_bandMenu;
    m_bandMenu = nullptr;
    if (ground) {
        ground->hide();
        ground->deleteLater();
    }
}
