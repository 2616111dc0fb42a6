#include "settings/calendars/calendarlistscreen.h"

#include "settings/common/sectionbands.h"

#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/style/stylemanager.h"

#include <QLabel>
#include <QVBoxLayout>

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
    SectionBands::paintGround(*m_tableView);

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

int CalendarListScreen::headerHeight(int section) const
{
    return SectionBands::height(*m_tableView, headerText(section));
}

QWidget *CalendarListScreen::headerAt(SectionedList &, int section)
{
    return SectionBands::header(headerText(section));
}

int CalendarListScreen::footerHeight(int section) const
{
    return SectionBands::height(*m_tableView, footerText(section));
}

QWidget *CalendarListScreen::footerAt(SectionedList &, int section)
{
    return SectionBands::footer(footerText(section));
}
