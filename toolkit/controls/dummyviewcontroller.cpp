#include "toolkit/controls/dummyviewcontroller.h"

#include "toolkit/style/stylemanager.h"

#include <QPainter>

namespace {

std::function<int()> &source()
{
    static std::function<int()> s;
    return s;
}

} // namespace

DummyViewController::DummyViewController(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int DummyViewController::preferredStatusBarStyle() const
{
    return source() ? source()() : StyleManager::sharedManager().statusBarStyle();
}

void DummyViewController::setStatusBarStyleSource(std::function<int()> s)
{
    source() = std::move(s);
}

void DummyViewController::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), StyleManager::sharedManager().viewBackColor());
}
