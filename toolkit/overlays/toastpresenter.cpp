#include "toolkit/overlays/toastpresenter.h"

#include "toolkit/animation/animationclocktimer.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/skinfont.h"
#include "toolkit/util/textblock.h"

#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcToast, "plovik.toast")

namespace {

const QString &kToastCall = PostNames::NOTIFICATION_TOAST_CALL;
const QString kAnimationKey = QStringLiteral("toast");
constexpr int kMaxLines = 10;
constexpr qreal kMeasureWidth = 260;
constexpr qreal kMeasureHeight = 450;

QFont toastFont()
{
    return SkinFont{QStringLiteral("HiraKakuProN-W6"), 14}.font();
}

} // namespace

// One bubble: a black rounded box with a white rim and a shadow, the text in
// white, the whole of it a button.
class ToastPresenter::Bubble : public QWidget
{
public:
    // The text is drawn in the very lines it was measured in.
    Bubble(ToastPresenter *presenter, const QString &text, const TextBlock &block, QWidget *host)
        : QWidget(host), m_presenter(presenter), m_text(text), m_block(block)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setCursor(Qt::PointingHandCursor);
    }

    QString text() const { return m_text; }
    QStringList lines() const { return m_block.lines(kMeasureHeight, kMaxLines); }

    bool dismissed = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        p.setPen(Qt::white);
        m_block.draw(p, QPointF(10, 12), kMeasureHeight, kMaxLines);
    }

    void mousePressEvent(QMouseEvent *event) override { m_pressed = event->button() == Qt::LeftButton; }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const bool inside = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (inside && m_presenter)
            m_presenter->toastSub1C(this);
    }

private:
    QPointer<ToastPresenter> m_presenter;
    QString m_text;
    TextBlock m_block;
    bool m_pressed = false;
};

ToastPresenter::ToastPresenter(QObject *parent) : QObject(parent) {}

ToastPresenter::~ToastPresenter()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ToastPresenter::setDefaultHostSource(std::function<QWidget *()> source)
{
    m_defaultHost = std::move(source);
}

void ToastPresenter::setNavigationBarHeightSource(std::function<int()> source)
{
    m_navigationBarHeight = std::move(source);
}

void ToastPresenter::observeToastCalls()
{
    NotificationCenter::defaultCenter().removeObserver(this, kToastCall);
    NotificationCenter::defaultCenter().addObserver(this, kToastCall, [this](const QVariantMap &userInfo) {
        const QVariant mes = userInfo.value(PostNames::toastMessage);
        // Outside callers: only a text is shown.
        if (mes.typeId() != QMetaType::QString || mes.toString().isEmpty()) {
            qCWarning(lcToast) << "toast call without a text ignored";
            return;
        }
        // Any other place than the middle or the bottom is the top.
        const int asked = userInfo.value(PostNames::toastPosition).toInt();
        const ToastPosition position = asked == 1 || asked == 2 ? asked : 0;
        if (position == 0) {
            toastFrom2ndThreadMsg(mes.toString());
            return;
        }
        QPointer<ToastPresenter> self(this);
        const QString text = mes.toString();
        MainThread::runBlocking([self, text, position] {
            if (self)
                self->toastMsg(text, position, nullptr);
        });
    });
}

void ToastPresenter::toastFrom2ndThreadMsg(const QString &text)
{
    QPointer<ToastPresenter> self(this);
    MainThread::runBlocking([self, text] {
        if (self)
            self->toastOnMainThreadMsg(text);
    });
}

void ToastPresenter::toastOnMainThreadMsg(const QString &text)
{
    toastMsg(text, 0, nullptr);
}

