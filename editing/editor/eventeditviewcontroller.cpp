#include "editing/editor/eventeditviewcontroller.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/foundation/delayedblock.h"
#include "core/foundation/localizer.h"
#include "core/moves/commoneventtools.h"
#include "daylist/list/daylistkeys.h"
#include "daylist/host/calendarpicker.h"
#include "editing/editor/alldayoff.h"
#include "editing/editor/eventeditcelltextview.h"
#include "editing/editor/eventeditcontactpath.h"
#include "editing/editor/eventeditrowactions.h"
#include "editing/editor/eventeditsections.h"
#include "editing/editor/eventrebind.h"
#include "editing/presenting/editlook.h"
#include "editing/presenting/tlsideslide.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/sheets/alertpresenter.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace Sections = EventEditSections;

// The literal text of the sheets' cancel button.
const QString kSheetCancel = QStringLiteral("cancel");

} // namespace

const QString EventEditViewController::kBellOffImage = QStringLiteral("sound_1-4.png");
const QString EventEditViewController::kBellOnImage = QStringLiteral("sound_1-4_on.png");
const QString EventEditViewController::kContactImage = QStringLiteral("user-4.png");

EventEditViewController::EventEditViewController(EventEditServices services, QWidget *parent)
    : ViewController(parent), m_services(std::move(services)), m_layout(new QVBoxLayout(this)),
      m_list(new SectionedList(this)), m_table(*this), m_rows(std::make_unique<EventEditRowActions>(*this)),
      m_contactPath(std::make_unique<EventEditContactPath>(*this))
{
    setObjectName(QStringLiteral("EventEditViewController"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, StyleManager::sharedManager().viewBackColor());
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_list, 1);
    QPalette ground = m_list->viewport()->palette();
    ground.setColor(QPalette::Base, EditLook::groundColor());
    m_list->viewport()->setPalette(ground);
    m_list->setBounces(false);
    connect(m_list, &SectionedList::rowTapped, this, &EventEditViewController::cellTapActionWithIndexPath);
}

EventEditViewController::~EventEditViewController()
{
    m_list->setDataSource(nullptr);
}

// --- The event ------------------------------------------------------------------------------

void EventEditViewController::setTargetEvent(const CalendarEvent &event)
{
    m_targetEvent = event;
    m_openedEvent = event;
    if (!event.isNull())
        m_isPreRepeat = CommonEventTools::isRepeatEvent(event);
    if (m_list->dataSource())
        reloadTable();
}

void EventEditViewController::setStar(bool star)
{
    m_star = star;
    m_table.refreshStarButton();
}

bool EventEditViewController::isRepeatEvent() const
{
    return CommonEventTools::isRepeatEvent(m_targetEvent);
}

void EventEditViewController::setFlgNowAlarmSet(bool on)
{
    m_flgNowAlarmSet = on;
    if (m_bellBtn)
        m_bellBtn->setImage(ImageStore::sharedInstance().imageNamed(on ? kBellOnImage : kBellOffImage));
}

const EventEditPresets &EventEditViewController::presets()
{
    if (!m_presets)
        m_presets = std::make_unique<EventEditPresets>();
    return *m_presets;
}

bool EventEditViewController::ensureCalendar()
{
    if (!m_targetEvent.calendar().isNull())
        return true;
    for (const EventCalendar &calendar : EventManager::sharedManager()->calendars()) {
        if (EventManager::isAvailableCalendar(calendar)) {
            m_targetEvent.setCalendar(calendar);
            return true;
        }
    }
    return false;
}

// --- The screen -----------------------------------------------------------------------------

void EventEditViewController::viewDidLoad()
{
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_OPENVIEW);
    if (!StyleInputs::isPad())
        m_tlSideSlide = new TLSideSlide(this);
    m_subScreens.setSlide(m_tlSideSlide);
    presets();
    buildToolbar();
    ensureCalendar();
    m_list->setDataSource(&m_table);
    m_list->reloadData();
    m_contactPath->startNotification();
}

