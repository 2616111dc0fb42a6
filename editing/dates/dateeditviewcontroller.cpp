#include "editing/dates/dateeditviewcontroller.h"

#include "core/dates/commondateformtools.h"
#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/foundation/localizer.h"
#include "core/foundation/postnames.h"
#include "editing/dates/alldayoff.h"
#include "editing/presenting/detailrow.h"
#include "editing/presenting/editlook.h"
#include "toolkit/controls/datepicker.h"
#include "toolkit/controls/restartnotice.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/controls/uiblockswitch.h"
#include "toolkit/list/sectionedlist.h"

#include <QVBoxLayout>

namespace {

const QString kRowId = QStringLiteral("cell");

} // namespace

DateEditViewController::DateEditViewController(QWidget *parent)
    : ViewController(parent), m_toolbar(new SubScreenToolbar(this)), m_list(new SectionedList(this)),
      m_picker(new DatePicker(this))
{
    setObjectName(QStringLiteral("DateEditViewController"));
    setAutoFillBackground(true);
    EditLook::setColor(this, QPalette::Window, StyleManager::sharedManager().viewBackColor());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The rows and the picker stand together at the top, whichever end the toolbar takes.
    m_list->setFixedHeight(3 * kRowHeight + 20);
    m_list->setBounces(false);
    EditLook::setColor(m_list->viewport(), QPalette::Base, EditLook::groundColor());
    layout->addWidget(m_list);
    layout->addWidget(m_picker);
    layout->addStretch(1);
    m_toolbar->placeIn(layout);
    m_cancelItem = m_toolbar->addCancelItem();
    m_toolbar->addFlexibleSpace();
    m_doneItem = m_toolbar->addDoneItem();
    connect(m_cancelItem, &QAbstractButton::clicked, this, &DateEditViewController::tapCancel);
    connect(m_doneItem, &QAbstractButton::clicked, this, &DateEditViewController::tapOk);
    connect(m_list, &SectionedList::rowTapped, this, [this](const IndexPath &path) { didSelectRow(path.row); });
    connect(m_picker, &DatePicker::dateChanged, this, &DateEditViewController::pickerChanged);
}

DateEditViewController::~DateEditViewController()
{
    m_list->setDataSource(nullptr);
}

void DateEditViewController::viewDidLoad()
{
    m_picker->setBackgroundColor(StyleManager::sharedManager().pickerBackColor());
    setPickerMode();
    m_list->setDataSource(this);
    m_list->setContentOffset(0);
    didSelectRow(StartRow);
    m_isAllOnFirst = m_allDay;
}

void DateEditViewController::setPickerMode()
{
    m_picker->setDatePickerMode(m_allDay ? DatePicker::Mode::Date : DatePicker::Mode::DateAndTime);
    m_picker->setMinuteInterval(DatePicker::configuredMinuteInterval());
}

ListRow *DateEditViewController::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    DetailRow *row = DetailRow::dequeue(list, kRowId);
    switch (indexPath.row) {
    case StartRow:
        row->setText(L(QStringLiteral("Starts")));
        row->setDetailText(CommonDateFormTools::formatstringEventStartEnd(m_startDate, m_allDay));
        break;
    case EndRow:
        row->setText(L(QStringLiteral("Ends")));
        row->setDetailText(CommonDateFormTools::formatstringEventStartEnd(m_endDate, m_allDay));
        break;
    default: {
        row->setText(L(QStringLiteral("All-day")));
        auto *toggle = UIBlockSwitch::switchWithState(m_allDay, [this](bool on) { changeAllDay(on); });
        toggle->setObjectName(QStringLiteral("allDaySwitch"));
        toggle->resize(toggle->sizeHint());
        row->setAccessoryView(toggle);
        break;
    }
    }
    // The all-day row shows no selection.
    row->setSelectedLook(indexPath.row == m_selectedRow && indexPath.row != AllDayRow);
    return row;
}

void DateEditViewController::refleshCellValue(int row)
{
    m_list->reloadRows({IndexPath{0, row}});
}

void DateEditViewController::refleshCellValueALL()
{
    m_list->reloadData();
}

void DateEditViewController::didSelectRow(int row)
{
    if (m_finished)
        return;
    const int before = m_selectedRow;
    m_selectedRow = row;
    if (row == EndRow) {
        m_picker->setDate(m_endDate);
        m_picker->setMinimumDate(m_startDate);
    } else if (row == StartRow) {
        // The minimum stays as the end row set it.
        m_picker->setDate(m_startDate);
    }
    if (before >= 0 && before != row)
        refleshCellValue(before);
    refleshCellValue(row);
}

void DateEditViewController::pickerChanged(const QDateTime &date)
{
    if (m_finished)
        return;
    if (m_selectedRow == EndRow) {
        m_endDate = date;
    } else if (m_selectedRow == StartRow) {
        const qint64 length = m_startDate.secsTo(m_endDate);
        m_startDate = date;
        m_endDate = date.addSecs(length);
        refleshCellValue(EndRow);
    }
    if (m_selectedRow >= 0)
        refleshCellValue(m_selectedRow);
}

void DateEditViewController::changeAllDay(bool allDay)
{
    if (m_finished)
        return;
    m_allDay = allDay;
    setPickerMode();
    if (!allDay && m_isAllOnFirst) {
        m_isAllOnFirst = false;
        const QDateTime now = Clock::now();
        m_startDate = AllDayOff::timedStartOnDay(m_startDate, now);
        m_endDate = DateUtil().dateByAddingMinute(AllDayOff::timedStartOnDay(m_endDate, now),
                                                  AllDayOff::defaultLengthMinutes());
        if (m_selectedRow == EndRow)
            m_picker->setDate(m_endDate);
        else if (m_selectedRow == StartRow)
            m_picker->setDate(m_startDate);
    }
    refleshCellValueALL();
}

void DateEditViewController::tapOk()
{
    // A time still being typed counts (Done takes no focus from the field).
    if (!m_finished)
        m_picker->takeTypedInput();
    finish(m_startDate, m_endDate, m_allDay);
}

void DateEditViewController::tapCancel()
{
    finish({}, {}, false);
}

void DateEditViewController::finish(const QDateTime &start, const QDateTime &end, bool allDay)
{
    if (m_finished)
        return;
    m_finished = true;
    m_cancelItem->setEnabled(false);
    m_doneItem->setEnabled(false);
    if (m_completionBlock) {
        // The opener may dismiss (and so delete) the screen in its completion.
        const CompletionBlock completion = m_completionBlock;
        completion(start, end, allDay);
        return;
    }
    PostNames::postToast(RestartNotice::text);
    closeScreen(true);
}
