#include "info/review/onegaiviewcontroller.h"

#include "info/widgets/infolook.h"

#include "toolkit/navigation/navigationstack.h"
#include "toolkit/sheets/alertpresenter.h"
#include "info/review/appreview.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

OnegaiViewController::OnegaiViewController(QWidget *parent)
    : QWidget(parent), m_heading(new QLabel(this)), m_message(new QLabel), m_scroll(new QScrollArea(this))
{
    InfoLook::applyTo(this);

    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setText(L(QStringLiteral("ONEGAI_TITLE")));
    m_heading->setFont(InfoLook::font(20, true));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);

    m_message->setTextFormat(Qt::PlainText);
    m_message->setText(L(QStringLiteral("ONEGAI_MESSAGE")));
    m_message->setFont(InfoLook::font(15));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_message->setContentsMargins(4, 0, 4, 0);
    m_scroll->setWidget(m_message);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_message->setAutoFillBackground(false);

    m_review = makeButton(L(QStringLiteral("ONEGAI_BTN_REVIEW")), true);
    m_later = makeButton(L(QStringLiteral("ONEGAI_BTN_LATER")), false);
    m_close = makeButton(L(QStringLiteral("ONEGAI_BTN_CLOSE")), false);
    connect(m_review, &QPushButton::clicked, this, [this] { tapReview(); });
    connect(m_later, &QPushButton::clicked, this, [this] { tapAtode(); });
    connect(m_close, &QPushButton::clicked, this, [this] { tapClose(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 28, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(m_heading);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_review);
    layout->addWidget(m_later);
    layout->addWidget(m_close);
}

QPushButton *OnegaiViewController::makeButton(const QString &text, bool prominent)
{
    auto *button = new QPushButton(text, this);
    button->setMinimumHeight(44);
    button->setFont(InfoLook::font(16, prominent));
    button->setCursor(Qt::PointingHandCursor);
    const QString fill = prominent ? QStringLiteral("#2f7de1") : QStringLiteral("transparent");
    const QString ink = prominent ? QStringLiteral("white") : QStringLiteral("#2f7de1");
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid #2f7de1;"
                                         " border-radius: 8px; padding: 6px; }"
                                         "QPushButton:pressed { background: #1c5fb8; color: white; }")
                              .arg(fill, ink));
    return button;
}

void OnegaiViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    viewWillAppear();
}

void OnegaiViewController::viewWillAppear()
{
    if (!AppReview::isReviewed())
        return;
    AlertRequest request;
    request.kind = AlertRequest::Kind::Alert;
    request.title = QStringLiteral("度々すみません");
    request.message = QStringLiteral("以前レビュー頂いた方ですね？　ありがとうございます。度々のお願い申し訳ございません。\n"
                                     "本メッセージは一定回数の動作後自動表示する画面です。\n"
                                     "お時間のあるときにお読みいただけますと幸いです。");
    request.actions = {{QStringLiteral("OK"), AlertAction::Style::Default, {}}};
    AlertPresenter::current().present(this, request);
}

void OnegaiViewController::tapAtode()
{
    UserDefManager::sharedManager()->setInteger(kCountLater, SettingsKeys::keyOnegaiStrCnt);
    closeView();
}

void OnegaiViewController::tapReview()
{
    AppReview::doReview();
    tapClose();
}

void OnegaiViewController::tapClose()
{
    UserDefManager::sharedManager()->setInteger(kCountNever, SettingsKeys::keyOnegaiStrCnt);
    closeView();
}

void OnegaiViewController::closeView()
{
    if (NavigationStack *stack = NavigationStack::of(this))
        stack->close(this, true);
}
