#include "editing/editor/eventeditviewcontroller.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/delayedblock.h"
#include "daylist/host/calendarpicker.h"
#include "editing/editor/eventeditcelltextview.h"
#include "editing/editor/eventeditcontactpath.h"
#include "editing/editor/eventeditrowactions.h"
#include "editing/editor/eventedittextrows.h"
#include "editing/editor/eventeditsections.h"
#include "editing/presenting/editlook.h"
#include "editing/presenting/tlsideslide.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace Sections = EventEditSections;

} // namespace

EventEditViewController::EventEditViewController(EventEditServices services, QWidget *parent)
    : ViewController(parent), m_services(std::move(services)), m_writes(m_draft), m_prompts(*this),
      m_layout(new QVBoxLayout(this)), m_list(new SectionedList(this)), m_table(*m_list, m_draft, exits()),
      m_bar(*this),
      m_contactPath(std::make_unique<EventEditContactPath>(*this, m_draft, m_table, exits())),
      m_textRows(std::make_unique<EventEditTextRows>(*this, m_draft, m_table, m_subScreens, *m_contactPath, exits())),
      m_rows(std::make_unique<EventEditRowActions>(*this, m_draft, m_table, m_subScreens, *m_textRows,
                                                   m_services.makeCalendarPicker))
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
    m_draft.open(event);
    if (m_list->dataSource())
        m_table.reloadTable();
}

void EventEditViewController::setStar(bool star)
{
    m_draft.setStar(star);
    m_table.refreshStarButton();
}

void EventEditViewController::setFlgNowAlarmSet(bool on)
{
    m_flgNowAlarmSet = on;
    m_bar.showBell(on);
}

// --- The screen -----------------------------------------------------------------------------

void EventEditViewController::viewDidLoad()
{
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_OPENVIEW);
    if (!StyleInputs::isPad())
        m_tlSideSlide = new TLSideSlide(this);
    m_subScreens.setSlide(m_tlSideSlide);
    presets();
    m_bar.build(m_draft.isNew(), m_layout);
    connectBar();
    if (m_bar.bellBtn())
        m_flgNowAlarmSet = false;
    m_draft.ensureCalendar();
    m_list->setDataSource(&m_table);
    m_list->reloadData();
    m_contactPath->startNotification();
}

void EventEditViewController::connectBar()
{
    connect(m_bar.cancelItem(), &QAbstractButton::clicked, this, &EventEditViewController::tapClose);
    if (ToolbarItem *contact = m_bar.contactItem())
        connect(contact, &QAbstractButton::clicked, this, [this] { m_contactPath->tapAddress(); });
    if (ToolbarItem *bell = m_bar.bellBtn())
        connect(bell, &QAbstractButton::clicked, this, &EventEditViewController::tapNowAlarmSet);
    connect(m_bar.doneItem(), &QAbstractButton::clicked, this, &EventEditViewController::tapOk);
}

void EventEditViewController::viewWillAppear()
{
    if (NavigationStack *stack = NavigationStack::of(this)) {
        connect(stack, &NavigationStack::willRemove, this, &EventEditViewController::stackWillRemove,
                Qt::UniqueConnection);
        connect(stack, &NavigationStack::didShow, this, &EventEditViewController::stackDidShow, Qt::UniqueConnection);
    }
    const IndexPath selected = m_list->selectedIndexPath();
    m_list->deselect();
    if (selected.isValid())
        m_list->reloadRows({selected});
    setFocus();
    // Quick mode: an untitled event goes to title entry at once, once the
    // editor's own presentation has been taken in by the stack.
    if (m_flgQuickMode && !m_flgFirstTitleChecked) {
        m_flgFirstTitleChecked = true;
        if (targetEvent().title().isEmpty()) {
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
    if (!m_flgQuickMode && !m_closed && targetEvent().title().isEmpty())
        cellTapActionWithIndexPath(IndexPath{Sections::TitleLocation, 0});
}

void EventEditViewController::setInputEnabled(bool enabled)
{
    m_bar.setItemsEnabled(enabled);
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
    m_textRows->openInputTitleViewAnimated(animated);
}

CalendarPicker *EventEditViewController::makeCalendarPicker()
{
    return m_services.makeCalendarPicker ? m_services.makeCalendarPicker() : nullptr;
}

void EventEditViewController::chooseEntryCalendar(const QString &calendarIdentifier)
{
    editedEvent().setCalendar(EventManager::sharedManager()->calendarAtCalendarIdentifier(calendarIdentifier));
    // A calendar gone meanwhile: the first that takes events.
    m_draft.ensureCalendar();
}

void EventEditViewController::tapNowAlarmSet()
{
    setFlgNowAlarmSet(!m_flgNowAlarmSet);
}

QWidget *EventEditViewController::grayView() const
{
    return m_contactPath->grayView();
}

// --- Saving -----------------------------------------------------------------------------------

void EventEditViewController::tapOk()
{
    if (m_closed)
        return;
    if (!m_draft.isPreRepeat()) {
        saveSpanThis();
        return;
    }
    m_prompts.askSaveSpan(m_draft.repeatRuleChanged(), [this] { saveSpanThis(); }, [this] { saveSpanFuture(); });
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
    if (!m_draft.ensureCalendar()) {
        m_prompts.tellNoWritableCalendar();
        return;
    }
    // The wrapper tells the user why the store refused; the input stays.
    if (!m_writes.save(span))
        return;
    reloadListsLater();
    if (m_flgNowAlarmSet) {
        EventManager::sharedManager()->setSelectedEvent(targetEvent());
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
    m_prompts.askDeleteSpan(m_draft.isPreRepeat(), [this] { deleteSpanThis(); }, [this] { deleteSpanFuture(); });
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
    // The wrapper shows a refusal; the editor stays.
    if (!m_writes.remove(span))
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
    m_subScreens.cancelAll();
    closeView();
}

void EventEditViewController::saveInQuickMode()
{
    tapOk();
    // Refused: the input stays for the user to mend.
    if (!m_closed)
        m_flgQuickMode = false;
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

void EventEditViewController::stackDidShow(QWidget *screen)
{
    // On top again, after its own slide or a sub-screen's: the keys go to the
    // table, never to a switch or button that a stray key would change the
    // event with (a closing sub-screen hands the focus on to the next widget).
    if (screen == this && !m_closed)
        m_list->setFocus(Qt::OtherFocusReason);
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

QWidget *EventEditViewController::heldSubScreen(SubScreenSlot slot) const
{
    return m_subScreens.held(slot);
}
