#include "toolkit/overlays/waitviewoverlay.h"

#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/overlays/activityindicator.h"

#include "core/foundation/mainthread.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

const QString kFadeKey = QStringLiteral("fade");
// The line sits this far below the spinner's centre, within these margins.
constexpr int kNoteBelowCentre = 24;
constexpr int kNoteMargin = 24;

// The dimmed cover; it takes every touch meant for the screen beneath.
class WaitCover : public QWidget
{
public:
    WaitCover()
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setCursor(Qt::BusyCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 128));
    }
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }
};

} // namespace

WaitViewOverlay::WaitViewOverlay(QObject *parent) : QObject(parent) {}

WaitViewOverlay::~WaitViewOverlay()
{
    if (m_host)
        m_host->removeEventFilter(this);
    delete m_waitViewCopy.data();
}

void WaitViewOverlay::setDefaultHostSource(std::function<QWidget *()> source)
{
    m_defaultHost = std::move(source);
}

void WaitViewOverlay::setOnShow(std::function<void()> onShow)
{
    m_onShow = std::move(onShow);
}

void WaitViewOverlay::buildOverlay()
{
    if (m_waitViewCopy)
        return;
    auto *cover = new WaitCover;
    m_indicator = new ActivityIndicator(cover);
    m_note = new QLabel(cover);
    m_note->setObjectName(QStringLiteral("waitViewNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Light on the dimmed cover, whatever the screen beneath.
    m_note->setStyleSheet(QStringLiteral("color: #f2f2f2; background: transparent;"));
    m_note->setText(m_noteText);
    m_note->setVisible(!m_noteText.isEmpty());
    m_waitViewCopy = cover;
}

void WaitViewOverlay::layOut()
{
    if (!m_waitViewCopy)
        return;
    const QRect bounds = m_waitViewCopy->rect();
    m_indicator->setGeometry(bounds);
    const int width = std::max(0, bounds.width() - 2 * kNoteMargin);
    const int top = bounds.center().y() + kNoteBelowCentre;
    m_note->setGeometry(kNoteMargin, top, width,
                        std::min(m_note->heightForWidth(width), std::max(0, bounds.bottom() - top - kNoteMargin)));
}

void WaitViewOverlay::setNote(const QString &note)
{
    m_noteText = note;
    if (!m_note)
        return;
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    layOut();
}

void WaitViewOverlay::showWaitView(QWidget *view)
{
    QPointer<QWidget> target(view);
    const bool given = view != nullptr;
    MainThread::runBlocking([this, target, given] {
        if (m_onShow)
            m_onShow();
        setNetworkActivity(true);
        if (m_waitView)
            return;
        QWidget *host = given ? target.data() : (m_defaultHost ? m_defaultHost() : nullptr);
        if (!host)
            return;
        buildOverlay();
        QPointer<ActivityIndicator> indicator = m_indicator;
        const quint64 request = ++m_spinRequest;
        QMetaObject::invokeMethod(
            this,
            [this, indicator, request] {
                // A hide that came first keeps it still.
                if (indicator && request == m_spinRequest)
                    indicator->startAnimating();
            },
            Qt::QueuedConnection);
        // The view's own bounds, wherever it sits in its parent.
        m_waitViewCopy->setParent(host);
        m_waitViewCopy->setGeometry(host->rect());
        layOut();
        m_waitViewCopy->show();
        m_waitViewCopy->raise();
        if (m_host != host) {
            if (m_host)
                m_host->removeEventFilter(this);
            m_host = host;
            host->installEventFilter(this);
        }
        m_waitView = m_waitViewCopy;
    });
}

void WaitViewOverlay::hideWaitView()
{
    if (!m_noteText.isEmpty() && m_waitView)
        return;
    ++m_spinRequest;
    setNetworkActivity(false);
    if (m_indicator)
        m_indicator->stopAnimating();
    if (!m_waitView)
        return;
    QPointer<QWidget> cover = m_waitView;
    ViewAnimation(cover).step(kFadeSeconds).opacity(0.0).start(kFadeKey, [this, cover] {
        if (!cover)
            return;
        detach();
        ViewLayer::of(cover)->setOpacity(1.0);
        m_waitView = nullptr;
    });
}

void WaitViewOverlay::hideWaitViewNow()
{
    QPointer<WaitViewOverlay> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            self->setNetworkActivity(false);
            if (self->m_indicator)
                self->m_indicator->stopAnimating();
            if (!self->m_waitView)
                return;
            // A fade under way ends here, so that it cannot end a later showing.
            ViewLayer::of(self->m_waitView)->removeAnimationForKey(kFadeKey);
            if (!self->m_waitView)
                return;
            self->detach();
            ViewLayer::of(self->m_waitViewCopy)->setOpacity(1.0);
            self->m_waitView = nullptr;
        },
        Qt::QueuedConnection);
}

bool WaitViewOverlay::isSpinning() const
{
    return m_indicator && m_indicator->isAnimating();
}

void WaitViewOverlay::setNetworkActivity(bool visible)
{
    if (m_networkActivity == visible)
        return;
    m_networkActivity = visible;
    emit networkActivityIndicatorChanged(visible);
}

void WaitViewOverlay::detach()
{
    if (!m_waitViewCopy)
        return;
    m_waitViewCopy->hide();
    m_waitViewCopy->setParent(nullptr);
}

bool WaitViewOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // The cover follows the size of the view it covers.
    if (watched == m_host && event->type() == QEvent::Resize && m_waitView && m_waitView->parentWidget() == m_host) {
        m_waitView->setGeometry(m_host->rect());
        layOut();
    }
    return QObject::eventFilter(watched, event);
}