void EventEditViewController::buildToolbar()
{
    m_topbar = new SubScreenToolbar(this);
    m_cancelItem = m_topbar->addCancelItem();
    connect(m_cancelItem, &QAbstractButton::clicked, this, &EventEditViewController::tapClose);
    m_topbar->addFlexibleSpace();
    if (isNewEvent()) {
        m_contactItem = m_topbar->addImageItem(kContactImage, L(QStringLiteral("Contacts")));
        connect(m_contactItem, &QAbstractButton::clicked, this, &EventEditViewController::tapAddress);
        m_topbar->addFlexibleSpace();
        if (StyleInputs::integerSetting(DayListKeys::USERDEF_VRL_LINK_ON) != 0) {
            m_bellBtn = m_topbar->addImageItem(kBellOffImage, L(QStringLiteral("LINKED_APP_BELL")));
            connect(m_bellBtn, &QAbstractButton::clicked, this, &EventEditViewController::tapNowAlarmSet);
            m_topbar->addFlexibleSpace();
            m_flgNowAlarmSet = false;
        }
    }
    m_doneItem = m_topbar->addDoneItem();
    connect(m_doneItem, &QAbstractButton::clicked, this, &EventEditViewController::tapOk);
    m_topbar->placeIn(m_layout);
}

void EventEditViewController::viewWillAppear()
{
    if (NavigationStack *stack = NavigationStack::of(this))
        connect(stack, &NavigationStack::willRemove, this, &EventEditViewController::stackWillRemove,
                Qt::UniqueConnection);
    const IndexPath selected = m_list->selectedIndexPath();
    m_list->deselect();
    if (selected.isValid())
        m_list->reloadRows({selected});
    setFocus();
    // Quick mode: an untitled event goes to title entry at once, once the
    // editor's own presentation has been taken in by the stack.
    if (m_flgQuickMode && !m_flgFirstTitleChecked) {
        m_flgFirstTitleChecked = true;
        if (m_targetEvent.title().isEmpty()) {
            QPointer<EventEditViewController> self(this);
            QMetaObject::invokeMethod(
                this,
                [self] {
                    if (self && !self->m_closed)
                        self->openInputTitleViewAnimated(false);
                },
                Qt::QueuedConnection);
        }
    }
}

void EventEditViewController::viewDidAppear()
{
    if (m_titleCheckedOnAppear)
        return;
    m_titleCheckedOnAppear = true;
    if (!m_flgQuickMode && !m_closed && m_targetEvent.title().isEmpty())
        cellTapActionWithIndexPath(IndexPath{Sections::TitleLocation, 0});
}

void EventEditViewController::reloadTable()
{
    m_list->reloadData();
}

void EventEditViewController::reloadRow(int logicalSection, int row)
{
    const int section = Sections::tableSection(logicalSection, m_targetEvent.isDetached());
    if (section >= 0 && row >= 0 && row < m_list->numberOfRows(section))
        m_list->reloadRows({IndexPath{section, row}});
}

void EventEditViewController::scrollRowToMiddle(int logicalSection, int row)
{
    const int section = Sections::tableSection(logicalSection, m_targetEvent.isDetached());
    if (section >= 0 && row >= 0 && row < m_list->numberOfRows(section))
        m_list->scrollToRow({section, row}, SectionedList::ScrollPosition::Middle, false);
}

void EventEditViewController::finishRow(int logicalSection, int row, bool changed, QWidget *subScreen)
{
    if (changed)
        reloadRow(logicalSection, row);
    scrollRowToMiddle(logicalSection, row);
    EventEditSubScreens::dismiss(subScreen, true);
}

void EventEditViewController::setInputEnabled(bool enabled)
{
    for (ToolbarItem *item : {m_cancelItem, m_doneItem, m_contactItem, m_bellBtn})
        if (item)
            item->setEnabled(enabled);
    if (QPushButton *remove = m_table.deleteButton())
        remove->setEnabled(enabled);
}

void EventEditViewController::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        leaveByBack();
        return;
    }
    ViewController::keyPressEvent(event);
}

// --- Rows -----------------------------------------------------------------------------------

void EventEditViewController::cellTapActionWithIndexPath(const IndexPath &indexPath)
{
    if (m_closed)
        return;
    // A tap on a link of the notes opened the link.
    if (auto *text = qobject_cast<EventEditCellTextView *>(m_list->rowWidget(indexPath)); text && text->takeLinkTap())
        return;
    m_rows->cellTapActionWithIndexPath(indexPath);
}

void EventEditViewController::openInputTitleViewAnimated(bool animated)
{
    if (m_closed)
        return;
    m_rows->textRows().openInputTitleViewAnimated(animated);
}

CalendarPicker *EventEditViewController::makeCalendarPicker()
{
    return m_services.makeCalendarPicker ? m_services.makeCalendarPicker() : nullptr;
}

