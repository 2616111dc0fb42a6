#include "settings/colors/colopickerviewcontroller.h"

#include "settings/calendars/calendarcolormark.h"
#include "toolkit/images/imagestore.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <cmath>

const QString &ColoPickerViewController::fieldImageName()
{
    static const QString name = QStringLiteral("color_picker6.png");
    return name;
}

ColoPickerViewController::ColoPickerViewController(QWidget *parent) : QWidget(parent), m_cmapView(new QLabel(this))
{
    m_cmapView->setPixmap(QPixmap::fromImage(ImageStore::sharedInstance().imageNamed(fieldImageName())));
    m_cmapView->setScaledContents(true);
    m_cmapView->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::CrossCursor);
}

QColor ColoPickerViewController::colorAt(const QPointF &point, const QSizeF &size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    // The right edge is red again, as the left one.
    const qreal hue = std::fmod(point.x() / w, 1.0);
    const qreal middle = h * 0.5;
    const qreal saturation = point.y() < middle ? point.y() / middle : 1.0;
    const qreal brightness = point.y() > middle ? (h - point.y()) / middle : 1.0;
    return QColor::fromHsvF(float(hue), float(saturation), float(brightness), 1.0f);
}

void ColoPickerViewController::setColorWithPoint(const QPointF &point)
{
    const QSizeF size = this->size();
    // A field without area has no colours (and nothing to divide by).
    if (size.width() <= 0 || size.height() <= 0)
        return;
    if (point.x() < 0 || point.y() < 0 || point.x() > size.width() || point.y() > size.height())
        return;
    m_choicedColor = colorAt(point, size);
    if (m_superChoicedView)
        m_superChoicedView->setColor(*m_choicedColor);
}

void ColoPickerViewController::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setColorWithPoint(event->position());
}

void ColoPickerViewController::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        setColorWithPoint(event->position());
}

void ColoPickerViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_cmapView->setGeometry(rect());
}
