#include "editing/postpone/postponemenuframe.h"

#include "editing/postpone/postponedatepage.h"
#include "editing/postpone/postponefirstpage.h"
#include "editing/postpone/postponeweekdaypage.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/datepicker.h"
#include "toolkit/controls/imageview.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/style/stylemanager.h"
#include "toolkit/util/devicenames.h"

#include <QKeyEvent>

#include <cmath>

namespace {

constexpr QSize kFallbackSize{375, 667};
// The panel sits a little above the middle; the date page's panel lower.
constexpr int kPanelLift = 24;
constexpr int kPanelMinimumTop = 8;
constexpr int kDatePanelDrop = 40;

QPoint topLeftForCentre(const QWidget *view, qreal cx, qreal cy)
{
    return QPoint(int(std::lround(cx - view->width() / 2.0)), int(std::lround(cy - view->height() / 2.0)));
}

} // namespace

PostponeMenuFrame::PostponeMenuFrame(const QSize &size, bool fourARow, Hooks hooks) : m_hooks(std::move(hooks))
{
    auto *view = new QWidget;
    view->setFocusPolicy(Qt::StrongFocus);
    m_view = view;
    m_backdrop = new SkinButton(view);
    // The opener colours the backdrop's Window, as of any plain view.
    m_backdrop->setBackgroundRole(QPalette::Window);
    m_backdrop->hide();
    m_firstPage = new PostponeFirstPage(view);
    m_secView = new PostponeWeekdayPage(view);
    m_trdView = new PostponeDatePage(view);
    m_trdView->hide();

    m_firstPage->applySkin(fourARow);
    m_secView->applySkin();
    m_trdView->applySkin();
    if (DeviceNames::isShadowAvailable())
        ViewLayer::of(m_firstPage->paperBack())->setShadow(StyleManager::sharedManager().enk_shadowColor(), QPointF(0, -2), 3);

    view->installEventFilter(this);
    view->setGeometry(QRect(QPoint(0, 0), size.isValid() && !size.isEmpty() ? size : kFallbackSize));
    layout();
}

PostponeMenuFrame::~PostponeMenuFrame()
{
    delete m_backdrop.data();
    delete m_view.data();
}

PostponeFirstPage *PostponeMenuFrame::firstPage() const
{
    return m_firstPage;
}

PostponeWeekdayPage *PostponeMenuFrame::secView() const
{
    return m_secView;
}

PostponeDatePage *PostponeMenuFrame::trdView() const
{
    return m_trdView;
}

void PostponeMenuFrame::layout()
{
    if (!m_view)
        return;
    const QRect frame = m_view->rect();
    const QSize panel = PostponeFirstPage::kSize;
    const QPoint panelAt((frame.width() - panel.width()) / 2,
                         std::max(kPanelMinimumTop, (frame.height() - panel.height()) / 2 - kPanelLift));
    m_firstPage->move(panelAt);
    m_secView->resize(frame.size());
    m_secView->placePanel(panelAt);
    if (m_secViewShown)
        m_secView->move(0, 0);
    else
        m_secView->park();
    m_trdView->resize(frame.size());
    m_trdView->placePanel(panelAt + QPoint(0, kDatePanelDrop));
    if (m_trdViewShown)
        m_trdView->move(0, 0);
    m_secView->raise();
    m_trdView->raise();
}

void PostponeMenuFrame::showSecView(bool movable)
{
    m_secViewShown = true;
    m_secView->show();
    m_secView->raise();
    m_trdView->raise();
    m_secView->fadeButtonsIn();
    if (!movable)
        m_secView->fadeButtonsOut(nullptr);
    m_secView->slideIn();
}

void PostponeMenuFrame::hideSecView()
{
    m_secViewShown = false;
    m_secView->slideOut();
}

void PostponeMenuFrame::parkSecView()
{
    m_secViewShown = false;
    if (m_secView)
        m_secView->park();
}

void PostponeMenuFrame::showTrdView(const QDateTime &start, bool allDay)
{
    m_trdViewShown = true;
    m_trdView->resize(m_view->size());
    m_trdView->applySkin();
    DatePicker *picker = m_trdView->picker();
    picker->setDatePickerMode(allDay ? DatePicker::Mode::Date : DatePicker::Mode::DateAndTime);
    picker->setMinuteInterval(DatePicker::configuredMinuteInterval());
    picker->setDate(start);
    m_trdView->rise();
}

void PostponeMenuFrame::hideTrdView()
{
    m_trdViewShown = false;
    m_trdView->sink();
}

void PostponeMenuFrame::dropTrdView()
{
    m_trdViewShown = false;
    if (m_trdView)
        m_trdView->hide();
}

void PostponeMenuFrame::placeBackdrop()
{
    SkinButton *back = m_backdrop;
    if (!back || !m_view)
        return;
    QWidget *host = m_view->parentWidget();
    if (!host) {
        back->hide();
        back->setParent(m_view);
        return;
    }
    if (back->parentWidget() != host)
        back->setParent(host);
    back->setGeometry(
        host->rect().adjusted(-kBackdropSideMargin, -kBackdropTopMargin, kBackdropSideMargin, kBackdropTopMargin));
    back->show();
    back->stackUnder(m_view);
}

void PostponeMenuFrame::dropOut(const QSize &screen, std::function<void()> down)
{
    if (!m_view || !m_backdrop)
        return;
    // The opening ends where it was going.
    ViewLayer::of(m_view)->removeAllAnimations();
    ViewLayer::of(m_backdrop)->removeAllAnimations();
    QPointer<QWidget> view = m_view;
    ViewAnimation(m_backdrop)
        .step(kBackdropOutSeconds)
        .opacity(0)
        .start(QStringLiteral("closeBack"), [view, screen, down = std::move(down)] {
            if (!view)
                return;
            ViewAnimation(view)
                .step(kDropSeconds)
                .moveTo(topLeftForCentre(view, screen.width() * 0.5, screen.height() * 1.5))
                .scale(kDropScale, kDropScale)
                .start(QStringLiteral("closeMenu"), down);
        });
}

void PostponeMenuFrame::detach()
{
    if (!m_view)
        return;
    ViewLayer::of(m_view)->resetTransform();
    m_view->hide();
    m_view->setParent(nullptr);
}

bool PostponeMenuFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        layout();
        break;
    case QEvent::ParentChange:
        placeBackdrop();
        break;
    case QEvent::Show:
        if (!event->spontaneous()) {
            placeBackdrop();
            m_view->setFocus(Qt::OtherFocusReason);
            if (m_view->parentWidget() && m_hooks.shown)
                m_hooks.shown();
        }
        break;
    case QEvent::Hide:
        if (!event->spontaneous() && m_hooks.hidden)
            m_hooks.hidden();
        break;
    case QEvent::KeyPress:
        return m_hooks.key && m_hooks.key(static_cast<QKeyEvent *>(event)->key());
    default:
        break;
    }
    return false;
}
