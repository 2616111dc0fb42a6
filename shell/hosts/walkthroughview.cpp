#include "shell/hosts/walkthroughview.h"

#include "toolkit/images/imagestore.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kImageSide = 200;
const QColor kGround(90, 175, 113, int(0.65 * 255));

QLabel *makeLabel(QWidget *parent, int pointSize, bool bold)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

QList<WalkthroughView::Panel> WalkthroughView::panels()
{
    return {
        {QStringLiteral("すっきり見やすい"),
         QStringLiteral("カレンダーを一日単位のチェックリストにします\n\n●チェックした予定は非表示に\n\n●チェック済み予定も簡単確認"),
         QStringLiteral("intro1.png")},
        {QStringLiteral("多機能タブバー"),
         QStringLiteral("●タブバーで翌日の予定に切り替え\n\n●フィルターで予定を絞り込み表示\n\n●タブの内容はカスタマイズ可能"),
         QStringLiteral("intro2.png")},
        {QStringLiteral("素早い予定組み替え"),
         QStringLiteral("●延期機能で一時間後、三日後、今日の夕方、土曜日、など思いのまま\n\n●スターをつけた予定は翌日に自動繰り越し"),
         QStringLiteral("intro3.png")},
        {QStringLiteral("クイックバー"),
         QStringLiteral("●あらかじめ時間帯を選択して素早く予定登録\n\n●予定が多い場合はバーを長押しでスクロール"),
         QStringLiteral("intro4.png")},
        {QStringLiteral("便利なトップバー"), QStringLiteral("●中央タップでミニカレンダー\n\n●中央長押しで検索"),
         QStringLiteral("intro5.png")},
        {QStringLiteral("アプリ連携"), QStringLiteral("●Dueにアラームを登録\n\n●ブラウザから「あとで読む」を予定に登録"),
         QStringLiteral("intro6.png")},
    };
}

WalkthroughView::WalkthroughView(QWidget *parent)
    : QWidget(parent), m_panels(panels()), m_title(makeLabel(this, 20, true)), m_image(new QLabel(this)),
      m_description(makeLabel(this, 13, false)), m_page(makeLabel(this, 11, false)),
      m_next(new QPushButton(QStringLiteral("›"), this)), m_close(new QPushButton(QStringLiteral("×"), this))
{
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QPushButton *button : {m_next, m_close}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("color: white; font-size: 24px; background: transparent; border: none;"));
    }
    connect(m_next, &QPushButton::clicked, this, &WalkthroughView::next);
    connect(m_close, &QPushButton::clicked, this, &WalkthroughView::closeView);
    if (parent)
        setGeometry(parent->rect());
    showPanel(0);
    raise();
    show();
}

void WalkthroughView::next()
{
    if (m_current + 1 >= m_panels.size()) {
        closeView();
        return;
    }
    showPanel(m_current + 1);
}

void WalkthroughView::showPanel(int index)
{
    m_current = index;
    const Panel &panel = m_panels[index];
    m_title->setText(panel.title);
    m_description->setText(panel.description);
    m_image->setPixmap(QPixmap::fromImage(ImageStore::sharedInstance().imageNamed(panel.image))
                           .scaled(kImageSide, kImageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_page->setText(QStringLiteral("%1 / %2").arg(index + 1).arg(m_panels.size()));
    layOut();
}

void WalkthroughView::layOut()
{
    const int w = width();
    const int margin = 24;
    int y = std::max(40, height() / 10);
    m_title->setGeometry(margin, y, w - 2 * margin, 36);
    y += 44;
    const int side = std::min(kImageSide, std::max(80, height() / 3));
    m_image->setGeometry((w - side) / 2, y, side, side);
    y += side + 16;
    m_description->setGeometry(margin, y, w - 2 * margin, std::max(60, height() - y - 70));
    m_page->setGeometry(margin, height() - 50, w - 2 * margin, 24);
    m_next->setGeometry(w - 60, height() - 60, 48, 44);
    m_close->setGeometry(w - 52, 8, 44, 44);
}

void WalkthroughView::closeView()
{
    emit closed();
    hide();
    deleteLater();
}

void WalkthroughView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kGround);
    const QImage ground = ImageStore::sharedInstance().imageNamed(QStringLiteral("intro_bk.png"));
    if (!ground.isNull()) {
        painter.drawImage(rect(), ground);
    }
}

void WalkthroughView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        next();
}

void WalkthroughView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}
