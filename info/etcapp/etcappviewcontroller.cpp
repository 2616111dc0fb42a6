#include "info/etcapp/etcappviewcontroller.h"

#include "info/widgets/infolook.h"

#include "toolkit/controls/imageview.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/navigation/navigationstack.h"

#include "core/foundation/localizer.h"
#include "core/interfaces/urlopening.h"
#include "core/settings/infoendpoints.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

const EtcAppViewController::Entry kEntries[2] = {
    {QStringLiteral("Plovik カウントダウン"),
     QStringLiteral("大切な日まであと何日かを、ひと目で確かめられます。"
                    "Plovikの予定からそのまま登録でき、当日の朝にはお知らせもします。"),
     QStringLiteral("etc_app_countdown.png"), QStringLiteral("plovik-countdown"), QStringLiteral("100000001")},
    {QStringLiteral("Plovik メモ"),
     QStringLiteral("思いついたことをすぐに書き留める、シンプルなメモ帳です。"
                    "書いたメモは、ワンタップでPlovikの予定に変えられます。"),
     QStringLiteral("etc_app_memo.png"), QStringLiteral("plovik-memo"), QStringLiteral("100000002")},
};

} // namespace

const EtcAppViewController::Entry &EtcAppViewController::entry(int index)
{
    return kEntries[index == 1 ? 1 : 0];
}

std::optional<QUrl> EtcAppViewController::storeAddress(const Entry &entry)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("mt"), QStringLiteral("8"));
    return InfoEndpoints::address(InfoEndpoints::Address::StoreWeb,
                                  QStringLiteral("/jp/app/%1/id%2").arg(entry.pageName, entry.storeId), query);
}

EtcAppViewController::EtcAppViewController(QWidget *parent)
    : QWidget(parent), m_toolbar(new SubScreenToolbar(this)), m_lblTitle(new QLabel(this))
{
    InfoLook::applyTo(this);

    m_close = m_toolbar->addCancelItem();
    m_toolbar->addFlexibleSpace();
    connect(m_close, &QAbstractButton::clicked, this, [this] { tapClose(); });

    m_lblTitle->setTextFormat(Qt::PlainText);
    m_lblTitle->setText(QStringLiteral("おすすめアプリ"));
    m_lblTitle->setFont(InfoLook::font(20, true));
    m_lblTitle->setAlignment(Qt::AlignCenter);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(20);
    column->addWidget(m_lblTitle);
    column->addWidget(makeRow(0));
    column->addWidget(makeRow(1));
    column->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll, 1);
    m_toolbar->placeIn(layout);
}

QWidget *EtcAppViewController::makeRow(int index)
{
    const Entry &e = entry(index);
    Row &row = m_rows[index];
    auto *box = new QWidget;
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);

    row.icon = new ImageView;
    row.icon->setFixedSize(57, 57);
    row.icon->setCornerRadius(12);
    row.icon->setBorder(InfoLook::separator(), 0.5);
    row.icon->setImage(ImageStore::sharedInstance().imageNamed(e.icon));

    row.name = new QLabel(e.name);
    row.name->setTextFormat(Qt::PlainText);
    row.name->setFont(InfoLook::font(17, true));
    row.name->setWordWrap(true);

    row.detail = new QLabel(e.description);
    row.detail->setTextFormat(Qt::PlainText);
    row.detail->setFont(InfoLook::font(14));
    row.detail->setWordWrap(true);

    row.store = new QPushButton(QStringLiteral("ストアで開く"));
    row.store->setMinimumHeight(36);
    row.store->setFont(InfoLook::font(15, true));
    row.store->setCursor(Qt::PointingHandCursor);
    row.store->setStyleSheet(QStringLiteral("QPushButton { color: #2f7de1; border: 1px solid #2f7de1;"
                                            " border-radius: 6px; padding: 4px 12px; background: transparent; }"
                                            "QPushButton:pressed { background: #2f7de1; color: white; }"));
    connect(row.store, &QPushButton::clicked, this, [this, index] { openStore(index); });

    grid->addWidget(row.icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(row.name, 0, 1);
    grid->addWidget(row.detail, 1, 1);
    grid->addWidget(row.store, 2, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    return box;
}

void EtcAppViewController::openStore(int index)
{
    const std::optional<QUrl> address = storeAddress(entry(index));
    if (!address) {
        InfoEndpoints::reportOffline();
        return;
    }
    UrlOpening::open(*address);
}

void EtcAppViewController::tapClose()
{
    if (NavigationStack *stack = NavigationStack::of(this))
        stack->close(this, true);
}
