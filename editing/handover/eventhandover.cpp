#include "editing/handover/eventhandover.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/clock.h"
#include "core/foundation/delayedblock.h"
#include "core/foundation/localizer.h"
#include "core/interfaces/urlopening.h"
#include "core/settings/infoendpoints.h"
#include "daylist/host/eventmovemenu.h"
#include "daylist/host/daylistscreens.h"
#include "daylist/host/listoverlays.h"
#include "daylist/rows/postponeopener.h"
#include "editing/handover/handoverdialog.h"
#include "editing/handover/handoverurls.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/sheets/alertpresenter.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/util/util.h"

#include <QApplication>
#include <QClipboard>
#include <QLoggingCategory>
#include <QTimeZone>

namespace {

// Which application a hand-over went to, never the URL (it carries the title).
Q_LOGGING_CATEGORY(lcHandOver, "plovik.handover", QtInfoMsg)

CalendarEvent selectedEvent()
{
    return EventManager::sharedManager()->selectedEvent();
}

} // namespace

EventHandOver::EventHandOver(EventMoveMenu &menu, DayListScreens &screens, ListOverlays &overlays)
    : m_menu(menu), m_screens(screens), m_overlays(overlays)
{
}

EventHandOver::~EventHandOver()
{
    // The dialogs belong to the window; without their owner they only close.
    delete m_shareSheet.data();
    delete m_composeSheet.data();
}

QWidget *EventHandOver::window() const
{
    // A menu not on screen is not built for this.
    if (m_menu.isShown())
        return m_menu.view()->window();
    if (QWidget *front = m_screens.frontCurrentView())
        return front->window();
    return QApplication::activeWindow();
}

// --- The link ----------------------------------------------------------------------------

void EventHandOver::tapVintrel(QWidget *sender)
{
    if (sender)
        UtilAnime::animationFukuramu2Btn(sender, QStringLiteral("animation_CallAlarm_button"));
    const int target = HandOverSettings::read().linkTarget;
    qCInfo(lcHandOver, "link tapped: target %d%s", target, selectedEvent().isNull() ? ", no event selected" : "");
    switch (target) {
    case 1: call_countdown(); break;
    case 2: call_due(); break;
    case 3: call_ringvale(); break;
    default: break;
    }
}

std::optional<QDateTime> EventHandOver::watasuDate() const
{
    return HandOverUrls::watasuDate(selectedEvent(), Clock::now());
}

void EventHandOver::call_countdown()
{
    const CalendarEvent event = selectedEvent();
    if (event.isNull())
        return;
    const std::optional<QUrl> url =
        HandOverUrls::countdownUrl(event, HandOverSettings::read().vintrelReturns, Clock::now());
    if (!url) {
        Util().alertMsg(L(QStringLiteral("HANDOVER_NO_DATE")));
        return;
    }
    // A phone offers the store instead; a tablet has the router's alert.
    if (!StyleInputs::isPad() && !UrlOpening::canOpen(*url)) {
        QWidget *host = window();
        if (!host)
            return;
        QPointer<EventHandOver> self(this);
        AlertRequest sheet;
        sheet.kind = AlertRequest::Kind::ActionSheet;
        sheet.title = L(QStringLiteral("Vintrel is not installed."));
        sheet.actions = {{L(QStringLiteral("Opening iTunes")), AlertAction::Style::Destructive,
                          [self] {
                              if (self)
                                  self->actionSheet(0);
                          }},
                         {QStringLiteral("Cancel"), AlertAction::Style::Cancel, [self] {
                              if (self)
                                  self->actionSheet(1);
                          }}};
        AlertPresenter::current().present(host, sheet);
        return;
    }
    UrlOpening::openInApplication(*url, L(QStringLiteral("VRLLINK BTN ON")));
}

void EventHandOver::actionSheet(int clickedButtonAtIndex)
{
    if (clickedButtonAtIndex != 0)
        return;
    if (const std::optional<QUrl> page = InfoEndpoints::address(InfoEndpoints::Address::VintrelStorePage))
        UrlOpening::open(*page);
    else
        InfoEndpoints::reportOffline();
}

void EventHandOver::call_due()
{
    const CalendarEvent event = selectedEvent();
    if (event.isNull())
        return;
    UrlOpening::openInApplication(HandOverUrls::dueUrl(event, Clock::now(), QString::fromUtf8(QTimeZone::systemTimeZoneId())),
                                  L(QStringLiteral("VRLLINK BTN DUE")));
}

void EventHandOver::call_ringvale()
{
    const CalendarEvent event = selectedEvent();
    if (event.isNull())
        return;
    const QUrl url = HandOverUrls::ringvaleUrl(event);
    if (!UrlOpening::canOpen(url) || !UrlOpening::openSilently(url)) {
        qCInfo(lcHandOver) << "hand-over to Ringvale refused: no application takes it";
        Util().alertMsg(L(QStringLiteral("Ringvale is not installed.")));
        return;
    }
    qCInfo(lcHandOver) << "handed over to Ringvale";
}

