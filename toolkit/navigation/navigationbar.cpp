#include "toolkit/navigation/navigationbar.h"

#include "core/foundation/localizer.h"
#include "toolkit/style/listlook.h"
#include "toolkit/style/stylemanager.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kTitlePixelSize = 17;
constexpr int kTitleMinimumPixelSize = 13;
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
    const int titleWidth = QFontMetrics(font).horizontalAdvance(m_fullTitle);
    // The back button gives up its title when the title does not fit its
    // third of the bar, or before the bar's title is cut short: then it says
    // "Back", and last of all only shows its arrow.
    const QString backs[] = {QStringLiteral("‹ ") + m_backTitle, QStringLiteral("‹ ") + L(QStringLiteral("NAV_BACK")),
                             QStringLiteral("‹")};
    // Its width is its text's, not the style's least push button width, which
    // would take the title's room for a short "Back".
    const QFontMetrics backMetrics(m_back->font());
    for (const QString &back : backs) {
        m_back->setText(back);
        const bool last = &back == &backs[2];
        const int wanted = std::max(kBackMinimumWidth, backMetrics.horizontalAdvance(back) + kBackPadding);
        if (!last && wanted > width() / 3)
            continue;
        const int backWidth = std::min(width() / 3, wanted);
        m_back->setGeometry(4, 0, backWidth, height());
        const int side = std::max(backWidth + 8, 8);
        m_title->setGeometry(side, 0, std::max(0, width() - 2 * side), height());
        if (titleWidth <= m_title->width())
            break;
    }
    // A title still too long is set smaller, down to a limit, then ends in an ellipsis.
    if (titleWidth > m_title->width() && titleWidth > 0)
        font.setPixelSize(std::max(kTitleMinimumPixelSize, kTitlePixelSize * m_title->width() / titleWidth));
    m_title->setFont(font);
    m_title->setText(QFontMetrics(font).elidedText(m_fullTitle, Qt::ElideRight, m_title->width()));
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
