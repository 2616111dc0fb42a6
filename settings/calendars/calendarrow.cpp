#include "settings/calendars/calendarrow.h"

#include "settings/common/settingslook.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int kTextGap = 8;
constexpr int kCheckWidth = 40;
constexpr int kTextPixelSize = 17;
constexpr qreal kDimmedOpacity = 0.5;
constexpr qreal kButtonRadius = 5;

} // namespace

const QString &CalendarRow::reuseId()
{
    static const QString id = QStringLiteral("Cell");
    return id;
}

CalendarRow::CalendarRow(MarkKind markKind, const QRect &markFrame, DimPart dimPart, QWidget *parent)
    : ListRow(reuseId(), parent),
      m_mark(new CalendarColorMark(markKind == MarkKind::Button ? kButtonRadius : 0,
                                   dimPart == DimPart::ColorMark ? static_cast<QWidget *>(this) : contentView())),
      m_text(new QLabel(contentView())), m_check(new QLabel(contentView())), m_separator(new QWidget(contentView()))
{
    setSwipeEnabled(false);
    m_mark->setGeometry(markFrame);
    m_mark->raise();
    if (markKind == MarkKind::Bar)
        m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    else
        m_mark->setCursor(Qt::PointingHandCursor);
    m_text->setTextFormat(Qt::PlainText);
    // A calendar's name, of any length: cut where it does not fit.
    m_text->setProperty("cutsLongText", true);
    QFont font = m_text->font();
    font.setPixelSize(kTextPixelSize);
    m_text->setFont(font);
    m_check->setAlignment(Qt::AlignCenter);
    m_check->setTextFormat(Qt::PlainText);
    QFont checkFont = font;
    checkFont.setBold(true);
    m_check->setFont(checkFont);
    m_separator->setAutoFillBackground(true);
    if (dimPart == DimPart::Content) {
        m_contentOpacity = new QGraphicsOpacityEffect(contentView());
        m_contentOpacity->setOpacity(1.0);
        m_contentOpacity->setEnabled(false);
        contentView()->setGraphicsEffect(m_contentOpacity);
    }
    applyLook();
}

void CalendarRow::setCalendar(const QString &title, const QColor &color)
{
    m_title = title;
    showTitle();
    m_mark->setColor(color);
}

void CalendarRow::showTitle()
{
    const QString text = QStringLiteral(" %1").arg(m_title);
    m_text->setText(m_text->width() > 0 ? m_text->fontMetrics().elidedText(text, Qt::ElideRight, m_text->width())
                                        : text);
}

void CalendarRow::setChecked(bool checked)
{
    m_check->setText(checked ? QStringLiteral("✓") : QString());
}

bool CalendarRow::isChecked() const
{
    return !m_check->text().isEmpty();
}

void CalendarRow::setDimmed(bool dimmed)
{
    m_dimmed = dimmed;
    if (dimmed)
        m_highlighted = false;
    applyLook();
}

qreal CalendarRow::contentOpacity() const
{
    return m_contentOpacity && m_contentOpacity->isEnabled() ? m_contentOpacity->opacity() : 1.0;
}

void CalendarRow::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted && !m_dimmed;
    applyLook();
}

QColor CalendarRow::rowBackColor()
{
    return SettingsLook::rowBackColor();
}

QColor CalendarRow::rowTextColor()
{
    return SettingsLook::rowTextColor();
}

QColor CalendarRow::highlightColor()
{
    return SettingsLook::highlightColor();
}

void CalendarRow::applyLook()
{
    QPalette content = contentView()->palette();
    content.setColor(QPalette::Window, m_highlighted ? highlightColor() : rowBackColor());
    contentView()->setPalette(content);
    QPalette text = m_text->palette();
    text.setColor(QPalette::WindowText, m_dimmed ? dimmedTextColor() : rowTextColor());
    m_text->setPalette(text);
    QPalette check = m_check->palette();
    check.setColor(QPalette::WindowText, SettingsLook::checkColor());
    m_check->setPalette(check);
    QPalette line = m_separator->palette();
    line.setColor(QPalette::Window, SettingsLook::separatorColor());
    m_separator->setPalette(line);
    if (m_contentOpacity) {
        m_contentOpacity->setEnabled(m_dimmed);
        m_contentOpacity->setOpacity(m_dimmed ? kDimmedOpacity : 1.0);
    } else {
        m_mark->setOpacity(m_dimmed ? kDimmedOpacity : 1.0);
    }
}

void CalendarRow::prepareForReuse()
{
    ListRow::prepareForReuse();
    m_dimmed = false;
    m_highlighted = false;
    setChecked(false);
    applyLook();
}

void CalendarRow::resizeEvent(QResizeEvent *event)
{
    ListRow::resizeEvent(event);
    const int textX = m_mark->geometry().right() + 1 + kTextGap;
    m_check->setGeometry(width() - kCheckWidth, 0, kCheckWidth, height());
    m_text->setGeometry(textX, 0, std::max(0, width() - kCheckWidth - textX), height());
    m_separator->setGeometry(textX, height() - 1, width() - textX, 1);
    showTitle();
}