void EventEditViewController::changeAlldat(bool on)
{
    if (m_closed)
        return;
    m_targetEvent.setAllDay(on);
    if (!on) {
        const QDateTime start = AllDayOff::timedStartOnDay(m_targetEvent.startDate(), Clock::now());
        m_targetEvent.setStartDate(start);
        m_targetEvent.setEndDate(DateUtil().dateByAddingMinute(start, AllDayOff::defaultLengthMinutes()));
    }
    reloadTable();
}

void EventEditViewController::changeStar()
{
    if (m_closed)
        return;
    if (QWidget *button = m_table.starButton())
        UtilAnime::animationFukuramu2Btn(button, QStringLiteral("animation_ChangeStar_button"));
    m_star = !m_star;
    m_table.refreshStarButton();
}

void EventEditViewController::tapNowAlarmSet()
{
    setFlgNowAlarmSet(!m_flgNowAlarmSet);
}

void EventEditViewController::tapAddress()
{
    m_contactPath->tapAddress();
}

void EventEditViewController::closeAddress2()
{
    m_contactPath->closeAddress2();
}

void EventEditViewController::closeAddress3()
{
    m_contactPath->closeAddress3();
}

QWidget *EventEditViewController::grayView() const
{
    return m_contactPath->grayView();
}

UtilSelContact *EventEditViewController::usc() const
{
    return m_contactPath->usc();
}

// --- Saving -----------------------------------------------------------------------------------

bool EventEditViewController::repeatRuleChanged() const
{
    return m_targetEvent.recurrenceRules() != m_openedEvent.recurrenceRules();
}

void EventEditViewController::presentSheet(const QString &title,
                                           QList<std::pair<QString, void (EventEditViewController::*)()>> actions)
{
    AlertRequest request;
    request.kind = AlertRequest::Kind::ActionSheet;
    request.title = title;
    QPointer<EventEditViewController> self(this);
    for (const auto &[text, action] : actions) {
        request.actions.append({text, AlertAction::Style::Default, [self, action = action] {
                                    if (self)
                                        (self->*action)();
                                }});
    }
    request.actions.append({kSheetCancel, AlertAction::Style::Cancel, {}});
    // On a tablet the sheet hangs from the middle of the editor.
    request.sourceView = this;
    request.sourceRect = QRect(width() / 2, height() / 2, 1, 1);
    AlertPresenter::current().present(this, request);
}

void EventEditViewController::tapOk()
{
    if (m_closed)
        return;
    if (!m_isPreRepeat) {
        saveSpanThis();
        return;
    }
    QList<std::pair<QString, void (EventEditViewController::*)()>> actions;
    // The store keeps no rule of its own for a single occurrence.
    if (!repeatRuleChanged())
        actions.append({L(QStringLiteral("Save for this event only")), &EventEditViewController::saveSpanThis});
    actions.append({L(QStringLiteral("Save for future events")), &EventEditViewController::saveSpanFuture});
    presentSheet(L(QStringLiteral("This is a repeating event.")), actions);
}

void EventEditViewController::saveSpanThis()
{
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_ADD);
    saveSpan(EventSpan::ThisEvent);
}

void EventEditViewController::saveSpanFuture()
{
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_ADD);
    saveSpan(EventSpan::FutureEvents);
}

void EventEditViewController::saveSpan(EventSpan span)
{
    if (m_closed)
        return;
    if (!ensureCalendar()) {
        AlertRequest request;
        request.kind = AlertRequest::Kind::Alert;
        request.title = QStringLiteral("ERROR");
        request.message = L(QStringLiteral("EDITOR_NO_WRITABLE_CALENDAR"));
        request.actions.append({QStringLiteral("OK"), AlertAction::Style::Cancel, {}});
        AlertPresenter::current().present(this, request);
        return;
    }
    bindToCurrentStore();
    const std::shared_ptr<EventManager> manager = EventManager::sharedManager();
    // The wrapper tells the user why the store refused; the input stays.
    CalendarEvent saved = m_targetEvent;
    if (!manager->eventSave(saved, span) || !manager->commitEvent())
        return;
    m_targetEvent = saved;
    saveStar(saved);
    reloadListsLater();
    if (m_flgNowAlarmSet) {
        manager->setSelectedEvent(saved);
        if (m_services.tapVintrel)
            m_services.tapVintrel();
        // The hand-over answers the caller; no return trip on top of it.
        if (m_services.cancelCallBack)
            m_services.cancelCallBack();
    }
    if (m_services.goCallBack)
        m_services.goCallBack();
    closeView();
}

