#include "toolkit/navigation/navigationbar.h"

#include "core/foundation/localizer.h"
#include "toolkit/style/listlook.h"
#include "toolkit/style/stylemanager.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// Room around the back button's text, and the least width it takes a click in.
constexpr int kBackPadding = 16;
constexpr int kBackMinimumWidth = 44;

} // namespace

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent), m_title(new QLabel(this)), m_back(new QPushButton(this))
{
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    QFont font = m_title->font();
    font.setPixelSize(kTitlePixelSize);
    font.setBold(true);
    m_title->setFont(font);
    m_back->setFlat(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->hide();
    connect(m_back, &QPushButton::clicked, this, &NavigationBar::backRequested);
}

void NavigationBar::setTitle(const QString &title)
{
    m_fullTitle = title;
    resizeEvent(nullptr);
}

QString NavigationBar::title() const
{
    return m_fullTitle;
}

void NavigationBar::setBackTitle(const QString &title)
{
    m_backTitle = title;
    m_back->setVisible(!title.isEmpty());
    resizeEvent(nullptr);
}

void NavigationBar::resizeEvent(QResizeEvent *)
{
    QFont font = m_title->font();
    font.setPixelSize(kTitlePixelSize);
    // The title as a room shows it at a size: whole, or cut with an ellipsis.
    const auto fitted = [this](const QFont &at, int room) {
        return QFontMetrics(at).elidedText(m_fullTitle, Qt::ElideRight, room);
    };
    // The back button says its screen's title when that fits its third of
    // the bar and leaves the bar's title whole at full size; else it says
    // "Back", and only where even that takes more than a third, its arrow
    // alone. A long title gives way instead: set smaller first, then cut.
    const QString named = QStringLiteral("‹ ") + m_backTitle;
    const QString word = QStringLiteral("‹ ") + L(QStringLiteral("NAV_BACK"));
    // Its width is its text's, not the style's least push button width, which
    // would take the title's room for a short "Back".
    const QFontMetrics backMetrics(m_back->font());
    const auto wanted = [&](const QString &back) {
        return std::max(kBackMinimumWidth, backMetrics.horizontalAdvance(back) + kBackPadding);
    };
    const auto titleRoom = [this](int backWidth) { return std::max(0, width() - 2 * (backWidth + 8)); };
    QString back = QStringLiteral("‹");
    if (wanted(named) <= width() / 3 && fitted(font, titleRoom(wanted(named))) == m_fullTitle)
        back = named;
    else if (wanted(word) <= width() / 3)
        back = word;
    const int backWidth = std::min(width() / 3, wanted(back));
    m_back->setText(back);
    m_back->setGeometry(4, 0, backWidth, height());
    m_title->setGeometry(backWidth + 8, 0, titleRoom(backWidth), height());
    // The largest size down to the limit at which the whole title fits; at
    // the limit, a title still too long ends in an ellipsis.
    QString shown = fitted(font, m_title->width());
    while (shown != m_fullTitle && font.pixelSize() > kTitleMinimumPixelSize) {
        font.setPixelSize(font.pixelSize() - 1);
        shown = fitted(font, m_title->width());
    }
    m_title->setFont(font);
    m_title->setText(shown);
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    // The bar follows the light or dark appearance of the moment.
    const bool dark = StyleManager::sharedManager().isDarkMode();
    const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
    if (m_title->palette().color(QPalette::WindowText) != text) {
        QPalette palette = m_title->palette();
        palette.setColor(QPalette::WindowText, text);
        m_title->setPalette(palette);
        QPalette back = m_back->palette();
        back.setColor(QPalette::ButtonText, ListLook::tintColor());
        m_back->setPalette(back);
    }
    QPainter painter(this);
    painter.fillRect(rect(), dark ? QColor(0x1c, 0x1c, 0x1e) : QColor(0xf7, 0xf7, 0xf7));
    painter.fillRect(QRect(0, height() - 1, width(), 1), dark ? QColor(0x38, 0x38, 0x3a) : QColor(0xb2, 0xb2, 0xb2));
}
