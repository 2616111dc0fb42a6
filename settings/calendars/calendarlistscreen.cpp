#include "settings/calendars/calendarlistscreen.h"

#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/style/stylemanager.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kBandSideMargin = 16;
constexpr int kBandOuterMargin = 16; // above a header, below a footer
constexpr int kBandInnerMargin = 6;  // next to the rows
constexpr int kBandTextPixelSize = 13;

QFont bandFont()
{
    QFont font;
    font.setPixelSize(kBandTextPixelSize);
    return font;
}

QColor listBackColor()
{
    return StyleManager::sharedManager().isDarkMode() ? QColor(Qt::black) : QColor(0xf2, 0xf2, 0xf7);
}

QColor bandTextColor()
{
    return StyleManager::sharedManager().isDarkMode() ? QColor(0x8e, 0x8e, 0x93) : QColor(0x6d, 0x6d, 0x72);
}

} // namespace

CalendarListScreen::CalendarListScreen(QWidget *parent) : ViewController(parent), m_tableView(new SectionedList)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tableView, 1);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setBounces(false);
    setAutoFillBackground(true);
}

CalendarListScreen::~CalendarListScreen()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // The list may still ask its source while it goes; this screen is gone by then.
    m_tableView->setDataSource(nullptr);
}

void CalendarListScreen::viewDidLoad()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, StyleManager::sharedManager().viewBackColor());
    setPalette(palette);
    QPalette listPalette = m_tableView->viewport()->palette();
    listPalette.setColor(QPalette::Base, listBackColor());
    m_tableView->viewport()->setPalette(listPalette);

    m_topbar = new SubScreenToolbar(this);
    m_topbar->placeIn(static_cast<QVBoxLayout *>(layout()));
    addLeadingItems(*m_topbar);
    m_topbar->addFlexibleSpace();
    m_done = m_topbar->addDoneItem();
    connect(m_done, &QAbstractButton::clicked, this, [this] { doCompleteBtn(); });
    m_tableView->setDataSource(this);
}

void CalendarListScreen::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // The bands' heights follow the width.
    if (isViewLoaded() && width() != m_laidOutWidth) {
        m_laidOutWidth = width();
        m_tableView->reloadData();
    }
}

void CalendarListScreen::observeForeground(std::function<void()> block)
{
    NotificationCenter::defaultCenter().addObserver(this, PostNames::NOTIFICATION_WILL_ENTER_FOREGROUND,
                                                    [block = std::move(block)](const QVariantMap &) { block(); });
}

int CalendarListScreen::bandHeight(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    const int width = std::max(1, m_tableView->viewport()->width() - 2 * kBandSideMargin);
    const QRect bounds = QFontMetrics(bandFont()).boundingRect(QRect(0, 0, width, 10000),
                                                               Qt::TextWordWrap | Qt::AlignLeft, text);
    return bounds.height() + kBandOuterMargin + kBandInnerMargin;
}

QLabel *CalendarListScreen::makeBand(const QString &text) const
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(bandFont());
    // In the list's viewport a child would take the Base role's text colour.
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, bandTextColor());
    label->setPalette(palette);
    return label;
}

int CalendarListScreen::headerHeight(int section) const
{
    return bandHeight(headerText(section));
}

QWidget *CalendarListScreen::headerAt(SectionedList &, int section)
{
    QLabel *band = makeBand(headerText(section));
    band->setContentsMargins(kBandSideMargin, kBandOuterMargin, kBandSideMargin, kBandInnerMargin);
    band->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return band;
}

int CalendarListScreen::footerHeight(int section) const
{
    return bandHeight(footerText(section));
}

QWidget *CalendarListScreen::footerAt(SectionedList &, int section)
{
    QLabel *band = makeBand(footerText(section));
    band->setContentsMargins(kBandSideMargin, kBandInnerMargin, kBandSideMargin, kBandOuterMargin);
    band->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return band;
}