void EventEditViewController::saveStar(const CalendarEvent &saved)
{
    const std::shared_ptr<EventManager> manager = EventManager::sharedManager();
    if (m_star)
        manager->setStarWithEvent(saved);
    else
        manager->removeStarWithEvent(saved);
    // A star keyed by the start it had when opened does not follow a move.
    if (!isNewEvent() && (!m_star || m_openedEvent.startDate() != saved.startDate()))
        manager->removeStarWithEvent(m_openedEvent);
}

void EventEditViewController::bindToCurrentStore()
{
    const std::shared_ptr<EventStore> store = EventManager::sharedManager()->eventStore();
    if (!store || EventRebind::isBoundTo(m_openedEvent, *store))
        return;
    // Gone from the store: the save goes on with the old copy and the store says why it refuses.
    const CalendarEvent fresh = EventRebind::sameOccurrence(m_openedEvent, *store);
    if (fresh.isNull())
        return;
    CalendarEvent edited = fresh;
    EventRebind::copyEditableFields(m_targetEvent, edited);
    m_openedEvent = fresh;
    m_targetEvent = edited;
}

void EventEditViewController::reloadListsLater()
{
    // Holds only the application's reload, so it runs after the editor is gone.
    if (m_services.allEventReload)
        performBlock(m_services.allEventReload, kReloadDelaySeconds);
}

// --- Deleting ------------------------------------------------------------------------------------

void EventEditViewController::tapDelete()
{
    if (m_closed)
        return;
    if (QWidget *button = m_table.deleteButton())
        UtilAnime::animationFukuramuBtn(button, QStringLiteral("tapDelete"));
    if (m_isPreRepeat) {
        presentSheet(L(QStringLiteral("This is a repeating event.")),
                     {{L(QStringLiteral("Delete This Event Only")), &EventEditViewController::deleteSpanThis},
                      {L(QStringLiteral("Delete All Future Events")), &EventEditViewController::deleteSpanFuture}});
    } else {
        presentSheet(L(QStringLiteral("Delete_Event")),
                     {{L(QStringLiteral("Delete_Event")), &EventEditViewController::deleteSpanThis}});
    }
}

void EventEditViewController::deleteSpanThis()
{
    deleteSpan(EventSpan::ThisEvent);
}

void EventEditViewController::deleteSpanFuture()
{
    deleteSpan(EventSpan::FutureEvents);
}

void EventEditViewController::deleteSpan(EventSpan span)
{
    if (m_closed)
        return;
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_DEL);
    bindToCurrentStore();
    // The store's own event: the edits of the copy do not matter here. The
    // wrapper shows a refusal; the editor stays.
    if (!EventManager::sharedManager()->eventRemove(m_openedEvent, span))
        return;
    reloadListsLater();
    closeView();
}

// --- Closing ---------------------------------------------------------------------------------------

void EventEditViewController::tapClose()
{
    if (m_closed)
        return;
    reloadListsLater();
    subViewClose();
    closeView();
}

void EventEditViewController::saveInQuickMode()
{
    tapOk();
    // Refused: the input stays for the user to mend.
    if (!m_closed)
        m_flgQuickMode = false;
}

void EventEditViewController::subViewClose()
{
    m_subScreens.cancelAll();
}

void EventEditViewController::closeView()
{
    if (m_closed)
        return;
    m_closed = true;
    setInputEnabled(false);
    if (m_services.goErrorCallBack)
        m_services.goErrorCallBack();
    closeScreen(true);
    m_contactPath->stopNotification();
}

void EventEditViewController::leaveByBack()
{
    NavigationStack *stack = NavigationStack::of(this);
    if (m_closed || !stack || stack->presentedScreen() || stack->topScreen() != this || stack->depth() < 2)
        return;
    stack->pop(true);
}

void EventEditViewController::stackWillRemove(QWidget *screen)
{
    // Popped by Back: nothing is saved and no more input is taken.
    if (screen == this && !m_closed) {
        m_closed = true;
        setInputEnabled(false);
    }
}

// --- Sub-screens -------------------------------------------------------------------------------------

void EventEditViewController::presentSubScreen(QWidget *screen, bool animated, QWidget *opener)
{
    m_subScreens.present(opener ? opener : this, screen, animated);
}

void EventEditViewController::holdSubScreen(SubScreenSlot slot, QWidget *screen, std::function<void()> cancel)
{
    m_subScreens.hold(slot, screen, std::move(cancel));
}

void EventEditViewController::releaseSubScreen(SubScreenSlot slot)
{
    m_subScreens.release(slot);
}

QWidget *EventEditViewController::heldSubScreen(SubScreenSlot slot) const
{
    return m_subScreens.held(slot);
}
