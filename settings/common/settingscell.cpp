#include "settings/common/settingscell.h"

#include "settings/common/celltextlabel.h"
#include "settings/common/settingslook.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kTextPixelSize = 17;
constexpr int kTextGap = 15;
constexpr int kDisclosureWidth = 30;
constexpr int kCheckWidth = 40;
constexpr int kBadgeGap = 4;

} // namespace

// The disclosure arrow or the check mark, drawn.
class SettingsCell::AccessoryMark : public QWidget
{
public:
    explicit AccessoryMark(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    AccessoryType type = AccessoryType::None;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = rect().center();
        if (type == AccessoryType::DisclosureIndicator) {
            p.setPen(QPen(SettingsLook::disclosureColor(), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath chevron;
            chevron.moveTo(c.x() - 3, c.y() - 6.5);
            chevron.lineTo(c.x() + 3, c.y());
            chevron.lineTo(c.x() - 3, c.y() + 6.5);
            p.drawPath(chevron);
        } else if (type == AccessoryType::Checkmark) {
            p.setPen(QPen(SettingsLook::checkColor(), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            tick.moveTo(c.x() - 7, c.y());
            tick.lineTo(c.x() - 2, c.y() + 5.5);
            tick.lineTo(c.x() + 8, c.y() - 6.5);
            p.drawPath(tick);
        }
    }
};

const QString &SettingsCell::reuseId()
{
    static const QString id = QStringLiteral("Cell");
    return id;
}

SettingsCell::SettingsCell(QWidget *parent) : SettingsCell(reuseId(), parent) {}

SettingsCell::SettingsCell(const QString &reuseIdentifier, QWidget *parent)
    : ListRow(reuseIdentifier, parent), m_image(new QLabel(contentView())), m_text(new CellTextLabel(contentView())),
      m_mark(new AccessoryMark(contentView())), m_separator(new QWidget(contentView()))
{
    setSwipeEnabled(false);
    m_image->setScaledContents(true);
    m_image->hide();
    QFont font = m_text->font();
    font.setPixelSize(kTextPixelSize);
    m_text->setFont(font);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_separator->setAutoFillBackground(true);
    applyLook();
}

void SettingsCell::setImage(const QImage &image)
{
    m_imageSource = image;
    m_image->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    m_image->setVisible(!image.isNull());
    layoutContent();
}

void SettingsCell::setAccessoryType(AccessoryType type)
{
    m_accessoryType = type;
    m_mark->type = type;
    m_mark->update();
    layoutContent();
}

void SettingsCell::setAccessoryView(QWidget *view)
{
    if (m_accessoryView == view)
        return;
    delete m_accessoryView.data();
    m_accessoryView = view;
    if (view) {
        view->setParent(contentView());
        view->show();
    }
    layoutContent();
}

void SettingsCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    applyLook();
}

void SettingsCell::addTaggedView(QWidget *view, int tag)
{
    view->setParent(contentView());
    m_tagged.insert(tag, view);
    view->show();
}

void SettingsCell::addBadgeView(QWidget *view, int tag, const QSize &size)
{
    addTaggedView(view, tag);
    m_badge = view;
    m_badgeSize = size;
    layoutContent();
}

void SettingsCell::setBadgeVisible(bool visible)
{
    if (m_badge) {
        m_badge->setVisible(visible);
        m_badge->raise();
    }
    layoutContent();
}

void SettingsCell::prepareForReuse()
{
    ListRow::prepareForReuse();
    m_text->setText(QString());
    setImage({});
    setAccessoryType(AccessoryType::None);
    setAccessoryView(nullptr);
    // Another row's content must not show through: the filler shows what it wants again.
    for (const QPointer<QWidget> &view : std::as_const(m_tagged)) {
        if (view)
            view->hide();
    }
    m_selectionStyle = SelectionStyle::Blue;
    m_highlighted = false;
    applyLook();
}

void SettingsCell::resizeEvent(QResizeEvent *event)
{
    ListRow::resizeEvent(event);
    layoutContent();
}

void SettingsCell::layoutContent()
{
    const int h = height();
    int textX = kMargin;
    if (!m_imageSource.isNull()) {
        m_image->setGeometry(kMargin, (h - kIconSize) / 2, kIconSize, kIconSize);
        textX = kMargin + kIconSize + kTextGap;
    }
    int trailing = width();
    if (m_accessoryView) {
        const QSize size = m_accessoryView->sizeHint().isValid() ? m_accessoryView->sizeHint() : QSize(51, 31);
        m_accessoryView->setGeometry(width() - kMargin - size.width(), (h - size.height()) / 2, size.width(),
                                     size.height());
        trailing = m_accessoryView->x() - 8;
        m_mark->hide();
    } else {
        const int markWidth = m_accessoryType == AccessoryType::Checkmark           ? kCheckWidth
                              : m_accessoryType == AccessoryType::DisclosureIndicator ? kDisclosureWidth
                                                                                      : 0;
        m_mark->setGeometry(width() - markWidth - (markWidth ? 4 : 0), 0, markWidth, h);
        m_mark->setVisible(markWidth > 0);
        trailing = markWidth ? m_mark->x() : width() - kMargin;
    }
    if (m_badge) {
        m_badge->setGeometry(trailing - kBadgeGap - m_badgeSize.width(), (h - m_badgeSize.height()) / 2,
                             m_badgeSize.width(), m_badgeSize.height());
        if (!m_badge->isHidden())
            trailing = m_badge->x() - kBadgeGap;
    }
    m_text->setGeometry(textX, 0, std::max(0, trailing - textX), h);
    m_separator->setGeometry(textX, h - 1, width() - textX, 1);
}

void SettingsCell::applyLook()
{
    QPalette content = contentView()->palette();
    content.setColor(QPalette::Window, m_highlighted ? SettingsLook::highlightColor() : SettingsLook::rowBackColor());
    contentView()->setPalette(content);
    QPalette text = m_text->palette();
    text.setColor(QPalette::WindowText, SettingsLook::rowTextColor());
    m_text->setPalette(text);
    QPalette line = m_separator->palette();
    line.setColor(QPalette::Window, SettingsLook::separatorColor());
    m_separator->setPalette(line);
}
