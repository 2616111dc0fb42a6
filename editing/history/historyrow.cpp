#include "editing/history/historyrow.h"

#include "toolkit/controls/skinbutton.h"
#include "toolkit/images/imagestore.h"

#include <QLabel>
#include <QPalette>

namespace {

constexpr int kInset = 16;
const QString kHeartImage = QStringLiteral("heart_btn.png");
const QString kDeleteIcon = QStringLiteral("sw_closs.png");

void fillWith(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

} // namespace

const QString HistoryRow::kReuseIdentifier = QStringLiteral("Cell");

HistoryRow::HistoryRow()
    : ListRow(kReuseIdentifier), m_label(new QLabel(contentView())), m_heart(new SkinButton(contentView())),
      m_line(new QWidget(contentView()))
{
    m_label->setTextFormat(Qt::PlainText);
    // A title typed by the user, of any length: cut where it does not fit.
    m_label->setProperty("cutsLongText", true);
    QFont font = m_label->font();
    font.setPixelSize(kTextPixelSize);
    m_label->setFont(font);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x1d, 0x1d, 0x1f));
    m_label->setPalette(palette);

    SkinImage heart;
    heart.name = kHeartImage;
    heart.image = ImageStore::sharedInstance().imageNamed(kHeartImage);
    m_heart->setBackgroundImage(heart);
    m_heart->setFixedSize(kHeartSize, kHeartSize);
    m_heart->setCursor(Qt::PointingHandCursor);
    m_heart->hide();
    connect(m_heart, &QAbstractButton::clicked, this, [this] { emit heartTapped(this); });

    m_line->setAutoFillBackground(true);
    fillWith(m_line, QColor(0xd8, 0xd8, 0xdc));
    setSwipeBandColor(deleteBandColor());
}

void HistoryRow::setText(const QString &text)
{
    m_fullText = text;
    layoutContent();
}

void HistoryRow::setHeartShown(bool shown)
{
    m_heart->setVisible(shown);
    layoutContent();
}

void HistoryRow::setCurrent(bool current)
{
    m_current = current;
    fillWith(contentView(), current ? QColor(0xdc, 0xe8, 0xf8) : QColor(Qt::white));
}

void HistoryRow::prepareForReuse()
{
    ListRow::prepareForReuse();
    // The accessory goes before each use.
    setHeartShown(false);
    setCurrent(false);
}

void HistoryRow::resizeEvent(QResizeEvent *event)
{
    ListRow::resizeEvent(event);
    layoutContent();
}

void HistoryRow::layoutContent()
{
    const int w = contentView()->width();
    const int h = contentView()->height();
    int right = w - kInset;
    if (!m_heart->isHidden()) {
        m_heart->move(w - 8 - kHeartSize, (h - kHeartSize) / 2);
        right = m_heart->x() - 8;
    }
    const int room = std::max(20, right - kInset);
    m_label->setGeometry(kInset, 0, room, h);
    // One line: a long text ends in an ellipsis.
    m_label->setText(m_label->fontMetrics().elidedText(m_fullText.simplified(), Qt::ElideRight, room));
    m_label->setToolTip(m_label->text() == m_fullText ? QString() : m_fullText);
    m_line->setGeometry(kInset, h - 1, w - kInset, 1);
}

void HistoryRow::swipeOffsetDidChange(qreal offset)
{
    // The cross follows the right edge of the content.
    const QImage icon = ImageStore::sharedInstance().imageNamed(kDeleteIcon);
    const qreal x = std::max<qreal>(width() + offset / 2, width() - 30);
    setSwipeIcon(icon, QPointF(x, height() / 2.0), std::min<qreal>(1, -offset / (width() * kDeleteShare)));
}

void HistoryRow::swipeMoved(qreal dx, qreal velocityX)
{
    // Only to the left, where the deletion lies.
    ListRow::swipeMoved(std::min(dx, -swipeOffset()), velocityX);
}

void HistoryRow::swipeEnded(qreal velocityX)
{
    const bool deletes = swipeOffset() < 0
                         && (swipeOffset() <= -width() * kDeleteShare || velocityX <= -kDeleteVelocity);
    ListRow::swipeEnded(velocityX);
    if (!deletes)
        return;
    animateSwipeOffset(-width(), kSlideOutMs, QEasingCurve::OutCubic, [this] {
        if (m_deleteRequest)
            m_deleteRequest(this);
    });
}
