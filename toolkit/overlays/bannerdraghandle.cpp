#include "toolkit/overlays/bannerdraghandle.h"

#include <QPainter>

BannerDragHandle::BannerDragHandle(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void BannerDragHandle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 89));
    p.drawRoundedRect(rect(), 1.5, 1.5);
}
