#include "toolkit/overlays/activityindicator.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int kSpokes = 12;
constexpr int kDiameter = 20;

} // namespace

ActivityIndicator::ActivityIndicator(QWidget *parent) : QWidget(parent), m_spin(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin->setStartValue(0);
    m_spin->setEndValue(kSpokes);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const int step = value.toInt() % kSpokes;
        if (step != m_step) {
            m_step = step;
            update();
        }
    });
    QWidget::hide();
}

void ActivityIndicator::startAnimating()
{
    QWidget::show();
    if (m_spin->state() != QAbstractAnimation::Running)
        m_spin->start();
}

void ActivityIndicator::stopAnimating()
{
    m_spin->stop();
    QWidget::hide();
}

bool ActivityIndicator::isAnimating() const
{
    return m_spin->state() == QAbstractAnimation::Running;
}

void ActivityIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ActivityIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(QRectF(rect()).center());
    const qreal outer = kDiameter / 2.0;
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is darkest; the others fade behind it.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor c = m_color;
        c.setAlphaF(1.0 - 0.75 * age / (kSpokes - 1));
        p.save();
        p.rotate(360.0 * i / kSpokes);
        p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -outer * 0.45), QPointF(0, -outer));
        p.restore();
    }
}
