#pragma once

#include "editing/handover/handoverdialog.h"
#include "editing/postpone/postponehandover.h"

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QUrl>

#include <optional>

class DayListScreens;
class EventMoveMenu;
class ListOverlays;

// The postpone menu's hand-over of the wrapper's selectedEvent to other
// applications. The link operation hands its date to the linked application
// of USERDEF_VRL_LINK_ON: the countdown calendar Vintrel, the reminder
// application Due or the alarm application Ringvale. The up swipe flies the
// panel off the top and posts the title (and the notes) through the compose
// dialog or a client's URL, then closes the menu. The right swipe shows the
// share dialog over the open menu.
//
// Every URL goes through UrlOpening. A failed open tells the user once,
// naming the application (never the URL, which carries the texts): for
// Vintrel on a phone the not-installed sheet (which offers the store page),
// for Ringvale and the post clients a banner, otherwise the "ERROR" alert.
// Made by the menu, which it serves, with the screens (the one in front,
// the content's size) and the toasts; main thread only.
class EventHandOver final : public QObject, public PostponeHandOver
{
public:
    static constexpr double kTweetDelaySeconds = 0.2;
    static constexpr double kBackdropOutSeconds = 0.2;
    static constexpr double kFlyOffSeconds = 1.2;
    static constexpr double kComeBackSeconds = 0.4;
    // Not a text key.
    static inline const QString kClientMissing = QStringLiteral("app is not installed!");

    EventHandOver(EventMoveMenu &menu, DayListScreens &screens, ListOverlays &overlays);
    ~EventHandOver() override;

    // --- PostponeHandOver
    // sender pops (the menu's link button; none from the day list or the editor).
    void tapVintrel(QWidget *sender) override;
    void shareEvent() override;
    void tweetEvent() override;

    // The date the linked applications get (HandOverUrls::watasuDate), now.
    std::optional<QDateTime> watasuDate() const;
    void call_countdown();
    void call_due();
    void call_ringvale();
    // The not-installed sheet's answer: 0 opens Vintrel's store page.
    void actionSheet(int clickedButtonAtIndex);
    // The post, once the panel has started flying off.
    void tweetSelectedEvent();
    // Opens a post client's URL, or says the client is missing; always true.
    bool kickTwitter(const QUrl &url);

    // The dialogs while they are up.
    ShareSheet *shareSheet() const { return m_shareSheet; }
    TweetComposeSheet *composeSheet() const { return m_composeSheet; }

private:
    QWidget *window() const;
    void sendPost(const QString &text);
    void copyText(const QString &text);
    void flyPanelOff();
    // Nothing was posted: the panel comes back and the menu stays.
    void bringPanelBack();

    EventMoveMenu &m_menu;
    DayListScreens &m_screens;
    ListOverlays &m_overlays;
    bool m_tweetPending = false;
    std::optional<QPoint> m_panelRest;
    QPointer<ShareSheet> m_shareSheet;
    QPointer<TweetComposeSheet> m_composeSheet;
};
