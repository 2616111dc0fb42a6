#include "toolkit/controls/subscreentoolbar.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/images/imagetint.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include <QBoxLayout>
#include <QPainter>

namespace {

constexpr int kItemPadding = 8;
// A finger's width: an item is never narrower.
constexpr int kMinItemWidth = 44;
constexpr int kTextPixelSize = 17;

} // namespace

ToolbarItem::ToolbarItem(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setPixelSize(kTextPixelSize);
    setFont(f);
}

void ToolbarItem::setBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
    updateGeometry();
}

void ToolbarItem::setImage(const QImage &image)
{
    m_image = image;
    updateGeometry();
    update();
}

QSize ToolbarItem::sizeHint() const
{
    int width = 0;
    if (!m_image.isNull())
        width = qRound(m_image.width() / m_image.devicePixelRatio());
    else
        width = fontMetrics().horizontalAdvance(text());
    return {std::max(kMinItemWidth, width + 2 * kItemPadding), SubScreenToolbar::kHeight};
}

void ToolbarItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isDown())
        p.setOpacity(0.4);
    const QColor colour = drawnColor();
    if (!m_image.isNull()) {
        const QSizeF size = QSizeF(m_image.size()) / m_image.devicePixelRatio();
        const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        p.drawImage(target, tintedImage(m_image, colour));
        return;
    }
    p.setPen(colour);
    p.setFont(font());
    p.drawText(rect().adjusted(kItemPadding, 0, -kItemPadding, 0), Qt::AlignCenter | Qt::TextSingleLine, text());
}

const QString &SubScreenToolbar::cancelImageName()
{
    static const QString name = QStringLiteral("cancelbtn.png");
    return name;
}

SubScreenToolbar::SubScreenToolbar(QWidget *parent) : QWidget(parent), m_items(new QHBoxLayout(this))
{
    m_items->setContentsMargins(4, 0, 4, 0);
    m_items->setSpacing(0);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_atBottom = isAtBottom();
    refreshColors();
}

bool SubScreenToolbar::isAtBottom()
{
    return StyleInputs::integerSetting(SettingsKeys::USERDEF_TOOLBAR_2_BOTM) == 1;
}

void SubScreenToolbar::placeIn(QBoxLayout *layout)
{
    m_atBottom = isAtBottom();
    if (m_atBottom)
        layout->addWidget(this);
    else
        layout->insertWidget(0, this);
    update();
}

ToolbarItem *SubScreenToolbar::addItem(ToolbarItem *item)
{
    item->setItemColor(itemTintColor());
    m_items->addWidget(item);
    return item;
}

ToolbarItem *SubScreenToolbar::addCancelItem(const QString &text)
{
    if (!text.isEmpty())
        return addTextItem(text, true);
    auto *item = new ToolbarItem(this);
    item->setImage(ImageStore::sharedInstance().imageNamed(cancelImageName()));
    item->setTint(cancelTint());
    item->setAccessibleName(L(QStringLiteral("CANCEL")));
    return addItem(item);
}

ToolbarItem *SubScreenToolbar::addImageItem(const QString &imageName, const QString &accessibleName)
{
    auto *item = new ToolbarItem(this);
    item->setImage(ImageStore::sharedInstance().imageNamed(imageName));
    item->setAccessibleName(accessibleName);
    return addItem(item);
}

ToolbarItem *SubScreenToolbar::addDoneItem()
{
    return addTextItem(L(QStringLiteral("DONE")), true);
}

ToolbarItem *SubScreenToolbar::addTextItem(const QString &text, bool bold)
{
    auto *item = new ToolbarItem(this);
    item->setText(text);
    item->setBold(bold);
    return addItem(item);
}

void SubScreenToolbar::addFlexibleSpace()
{
    m_items->addStretch(1);
}

QColor SubScreenToolbar::barTintColor() const
{
    return m_dark ? darkGray() : QColor(Qt::white);
}

QColor SubScreenToolbar::itemTintColor() const
{
    return m_dark ? QColor(Qt::white) : darkGray();
}

void SubScreenToolbar::refreshColors()
{
    m_dark = StyleManager::sharedManager().isTabbarDarkColor();
    for (ToolbarItem *item : findChildren<ToolbarItem *>(Qt::FindDirectChildrenOnly))
        item->setItemColor(itemTintColor());
    update();
}

void SubScreenToolbar::showEvent(QShowEvent *event)
{
    refreshColors();
    QWidget::showEvent(event);
}

void SubScreenToolbar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), barTintColor());
    // A hairline on the side that meets the screen's content.
    const QColor line = m_dark ? QColor(0x20, 0x20, 0x20) : QColor(0xb2, 0xb2, 0xb2);
    p.fillRect(QRect(0, m_atBottom ? 0 : height() - 1, width(), 1), line);
}
