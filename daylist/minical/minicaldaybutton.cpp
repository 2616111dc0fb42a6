/*
 * A day cell of the mini calendar drawn as a button: paintEvent paints the skin image over the
 * whole cell. Two child labels sit on it, the title and a small mark strip below it, and both let
 * mouse events through so every click reaches the button. A highlight widget may be placed between
 * the painted image and the title. It is owned as a child and deleted before any replacement, and
 * resizeEvent keeps the title, the mark and the highlight fitted to the cell.
 */
#include "daylist/minical/minicaldaybutton.h"

#include "daylist/minical/minicaltext.h"

#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"

#include <QFont>
#include <QLabel>
#include <QPainter>

namespace {

// The mark label sits under the title: 30 points down, 12 high, full width
// of a day about 45 points wide.
constexpr int kMarkTop = 30;
constexpr int kMarkHeight = 12;

// A rounded rectangle in the highlight's green, taking no touches.
class FirstOfMonthHighlight : public QWidget
{
public:
    explicit FirstOfMonthHighlight(QWidget *parent) : QWidget(parent)
    {
        // Clicks pass through to the day button beneath, so a highlighted 1st still opens its
        // list.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0.6, 0.8, 0.6, 0.5));
        // The corner radius is capped at 20 and at half the shorter side. A 39 by 39 highlight (a
        // 45-point cell inset by 3 on each side) gets 19.5, close to a circle.
        const qreal radius = std::min<qreal>(20, std::min(width(), height()) / 2.0);
        p.drawRoundedRect(QRectF(rect()), radius, radius);
    }
};

} // namespace

MiniCalDayButton::MiniCalDayButton(QWidget *parent) : QAbstractButton(parent)
{
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    MiniCalText::setColor(m_title, MiniCalText::kDefaultColor);

    m_mark = new QLabel(this);
    m_mark->setTextFormat(Qt::PlainText);
    m_mark->setAlignment(Qt::AlignCenter);
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = m_mark->font();
    font.setPixelSize(8);
    m_mark->setFont(font);
    MiniCalText::setColor(m_mark, MiniCalText::kDefaultColor);
    // This uses the width at construction; resizeEvent sets the same strip again once the button
    // has its real size.
    m_mark->setGeometry(0, kMarkTop, width(), kMarkHeight);
    setFocusPolicy(Qt::NoFocus);
}

void MiniCalDayButton::setBackgroundImage(const SkinImage &image)
{
    m_background = image;
    update();
}

void MiniCalDayButton::setTitle(const QString &title)
{
    m_title->setText(title);
    setAccessibleName(title);
}

QString MiniCalDayButton::title() const
{
    return m_title->text();
}

void MiniCalDayButton::setTitleFont(const QFont &font)
{
    m_title->setFont(font);
}

void MiniCalDayButton::setTitleColor(const QColor &color)
{
    MiniCalText::setColor(m_title, color);
}

void MiniCalDayButton::setMarkColor(const QColor &color)
{
    MiniCalText::setColor(m_mark, color);
}

void MiniCalDayButton::showFirstOfMonthHighlight(qreal fadeSeconds)
{
    // Deleting any earlier highlight first keeps at most one, so redrawing the same cell does not
    // stack green layers.
    removeFirstOfMonthHighlight();
    m_highlight = new FirstOfMonthHighlight(this);
    m_highlight->setGeometry(rect().adjusted(3, 3, -3, -3));
    m_highlight->show();
    // Under the title: the green half-tone over the text would wash it out.
    m_highlight->stackUnder(m_title);
    // Starting at opacity 0 lets the animation fade it up to 1 over fadeSeconds.
    ViewLayer::of(m_highlight)->setOpacity(0);
    ViewAnimation(m_highlight).step(fadeSeconds).opacity(1).start(QStringLiteral("fade"));
}

void MiniCalDayButton::removeFirstOfMonthHighlight()
{
    delete m_highlight;
    m_highlight = nullptr;
}

void MiniCalDayButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    m_background.paint(p, QRectF(rect()));
}

void MiniCalDayButton::resizeEvent(QResizeEvent *event)
{
    // After the base handling, the title fills y 2 to 29 (kMarkTop - 2 = 28 high) and the mark
    // fills the 12-point strip from y 30. Any highlight is inset again by 3 on each side.
    QAbstractButton::resizeEvent(event);
    // The title stands above the mark, which keeps its own strip.
    m_title->setGeometry(0, 2, width(), kMarkTop - 2);
    m_mark->setGeometry(0, kMarkTop, width(), kMarkHeight);
    if (m_highlight)
        m_highlight->setGeometry(rect().adjusted(3, 3, -3, -3));
}
