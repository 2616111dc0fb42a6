#pragma once

#include <QVariantAnimation>
#include <QWidget>

// The control that appears above a list's first row when the list is pulled
// down past its top. Released after a pull of at least triggerDistance() it
// starts refreshing and emits triggered(); the list then keeps it in view
// until endRefreshing(). It belongs to one SectionedList (setPullControl).
class PullControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTriggerDistance = 60;
    static constexpr int kRefreshingHeight = 50;

    explicit PullControl(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const { return m_title; }

    bool isRefreshing() const { return m_refreshing; }
    // Starts the spinner without a pull (the list shows the control).
    void beginRefreshing();
    // Stops the spinner; the list lets its content go back up.
    void endRefreshing();

    int triggerDistance() const { return kTriggerDistance; }
    // How far the list is pulled now, in pixels (set by the list).
    void setPullDistance(qreal distance);
    qreal pullDistance() const { return m_distance; }

    QSize sizeHint() const override;

signals:
    // The user pulled far enough and let go.
    void triggered();
    void refreshingChanged(bool refreshing);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    bool m_refreshing = false;
    qreal m_distance = 0;
    QVariantAnimation m_spin;
};
