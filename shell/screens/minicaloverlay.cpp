#include "shell/screens/minicaloverlay.h"

#include "core/foundation/mainthread.h"
#include "shell/hosts/minicalendaradapter.h"
#include "shell/refresh/refreshmachinery.h"
#include "shell/screens/framebetween.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/navigation/tabbarcontroller.h"

#include <QPointer>

namespace {

// Where the grid's base stands when opened at the top.
constexpr int kTopY = 43;

} // namespace

MiniCalOverlay::MiniCalOverlay(TabBarController &bar, RefreshMachinery &machinery, MiniCalHost &host)
    : m_bar(bar), m_machinery(machinery), m_factory([&host] { return std::make_unique<MiniCalendarAdapter>(host); })
{
}

MiniCalOverlay::~MiniCalOverlay() = default;

void MiniCalOverlay::ensureMiniCalendar()
{
    if (!m_miniCal && m_factory)
        m_miniCal = m_factory();
}

void MiniCalOverlay::setMiniCalendarNeedsReload()
{
    if (m_miniCal)
        m_miniCal->setFlgNeedReload(true);
}

void MiniCalOverlay::setMiniCalendarDots(int dayOffset, int tontalCnt, int uncompCnt)
{
    if (m_miniCal)
        m_miniCal->setDotsWithOffset(dayOffset, tontalCnt, uncompCnt);
}

void MiniCalOverlay::refreshMiniCalDot()
{
    m_machinery.refreshMiniCalDot();
}

bool MiniCalOverlay::isDispMinical() const
{
    return m_miniCal && m_miniCal->view() && m_miniCal->view()->parentWidget() == &m_bar
           && m_miniCal->view()->isVisible();
}

void MiniCalOverlay::raise()
{
    if (m_miniCal && m_miniCal->view())
        m_miniCal->view()->raise();
}

void MiniCalOverlay::openMinicalAtPosition(Position position)
{
    ensureMiniCalendar();
    if (!m_miniCal)
        return;
    QWidget *view = m_miniCal->view();
    const QSize size = m_bar.size();
    view->setParent(&m_bar);
    view->setGeometry(0, 0, size.width(), size.height());
    ViewLayer::of(view)->setOpacity(0.5);
    view->show();
    view->raise();
    m_miniCal->refreshBtns();
    if (m_miniCal->flgNeedReload()) {
        refreshMiniCalDot();
        m_miniCal->setFlgNeedReload(false);
    }
    m_miniCal->allBtnsSetAlpha(0);

    QWidget *base = m_miniCal->calBaseView();
    QWidget *black = m_miniCal->backBlackView();
    const QRect frame = base ? base->geometry() : QRect();
    int targetY = kTopY;
    if (base && black) {
        const QRect back = black->geometry();
        if (position != Position::Top) {
            targetY = size.height() / 2 - frame.height() / 2;
            base->setGeometry(frame.x(), size.height() / 2, 1, 1);
            black->setGeometry(back.x(), -20, back.width(), back.height());
        } else {
            base->setGeometry(frame.x(), kTopY, frame.width(), 1);
            black->setGeometry(back.x(), kTopY - 1, back.width(), back.height());
        }
    }
    QPointer<QWidget> baseView(base);
    QPointer<MiniCalOverlay> self(this);
    MainThread::later([self, baseView, frame, targetY] {
        if (!self || !self->m_miniCal)
            return;
        QWidget *grid = self->m_miniCal->view();
        ViewAnimation(grid).step(0.2).opacity(1.0).start(QStringLiteral("minicalOpen"));
        if (baseView) {
            const QRect from = baseView->geometry();
            const QRect to(frame.x(), targetY, frame.width(), frame.height());
            ViewAnimation(baseView.data())
                .step(0.2)
                .value(0, 1,
                       [baseView, from, to](qreal t) {
                           if (baseView)
                               baseView->setGeometry(frameBetween(from, to, t));
                       })
                .start(QStringLiteral("minicalGrow"));
        }
        self->m_miniCal->allBtnsAnimateAlpha(1.0, 0.9);
    });
}

void MiniCalOverlay::closeMinical()
{
    if (!isDispMinical())
        return;
    QPointer<MiniCalOverlay> self(this);
    MainThread::later([self] {
        if (!self || !self->m_miniCal)
            return;
        QWidget *view = self->m_miniCal->view();
        QPointer<QWidget> base(self->m_miniCal->calBaseView());
        if (base)
            ViewAnimation(base.data()).step(0.25).scale(0.9, 0.9).start(QStringLiteral("minicalShrink"));
        ViewAnimation(view).step(0.25).opacity(0.0).start(QStringLiteral("minicalClose"), [view, base] {
            view->hide();
            if (base)
                ViewLayer::of(base)->setScaleX(1.0), ViewLayer::of(base)->setScaleY(1.0);
        });
    });
}

void MiniCalOverlay::closeMinicalNow()
{
    MainThread::runBlocking([this] {
        if (m_miniCal && m_miniCal->view())
            m_miniCal->view()->hide();
    });
}
