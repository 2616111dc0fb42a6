/*
 * A search bar made of a line edit with a clear button and a flat cancel button at its right end.
 * Return in the field emits searchButtonClicked and the button emits cancelButtonClicked. An event
 * filter on the field turns focus in and focus out into keyboardShown and keyboardHidden.
 * resetStyle takes its colours from the current skin and can be called again.
 */
#include "daylist/search/searchbar.h"

#include "core/foundation/localizer.h"
#include "toolkit/style/skinfont.h"
#include "toolkit/style/stylemanager.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kMargin = 8;
constexpr int kFieldHeight = 30;

} // namespace

SearchBar::SearchBar(QWidget *parent) : QWidget(parent)
{
    m_field = new QLineEdit(this);
    m_field->setClearButtonEnabled(true);
    m_field->setFont(SkinFont{QStringLiteral("Helvetica"), 15}.font());
    // The filter is how focus changes on the field become the keyboard signals.
    m_field->installEventFilter(this);
    m_cancel = new QPushButton(L(QStringLiteral("CANCEL")), this);
    m_cancel->setFlat(true);
    // A click on a NoFocus button leaves the field's focus unchanged, so pressing cancel does not
    // emit keyboardHidden first.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setFont(SkinFont{QStringLiteral("Helvetica"), 15}.font());
    connect(m_field, &QLineEdit::returnPressed, this, &SearchBar::searchButtonClicked);
    connect(m_cancel, &QPushButton::clicked, this, &SearchBar::cancelButtonClicked);
    resetStyle();
}

QString SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setPlaceholder(const QString &text)
{
    m_field->setPlaceholderText(text);
}

void SearchBar::resetStyle()
{
    // The cancel button is written like the header's weekday, which the
    // skins keep readable over their bars.
    const QColor ink = StyleManager::sharedManager().lblDispDateWeekColor();
    // HexArgb keeps the skin colour's alpha in the style sheet.
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                                .arg(ink.name(QColor::HexArgb)));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: #1e1e1e; border: none; "
                                          "border-radius: 6px; padding: 0 6px; }"));
}

void SearchBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cancel button is as wide as its text plus a margin on each side. For text 50 px wide
    // that gives 66 px.
    const int cancelWidth = QFontMetrics(m_cancel->font()).horizontalAdvance(m_cancel->text()) + 2 * kMargin;
    // The field is centred vertically. In a 44 px bar, y is (44 − 30) / 2 = 7.
    const int y = (height() - kFieldHeight) / 2;
    m_cancel->setGeometry(width() - cancelWidth, 0, cancelWidth, height());
    // The field fills the space left of the button. std::max keeps its width from going negative
    // when the bar is narrower than the button.
    m_field->setGeometry(kMargin, y, std::max(0, width() - cancelWidth - kMargin), kFieldHeight);
}

bool SearchBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn)
            emit keyboardShown();
        else if (event->type() == QEvent::FocusOut)
            emit keyboardHidden();
    }
    // The event is always passed on, so the field still gets its own focus handling.
    return QWidget::eventFilter(watched, event);
}
