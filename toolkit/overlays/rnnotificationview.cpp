#include "toolkit/overlays/rnnotificationview.h"

#include "toolkit/animation/animationclocktimer.h"
#include "toolkit/animation/keyframeanimation.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/overlays/bannerdraghandle.h"
#include "toolkit/overlays/bannertextlabel.h"
#include "toolkit/overlays/bannerwindowdock.h"
#include "toolkit/style/skinfont.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTitleHeight = 26;
constexpr int kMessageMaxHeight = 35;
constexpr int kDragHeight = 3;
constexpr int kIconLeft = 15;
constexpr int kIconGap = 10;
constexpr int kDefaultWidth = 375;
const QString kSlideKey = QStringLiteral("slide");

struct Shared
{
    QPointer<RNNotificationView> banner;
    std::function<QWidget *()> windowSource;
};

Shared &shared()
{
    static Shared s;
    return s;
}

int milliseconds(double seconds)
{
    return int(std::lround(seconds * 1000.0));
}

// The icon as an aspect-filling picture with rounded corners.
QPixmap iconPicture(const QPixmap &image, const QSize &size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    const QPixmap filled = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap out(size);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 3, 3);
    p.setClipPath(clip);
    p.drawPixmap((size.width() - filled.width()) / 2, (size.height() - filled.height()) / 2, filled);
    return out;
}

} // namespace

RNNotificationView *RNNotificationView::sharedInstance()
{
    if (!shared().banner)
        shared().banner = new RNNotificationView;
    return shared().banner;
}

void RNNotificationView::setWindowSource(std::function<QWidget *()> source)
{
    shared().windowSource = std::move(source);
}

bool RNNotificationView::hasWindowSource()
{
    return bool(shared().windowSource);
}

void RNNotificationView::showWithImage(const QPixmap &image, const QString &title, const QString &message,
                                       double duration, const QSize &iconSize, std::function<void()> onTap)
{
    sharedInstance()->showNotification(image, title, message, duration, iconSize, std::move(onTap));
}

int RNNotificationView::topInset()
{
    // Desktop windows have no area kept free for a status bar or a notch.
    return 0;
}

int RNNotificationView::bannerHeight()
{
    return kBaseHeight + topInset();
}

RNNotificationView::RNNotificationView()
    : QWidget(nullptr), m_touch({[this] { didTap(); }, [this] { panBegan(); },
                                 [this](int translationY) { return panChanged(translationY); }, [this] { panEnded(); }})
{
    setAttribute(Qt::WA_NoSystemBackground);
    m_titleLabel = new BannerTextLabel(1, this);
    m_titleLabel->setTextFont(SkinFont{QString(), 14}.font());
    m_subtitleLabel = new BannerTextLabel(2, this);
    m_subtitleLabel->setTextFont(SkinFont{QStringLiteral("Helvetica"), 13}.font());
    m_imageView = new QLabel(this);
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setScaledContents(false);
    m_dragView = new BannerDragHandle(this);
    m_dismissTimer = new AnimationClockTimer(this);
    connect(m_dismissTimer, &AnimationClockTimer::timeout, this, &RNNotificationView::scheduledDismiss);
    m_dock = new BannerWindowDock(*this, [this] { layoutBanner(); });
    setGeometry(0, 0, bannerWidth(), bannerHeight());
    layoutBanner();
}

QFont RNNotificationView::titleFont() const
{
    return m_titleLabel->textFont();
}

void RNNotificationView::setTitleFont(const QFont &font)
{
    m_titleLabel->setTextFont(font);
}

QColor RNNotificationView::titleTextColor() const
{
    return m_titleLabel->color();
}

void RNNotificationView::setTitleTextColor(const QColor &color)
{
    m_titleLabel->setColor(color);
}

QFont RNNotificationView::subtitleFont() const
{
    return m_subtitleLabel->textFont();
}

void RNNotificationView::setSubtitleFont(const QFont &font)
{
    m_subtitleLabel->setTextFont(font);
}

QColor RNNotificationView::subtitleTextColor() const
{
    return m_subtitleLabel->color();
}

void RNNotificationView::setSubtitleTextColor(const QColor &color)
{
    m_subtitleLabel->setColor(color);
}

bool RNNotificationView::hasDismissTimer() const
{
    return m_dismissTimer->isActive();
}

void RNNotificationView::setIconSize(const QSize &size)
{
    m_iconSize = size;
    layoutBanner();
}

QWidget *RNNotificationView::titleLabel() const
{
    return m_titleLabel;
}

QWidget *RNNotificationView::subtitleLabel() const
{
    return m_subtitleLabel;
}

QString RNNotificationView::title() const
{
    return m_titleLabel->text();
}

