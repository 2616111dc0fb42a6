#pragma once

#include "toolkit/overlays/bannertouch.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QWidget>

#include <functional>

class AnimationClockTimer;
class BannerTextLabel;
class BannerWindowDock;
class QLabel;

// The in-app banner: a dark translucent bar that slides down over the top of
// the application's window with an optional icon, a one-line title and a
// message of up to two lines, stays for its display time and slides back up
// by itself, on a tap, or when dragged upwards. One banner per process; a new
// message while one is shown replaces it and slides in again. Main thread only.
//
// The banner knows nothing of its owner: whoever owns the window tells it
// where to go with setWindowSource(). Its parts: the lines (BannerTextLabel),
// the drag handle (BannerDragHandle), the tell of a tap from a drag
// (BannerTouch) and its place on the window (BannerWindowDock).
class RNNotificationView : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kDefaultDuration = 5.0;
    static constexpr int kBaseHeight = 64;

    // The shared banner, made on first use (again after its window took it along).
    static RNNotificationView *sharedInstance();

    // Where banners go. Without a source nothing is shown at all; a source that
    // answers nullptr (no window yet) lets the banner run without being seen.
    static void setWindowSource(std::function<QWidget *()> source);
    static bool hasWindowSource();

    // Shows a message on the shared banner. A null title or message clears
    // that line; a duration of 0 or less keeps the banner until it is tapped
    // or dragged away.
    static void showWithImage(const QPixmap &image, const QString &title, const QString &message, double duration,
                              const QSize &iconSize, std::function<void()> onTap);

    void showNotification(const QPixmap &image, const QString &title, const QString &message, double duration,
                          const QSize &iconSize, std::function<void()> onTap);
    // Slides the banner out; ignored while the user drags it or a slide runs.
    void hideNotification(std::function<void()> completion = {});

    // Fields.
    QFont titleFont() const;
    void setTitleFont(const QFont &font);
    QColor titleTextColor() const;
    void setTitleTextColor(const QColor &color);
    QFont subtitleFont() const;
    void setSubtitleFont(const QFont &font);
    QColor subtitleTextColor() const;
    void setSubtitleTextColor(const QColor &color);
    double duration() const { return m_duration; }
    bool isAnimating() const { return m_isAnimating; }
    bool isDragging() const { return m_isDragging; }
    bool hasDismissTimer() const;
    QSize iconSize() const { return m_iconSize; }
    void setIconSize(const QSize &size);

    // Parts, for layout checks.
    QWidget *titleLabel() const;
    QWidget *subtitleLabel() const;
    QLabel *imageView() const { return m_imageView; }
    QWidget *dragView() const { return m_dragView; }
    QString title() const;
    QString message() const;

    // The top inset of the window (none on the desktop) and the banner's height.
    static int topInset();
    static int bannerHeight();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    RNNotificationView();
    void layoutBanner();
    void scheduledDismiss();
    void didTap();
    void panBegan();
    // True when the banner followed the drag.
    bool panChanged(int translationY);
    void panEnded();
    void dropDismissTimer();
    int bannerWidth() const;

    BannerTextLabel *m_titleLabel = nullptr;
    BannerTextLabel *m_subtitleLabel = nullptr;
    QLabel *m_imageView = nullptr;
    QWidget *m_dragView = nullptr;
    AnimationClockTimer *m_dismissTimer = nullptr;
    std::function<void()> m_tapAction;
    double m_duration = kDefaultDuration;
    bool m_isAnimating = false;
    bool m_isDragging = false;
    QSize m_iconSize{22, 22};
    // A show cancels the end of a slide-out that is still running.
    int m_generation = 0;
    BannerWindowDock *m_dock = nullptr;
    BannerTouch m_touch;
};