void ToastPresenter::toastMsg(const QString &text, ToastPosition position, QWidget *view)
{
    if (text == m_strPrevMes && !m_strPrevMes.isNull())
        return;
    QWidget *host = view ? view : (m_defaultHost ? m_defaultHost() : nullptr);
    if (!host) {
        qCWarning(lcToast) << "no screen to show a toast on:" << text;
        return;
    }
    m_strPrevMes = text;
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_TOAST);

    // The measured text, in whole pixels so that it always fits; no taller
    // than the lines shown.
    const TextBlock block(text, toastFont(), kMeasureWidth);
    const QSizeF size = block.size(kMeasureHeight, kMaxLines);
    const int width = int(std::ceil(size.width())) + 20;
    const int height = int(std::ceil(size.height())) + 20;
    const int navH = m_navigationBarHeight ? m_navigationBarHeight() : 0;
    qreal y = 0;
    switch (position) {
    case 0:
        y = navH + m_toastOffsetY + 50;
        break;
    case 1:
        y = 230 - height / 2.0;
        break;
    case 2:
        y = 460 - height;
        break;
    default:
        break;
    }
    // Centred on the window's width, wherever the host sits in it.
    QWidget *window = host->window();
    const int centreX = host->mapFrom(window, QPoint(window->width() / 2, 0)).x();

    auto *bubble = new Bubble(this, text, block, host);
    bubble->setGeometry(centreX - width / 2, int(std::lround(y)), width, height);
    ViewLayer *layer = ViewLayer::of(bubble);
    layer->setShadow(QColor(0, 0, 0, 204), QPointF(1, 1), 3);
    layer->setOpacity(0);
    bubble->move(bubble->x(), bubble->y() - height);
    bubble->show();
    bubble->raise();
    // What this bubble adds to the stacking offset: its height + 2.
    m_bubbles.push_back({bubble, bubble, height + 2, false});
    connect(bubble, &QObject::destroyed, this, [this, bubble] { bubbleGone(bubble); });

    toastSub1(bubble);
    AnimationClockTimer::singleShot(kStayMilliseconds, bubble, [this, bubble] { toastSub1b(bubble); });
}

void ToastPresenter::toastSub1(Bubble *bubble)
{
    if (Entry *entry = entryFor(bubble)) {
        m_toastOffsetY += entry->share;
        entry->counted = true;
    }
    ViewAnimation(bubble)
        .step(0.5)
        .moveBy(0, bubble->height())
        .opacity(0.85)
        .step(0.2)
        .scale(1.02, 1.02)
        .step(0.2)
        .scale(1.0, 1.0)
        .start(kAnimationKey);
}

void ToastPresenter::toastSub1b(Bubble *bubble)
{
    toastSub2(bubble);
}

void ToastPresenter::toastSub1C(Bubble *bubble)
{
    toastSub2(bubble);
}

void ToastPresenter::toastSub2(Bubble *bubble)
{
    // Whichever of the tap and the timeout comes first dismisses the bubble.
    if (!bubble || bubble->dismissed)
        return;
    bubble->dismissed = true;
    ViewLayer *layer = ViewLayer::of(bubble);
    layer->removeAnimationForKey(kAnimationKey);
    QPointer<Bubble> guard(bubble);
    ViewAnimation(bubble)
        .step(0.9)
        .scale(1.52, 1.02)
        .opacity(0.0)
        .moveBy(0, -bubble->height())
        .start(kAnimationKey, [this, guard] {
            if (!guard)
                return;
            bubbleGone(guard);
            ViewLayer::of(guard)->resetTransform();
            guard->hide();
            guard->deleteLater();
        });
}

void ToastPresenter::bubbleGone(Bubble *bubble)
{
    // Once per bubble: at the end of its exit, or when its host took it away
    // early (then only the pointer is left to compare).
    const auto it = std::find_if(m_bubbles.begin(), m_bubbles.end(),
                                 [bubble](const Entry &e) { return e.bubble == bubble; });
    if (it == m_bubbles.end())
        return;
    if (it->counted)
        m_toastOffsetY -= it->share;
    m_bubbles.erase(it);
    m_strPrevMes = QString();
    if (m_toastOffsetY < 0)
        m_toastOffsetY = 0;
}

ToastPresenter::Entry *ToastPresenter::entryFor(const Bubble *bubble)
{
    for (Entry &e : m_bubbles)
        if (e.bubble == bubble)
            return &e;
    return nullptr;
}

QStringList ToastPresenter::linesOf(const QWidget *bubble) const
{
    for (const Entry &e : m_bubbles)
        if (e.alive && e.alive == bubble)
            return e.alive->lines();
    return {};
}

QList<QWidget *> ToastPresenter::bubbles() const
{
    QList<QWidget *> out;
    for (const Entry &e : m_bubbles)
        if (e.alive)
            out.append(e.alive);
    return out;
}