QString RNNotificationView::message() const
{
    return m_subtitleLabel->text();
}

QSize RNNotificationView::sizeHint() const
{
    return {-1, bannerHeight()};
}

int RNNotificationView::bannerWidth() const
{
    if (QWidget *window = m_dock ? m_dock->window() : nullptr)
        return window->width();
    return kDefaultWidth;
}

void RNNotificationView::layoutBanner()
{
    const int W = bannerWidth();
    const int H = bannerHeight();
    const int T = topInset();
    const int w = m_iconSize.width();
    const int h = m_iconSize.height();
    resize(W, H);
    const bool hasImage = m_imageView->pixmap().isNull() == false;
    const int x = hasImage ? kIconLeft + w + kIconGap : 5;
    const int width = W - x;
    m_titleLabel->setGeometry(x, T + 3, width, kTitleHeight);
    m_imageView->setGeometry(kIconLeft, T + 8, w, h);
    m_subtitleLabel->setGeometry(x, T + 25, width, kMessageMaxHeight);
    m_dragView->setGeometry(int((W - 40) * 0.5), H - 5, 40, kDragHeight);
    // Measured for the width beside an icon, whether or not there is one.
    const qreal fits = m_subtitleLabel->heightThatFits(W - (kIconLeft + w + kIconGap));
    m_subtitleLabel->resize(width, int(std::ceil(std::min<qreal>(fits, kMessageMaxHeight))));
}

void RNNotificationView::showNotification(const QPixmap &image, const QString &title, const QString &message,
                                          double duration, const QSize &iconSize, std::function<void()> onTap)
{
    if (!hasWindowSource())
        return;
    dropDismissTimer();

    m_tapAction = std::move(onTap);
    m_duration = duration;
    m_imageView->setPixmap(iconPicture(image, iconSize));
    m_titleLabel->setText(title);
    m_subtitleLabel->setText(message);
    m_iconSize = iconSize;

    // A slide still running (a slide-out above all) ends here without its end steps.
    ++m_generation;
    ViewLayer::of(this)->removeAnimationForKey(kSlideKey);

    QWidget *window = shared().windowSource();
    if (window)
        m_dock->attachTo(window);
    move(x(), -bannerHeight());
    layoutBanner();
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_isAnimating = true;

    const int generation = m_generation;
    ViewAnimation(this)
        .step(kSlideSeconds, KeyframeAnimation::easeOut())
        .moveBy(0, bannerHeight())
        .start(kSlideKey, [this, generation] {
            if (generation == m_generation)
                m_isAnimating = false;
        });

    if (duration > 0)
        m_dismissTimer->start(milliseconds(duration + kSlideSeconds));
}

void RNNotificationView::hideNotification(std::function<void()> completion)
{
    if (m_isDragging) {
        dropDismissTimer();
        return;
    }
    if (!parentWidget()) {
        m_isAnimating = false;
        return;
    }
    if (m_isAnimating)
        return;
    m_isAnimating = true;
    dropDismissTimer();
    const int generation = m_generation;
    ViewAnimation(this)
        .step(kSlideSeconds, KeyframeAnimation::easeOut())
        .moveBy(0, -bannerHeight())
        .start(kSlideKey, [this, generation, completion = std::move(completion)] {
            if (generation != m_generation)
                return;
            m_dock->detach();
            m_isAnimating = false;
            if (completion)
                completion();
        });
}

void RNNotificationView::scheduledDismiss()
{
    hideNotification();
}

void RNNotificationView::dropDismissTimer()
{
    m_dismissTimer->stop();
}

void RNNotificationView::didTap()
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (m_tapAction)
        m_tapAction();
    hideNotification();
}

void RNNotificationView::panBegan()
{
    m_isDragging = true;
}

bool RNNotificationView::panChanged(int translationY)
{
    QWidget *superview = parentWidget();
    if (!superview)
        return false;
    const qreal H = bannerHeight();
    const qreal centreY = y() + H / 2.0;
    const qreal newY = translationY + centreY;
    if (newY < -H / 2.0 || newY > H / 2.0)
        return false;
    move(int(std::lround(superview->width() / 2.0 - width() / 2.0)), int(std::lround(newY - H / 2.0)));
    return true;
}

void RNNotificationView::panEnded()
{
    m_isDragging = false;
    if (y() < 0 || m_duration <= 0)
        hideNotification();
}

void RNNotificationView::mousePressEvent(QMouseEvent *event)
{
    m_touch.press(*event);
}

void RNNotificationView::mouseMoveEvent(QMouseEvent *event)
{
    m_touch.move(*event);
}

void RNNotificationView::mouseReleaseEvent(QMouseEvent *event)
{
    m_touch.release(*event, rect());
}

void RNNotificationView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 217));
}
