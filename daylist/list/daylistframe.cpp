#include "daylist/list/daylistframe.h"

#include "daylist/header/daytopbar.h"
#include "daylist/host/daylistkeys.h"
#include "daylist/list/quickbarhandler.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include <cmath>

namespace {

constexpr int kQuickBarMinBase = 8;

} // namespace

DayListFrame::DayListFrame(QWidget &screen, DayTopBar &topBar, SectionedList &table)
    : m_screen(screen), m_topBar(topBar), m_table(table)
{
}

int DayListFrame::quickBarBase(int listWidth, int tableHeight)
{
    const int large = StyleInputs::integerSetting(DayListKeys::USERDEF_QUICKBAR_LARGE) == 1 ? 10 : 0;
    const int base = int(std::lround(listWidth / 32.0)) + 12 + large;
    // Buttons twice as high as wide stand one slot (a 5.7th of the table) apart:
    // in a short window they get narrower rather than cover each other.
    const int fitting = int(tableHeight / (2 * QuickBarHandler::kSlotHeightsPerTable));
    return tableHeight > 0 ? std::max(kQuickBarMinBase, std::min(base, fitting)) : base;
}

void DayListFrame::installQuickBar(QuickBarHandler *quickBar, bool wanted)
{
    m_quickSpace = 0;
    if (!quickBar || !wanted) {
        layout(quickBar);
        return;
    }
    m_quickSpace = quickBarBase(m_screen.width(), tableHeight());
    layout(quickBar);
    applyViewBackground();
    quickBar->install(&m_screen, m_quickSpace);
    quickBar->tableFrameChanged(QRect(0, DayTopBar::barHeight(), m_table.width(), tableHeight()), m_quickSpace);
}

int DayListFrame::tableHeight() const
{
    return std::max(0, m_screen.height() - DayTopBar::barHeight());
}

int DayListFrame::noticeHeight() const
{
    if (!m_notice || m_notice->isHidden())
        return 0;
    const int width = std::max(0, m_screen.width() - m_quickSpace);
    const int height = m_notice->hasHeightForWidth() ? m_notice->heightForWidth(width) : m_notice->sizeHint().height();
    return std::min(height, tableHeight() / 2);
}

void DayListFrame::setNotice(QWidget *notice, QuickBarHandler *quickBar)
{
    m_notice = notice;
    layout(quickBar);
}

void DayListFrame::layout(QuickBarHandler *quickBar)
{
    const int top = DayTopBar::barHeight();
    // The side buttons follow the window's width, not the monitor's.
    if (m_quickSpace > 0)
        m_quickSpace = quickBarBase(m_screen.width(), tableHeight());
    m_topBar.setGeometry(0, 0, m_screen.width(), top);
    const QRect table(0, top, std::max(0, m_screen.width() - m_quickSpace), tableHeight());
    const int notice = noticeHeight();
    m_table.setGeometry(table.adjusted(0, 0, 0, -notice));
    if (notice > 0) {
        m_notice->setGeometry(0, table.bottom() + 1 - notice, table.width(), notice);
        m_notice->raise();
    }
    if (quickBar && m_quickSpace > 0)
        quickBar->tableFrameChanged(table, m_quickSpace);
}

void DayListFrame::applyViewBackground()
{
    QPalette palette = m_screen.palette();
    const bool dark = m_quickSpace > 0 && StyleManager::sharedManager().isTabbarDarkColor();
    palette.setColor(QPalette::Window, dark ? QColor(Qt::darkGray) : QColor(Qt::white));
    m_screen.setPalette(palette);
}
