#pragma once

#include <QWidget>

// The small pale bar at the bottom of the in-app banner that shows it can
// be dragged. Clicks go through it to the banner.
class BannerDragHandle : public QWidget
{
public:
    explicit BannerDragHandle(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
