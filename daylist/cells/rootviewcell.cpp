#include "daylist/cells/rootviewcell.h"

#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/imageview.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/controls/textlabel.h"

#include <algorithm>
#include <utility>

const QString RootViewCell::kReuseIdentifier = QStringLiteral("Derur_RootViewCell");
const QString RootViewCell::kRowAlphaKey = QStringLiteral("rowAlpha");

namespace {

// Places in the row (points). The time fills the room between the colour bar
// and the title; the star keeps the right end.
constexpr int kDateX = 24;
constexpr int kDateWidth = 60;
constexpr int kTitleX = 86;
constexpr int kTitleY = 4;
constexpr int kTitleHeight = 37;
constexpr int kTitleWithNoteHeight = 19;
constexpr int kNoteY = 23;
constexpr int kNoteHeight = 17;

} // namespace

RootViewCell::RootViewCell(QWidget *parent) : ListRow(kReuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_bgimgV2 = new ImageView(content);
    m_bgimgV1 = new ImageView(content);
    m_imgV1 = new ImageView(content);
    m_lblDate = new TextLabel(content);
    m_lblName = new TextLabel(content);
    m_lblNote = new TextLabel(content);
    // The event's title and notes: of any length, cut where they do not fit.
    m_lblName->setCutsLongText(true);
    m_lblNote->setCutsLongText(true);
    m_btn1 = new SkinButton(content);
    m_btn2 = new SkinButton(content);
    m_btnStar = new SkinButton(content);
    m_separator = new QWidget(content);
    m_separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_separator->setAutoFillBackground(true);
    QPalette palette = m_separator->palette();
    palette.setColor(QPalette::Window, QColor(0xc8, 0xc7, 0xcc));
    m_separator->setPalette(palette);
    m_separator->hide();
    m_lblNote->hide();
    m_btn1->hide();
    m_btn2->hide();
    m_btnStar->raise();
    setFixedHeight(kRowHeight);
    layoutContent();
}

void RootViewCell::setThinColorBar(bool thin)
{
    m_thinBar = thin;
    layoutContent();
}

void RootViewCell::setNotesShown(bool shown)
{
    m_notesShown = shown;
    m_lblNote->setVisible(shown);
    layoutContent();
}

void RootViewCell::setSeparatorShown(bool shown)
{
    m_separator->setVisible(shown);
}

void RootViewCell::setRowAlpha(qreal alpha)
{
    ViewLayer::of(this)->setOpacity(alpha);
}

qreal RootViewCell::rowAlpha() const
{
    const ViewLayer *layer = ViewLayer::existing(this);
    return layer ? layer->opacity() : 1.0;
}

void RootViewCell::animateRowAlpha(qreal alpha, int durationMs, std::function<void()> done)
{
    ViewAnimation(this).step(durationMs / 1000.0).opacity(alpha).start(kRowAlphaKey, std::move(done));
}

void RootViewCell::prepareForReuse()
{
    ListRow::prepareForReuse();
    if (ViewLayer *layer = ViewLayer::existing(this)) {
        layer->removeAnimationForKey(kRowAlphaKey);
        layer->setOpacity(1.0);
    }
}

void RootViewCell::resizeEvent(QResizeEvent *event)
{
    ListRow::resizeEvent(event);
    layoutContent();
}

void RootViewCell::layoutContent()
{
    const int w = contentView()->width() > 0 ? contentView()->width() : width();
    const int h = kRowHeight;
    m_bgimgV2->setGeometry(0, 0, w, h);
    m_bgimgV1->setGeometry(0, 0, w, h);
    m_imgV1->setGeometry(m_thinBar ? 14 : 9, 1, m_thinBar ? 3 : 11, 42);
    m_lblDate->setGeometry(kDateX, 0, kDateWidth, h);
    const int textWidth = std::max(0, w - kTitleX - kStarSize);
    m_lblName->setGeometry(kTitleX, kTitleY, textWidth, m_notesShown ? kTitleWithNoteHeight : kTitleHeight);
    m_lblNote->setGeometry(kTitleX, kNoteY, textWidth, kNoteHeight);
    m_btnStar->setGeometry(w - kStarSize, 0, kStarSize, kStarSize);
    m_btn1->setGeometry(0, 0, 44, 44);
    m_btn2->setGeometry(w - 44, 0, 44, 44);
    m_separator->setGeometry(kDateX, h - 1, w - kDateX, 1);
}
