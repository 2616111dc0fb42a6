#include "toolkit/overlays/noticestrip.h"

#include "toolkit/animation/animationclocktimer.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/style/skinfont.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kMargin = 10;
constexpr int kCloseSize = 32;
const QColor kGround(0x26, 0x26, 0x26);
const QColor kTitleColor(Qt::white);
const QColor kMessageColor(0xe6, 0xe6, 0xe6);

void colour(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace

NoticeStrip::NoticeStrip(const QString &title, const QString &message, QWidget *parent)
    : QWidget(parent), m_title(new QLabel(title, this)), m_message(new QLabel(message, this)),
      m_close(new QToolButton(this))
{
    setObjectName(QStringLiteral("noticeStrip"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_title->setFont(SkinFont{QString(), 14}.font());
    m_title->setTextFormat(Qt::PlainText);
    colour(m_title, QPalette::WindowText, kTitleColor);
    m_message->setFont(SkinFont{QStringLiteral("Helvetica"), 13}.font());
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    colour(m_message, QPalette::WindowText, kMessageColor);
    m_close->setText(QStringLiteral("✕"));
    m_close->setAccessibleName(tr("Close"));
    static_cast<QToolButton *>(m_close)->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFixedSize(kCloseSize, kCloseSize);
    colour(m_close, QPalette::ButtonText, kTitleColor);
    connect(m_close, &QAbstractButton::clicked, this, &NoticeStrip::dismiss);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_message);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, kMargin - 4, 4, kMargin);
    row->setSpacing(4);
    row->addLayout(texts, 1);
    row->addWidget(m_close, 0, Qt::AlignTop);
}

NoticeStrip *NoticeStrip::attachTo(QWidget *page, const QString &title, const QString &message)
{
    auto *layout = page ? qobject_cast<QBoxLayout *>(page->layout()) : nullptr;
    if (!layout || layout->direction() != QBoxLayout::TopToBottom)
        return nullptr;
    int at = 0;
    while (at < layout->count() && qobject_cast<SubScreenToolbar *>(layout->itemAt(at)->widget()))
        ++at;
    auto *notice = new NoticeStrip(title, message, page);
    layout->insertWidget(at, notice);
    notice->show();
    return notice;
}

NoticeStrip *NoticeStrip::of(const QWidget *page)
{
    return page ? page->findChild<NoticeStrip *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void NoticeStrip::closeAfter(int ms)
{
    if (!m_timer) {
        m_timer = new AnimationClockTimer(this);
        connect(m_timer, &AnimationClockTimer::timeout, this, &NoticeStrip::dismiss);
    }
    m_timer->start(ms);
}

void NoticeStrip::dismiss()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    hide();
    if (m_timer)
        m_timer->stop();
    emit closed();
    deleteLater();
}

QString NoticeStrip::title() const
{
    return m_title->text();
}

QString NoticeStrip::message() const
{
    return m_message->text();
}

int NoticeStrip::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

QSize NoticeStrip::sizeHint() const
{
    const QSize hint = layout()->totalSizeHint();
    return {hint.width(), heightForWidth(std::max(hint.width(), 1))};
}

void NoticeStrip::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), kGround);
}