// --- The share dialog ------------------------------------------------------------------------

void EventHandOver::shareEvent()
{
    const CalendarEvent event = selectedEvent();
    QWidget *host = window();
    if (event.isNull() || !host || m_shareSheet || m_composeSheet)
        return;
    const QString title = event.title();
    const QString body = HandOverUrls::shareBody(event);
    QPointer<EventHandOver> self(this);
    m_shareSheet = new ShareSheet(
        host, title, body,
        [self, title, body] {
            if (self)
                self->copyText(QStringLiteral("%1\n%2").arg(title, body));
        },
        [title, body] {
            UrlOpening::openInApplication(HandOverUrls::mailtoUrl(title, body), L(QStringLiteral("HANDOVER_MAIL_PROGRAM")));
        });
    m_shareSheet->open();
}

void EventHandOver::copyText(const QString &text)
{
    QApplication::clipboard()->setText(text);
    m_overlays.toastFrom2ndThreadMsg(L(QStringLiteral("HANDOVER_COPIED")));
}

// --- The post ----------------------------------------------------------------------------

void EventHandOver::tweetEvent()
{
    if (m_tweetPending || m_composeSheet || m_shareSheet)
        return;
    m_tweetPending = true;
    performBlock(this, [this] { tweetSelectedEvent(); }, kTweetDelaySeconds);
    flyPanelOff();
}

void EventHandOver::flyPanelOff()
{
    QWidget *view = m_menu.view();
    if (!view || !view->parentWidget())
        return;
    if (!m_panelRest)
        m_panelRest = view->pos();
    ViewAnimation(m_menu.btnBack()).step(kBackdropOutSeconds).opacity(0).start(QStringLiteral("tweetBack"));
    const QSize size = m_screens.currentSize();
    const QPoint away(int(std::lround(size.width() * 0.5 - view->width() / 2.0)),
                      int(std::lround(-0.75 * size.height() - view->height() / 2.0)));
    QPointer<QWidget> flown(view);
    QPointer<EventHandOver> self(this);
    ViewAnimation(view).step(kFlyOffSeconds).moveTo(away).start(QStringLiteral("tweetFly"), [self, flown] {
        // Out of sight: a close from here goes at once instead of sweeping
        // the panel down across the list.
        if (self && flown && self->m_panelRest)
            flown->hide();
    });
}

void EventHandOver::bringPanelBack()
{
    QWidget *view = m_menu.view();
    const std::optional<QPoint> rest = std::exchange(m_panelRest, std::nullopt);
    if (!view || !view->parentWidget() || !rest)
        return;
    ViewLayer::of(view)->removeAllAnimations();
    view->show();
    ViewAnimation(view).step(kComeBackSeconds).moveTo(*rest).start(QStringLiteral("tweetBack"));
    ViewAnimation(m_menu.btnBack())
        .step(kBackdropOutSeconds)
        .opacity(EventMoveMenu::kBackdropAlpha)
        .start(QStringLiteral("tweetBack"));
}

void EventHandOver::tweetSelectedEvent()
{
    m_tweetPending = false;
    const CalendarEvent event = selectedEvent();
    if (event.isNull()) {
        bringPanelBack();
        return;
    }
    const HandOverSettings settings = HandOverSettings::read();
    const QString text = HandOverUrls::tweetText(event, settings.tweetWithNotes);
    if (const qsizetype excess = TweetLength::excess(text); excess > 0) {
        Util().alertMsg(L(QStringLiteral("theMessageIsTooLong_plusD")).arg(excess));
        bringPanelBack();
        return;
    }
    if (settings.tweetApp == 0) {
        QWidget *host = window();
        if (!host) {
            bringPanelBack();
            return;
        }
        QPointer<EventHandOver> self(this);
        m_composeSheet = new TweetComposeSheet(
            host, text,
            [self](const QString &post) {
                if (self)
                    self->sendPost(post);
            },
            [self] {
                if (!self)
                    return;
                self->m_panelRest.reset();
                self->m_menu.tapCancel();
            });
        m_composeSheet->open();
        return;
    }
    if (const std::optional<QUrl> url = HandOverUrls::tweetClientUrl(settings.tweetApp, text)) {
        kickTwitter(*url);
        m_panelRest.reset();
        m_menu.tapCancel();
        return;
    }
    bringPanelBack();
}

bool EventHandOver::kickTwitter(const QUrl &url)
{
    if (!UrlOpening::canOpen(url) || !UrlOpening::openSilently(url))
        Util().alertMsg(kClientMissing);
    return true;
}

void EventHandOver::sendPost(const QString &text)
{
    if (const std::optional<QUrl> page = InfoEndpoints::address(InfoEndpoints::Address::TweetComposer))
        UrlOpening::openInApplication(HandOverUrls::composerUrl(*page, text), L(QStringLiteral("HANDOVER_WEB_BROWSER")));
    else
        copyText(text);
}
