#include "editing/editor/eventeditcontactpath.h"

#include "core/foundation/delayedblock.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "editing/contacts/utilselcontact.h"
#include "editing/editor/eventeditdraft.h"
#include "editing/editor/eventeditexits.h"
#include "editing/editor/eventedittable.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/navigation/navigationstack.h"

#include <QEvent>

#include <memory>

EventEditContactPath::EventEditContactPath(QWidget &screen, EventEditDraft &draft, EventEditTable &table,
                                           EventEditExits &exits)
    : m_screen(screen), m_draft(draft), m_table(table), m_exits(exits)
{
    screen.installEventFilter(this);
}

EventEditContactPath::~EventEditContactPath()
{
    stopNotification();
}

void EventEditContactPath::startNotification()
{
    stopNotification();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, PostNames::Notif_SelContact_Done,
                       [this](const QVariantMap &userInfo) { selectContactDone(userInfo); });
    center.addObserver(this, PostNames::Notif_SelContact_Cancel, [this](const QVariantMap &) { selectContactCancel(); });
}

void EventEditContactPath::stopNotification()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void EventEditContactPath::tapAddress()
{
    if (m_exits.isClosed() || m_grayView)
        return;
    auto *gray = new QWidget(&m_screen);
    gray->setObjectName(QStringLiteral("grayView"));
    gray->setAutoFillBackground(true);
    QPalette palette = gray->palette();
    palette.setColor(QPalette::Window, Qt::black);
    gray->setPalette(palette);
    gray->setGeometry(m_screen.rect());
    ViewLayer::of(gray)->setOpacity(kDimAlpha);
    gray->show();
    gray->raise();
    m_grayView = gray;

    if (m_usc)
        m_usc->deleteLater();
    m_usc = new UtilSelContact(this);
    m_usc->setTargetViewController(&m_screen);
    if (!m_usc->showPicker())
        closeAddress3();
}

void EventEditContactPath::selectContactDone(const QVariantMap &userInfo)
{
    // Only the answer to this editor's own picker.
    if (!m_grayView)
        return;
    CalendarEvent &edited = m_draft.edited();
    edited.setTitle(userInfo.value(UtilSelContact::kTitle).toString());
    edited.setLocation(userInfo.value(UtilSelContact::kPlace).toString());
    closeAddress2();
}

void EventEditContactPath::selectContactCancel()
{
    if (m_grayView)
        closeAddress3();
}

void EventEditContactPath::closeAddress3()
{
    m_table.reloadTable();
    if (QWidget *gray = m_grayView) {
        m_grayView.clear();
        // Fading, it takes no clicks any more.
        gray->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPointer<QWidget> guard(gray);
        ViewAnimation(gray).step(kFadeSeconds).opacity(0.0).startDetached([guard] {
            if (guard)
                guard->deleteLater();
        });
    }
}

void EventEditContactPath::closeAddress2()
{
    closeAddress3();
    if (!m_exits.flgQuickMode())
        return;
    // The picker answers before it goes; the editor can close once it is on
    // top again. The path lives as long as the editor.
    QPointer<EventEditContactPath> self(this);
    EventEditExits *exits = &m_exits;
    whenEditorOnTop([self, exits] {
        if (self && exits->flgQuickMode())
            exits->saveInQuickMode();
    });
    // Closes once more after the save; a closed editor stays closed, and one
    // whose save was refused stays open in full mode.
    performBlock(
        [self, exits] {
            if (self && exits->flgQuickMode())
                exits->closeView();
        },
        kQuickCloseDelaySeconds);
}

void EventEditContactPath::whenEditorOnTop(std::function<void()> run)
{
    NavigationStack *stack = NavigationStack::of(&m_screen);
    if (!stack || stack->presentedScreen() == &m_screen) {
        run();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(stack, &NavigationStack::didShow, this, [this, connection, run = std::move(run)](QWidget *shown) {
        if (shown != &m_screen)
            return;
        disconnect(*connection);
        run();
    });
}

bool EventEditContactPath::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_screen && event->type() == QEvent::Resize && m_grayView)
        m_grayView->setGeometry(m_screen.rect());
    return false;
}
