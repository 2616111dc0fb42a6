#include "editing/postpone/postponefirstpage.h"

#include "core/foundation/localizer.h"
#include "editing/postpone/postponeskin.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/imageview.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/controls/textlabel.h"
#include "toolkit/style/stylemanager.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// Texts keep clear of the margin line of the paper skins' note paper.
const QRect kTitle(30, 12, 256, 46);
const QRect kIcon(28, 16, 24, 24);
constexpr int kTitleBesideIcon = 30;
// The date and the time share a line: the time at its right end as wide as
// its text, the date in the rest (a Japanese full date is long).
const QRect kDateLine(30, 56, 256, 32);
constexpr int kDateHeight = 24;
constexpr int kDateTimeGap = 6;
const QRect kCopyCheck(24, 90, 32, 32);
const QRect kCopyTitle(56, 90, 220, 32);
const QRect kHeading(30, 124, 256, 20);
constexpr int kRowsLeft = 19;
constexpr int kRowsTop = 146;
constexpr int kRowPitch = 41;
const QRect kLink(14, 272, 44, 44);
constexpr int kOrnamentInset = 10;
const QRect kForward(240, 274, 44, 40);

} // namespace

PostponeFirstPage::PostponeFirstPage(QWidget *parent)
    : QWidget(parent), m_paper(new ImageView(this)), m_icon(new ImageView(this)), m_title(new TextLabel(this)),
      m_date(new TextLabel(this)), m_time(new TextLabel(this)), m_heading(new TextLabel(this)),
      m_copyCheck(new SkinButton(this)), m_copyTitle(new SkinButton(this)), m_link(new SkinButton(this)),
      m_ornament(new ImageView(this)), m_forward(new SkinButton(this))
{
    resize(kSize);
    m_paper->setGeometry(rect());
    m_icon->setGeometry(kIcon);
    m_title->setMaximumLines(2);
    m_title->setCutsLongText(true);
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_heading->setGeometry(kHeading);
    m_copyCheck->setGeometry(kCopyCheck);
    m_copyTitle->setGeometry(kCopyTitle);
    m_copyTitle->setTitleAlignment(Qt::AlignLeft);
    for (int r = 0; r < 3; ++r) {
        QWidget *row = new QWidget(this);
        row->setGeometry(kRowsLeft, kRowsTop + r * kRowPitch, PostponeRules::kRowWidth, PostponeRules::kRowHeight);
        m_rows[r] = row;
        for (int tag = 1; tag <= 4; ++tag) {
            auto *button = new SkinButton(row);
            button->setTag(tag);
            button->setTitleLines(2);
            m_buttons[r][tag - 1] = button;
        }
    }
    m_link->setGeometry(kLink);
    m_ornament->setGeometry(kLink.adjusted(kOrnamentInset, kOrnamentInset, -kOrnamentInset, -kOrnamentInset));
    m_forward->setGeometry(kForward);
    placeTitle();
    placeDateLine();
}

QList<SkinButton *> PostponeFirstPage::moveButtons() const
{
    QList<SkinButton *> out;
    for (const auto &row : m_buttons)
        out.append(QList<SkinButton *>(row.begin(), row.end()));
    return out;
}

void PostponeFirstPage::applySkin(bool mini)
{
    const StyleManager &style = StyleManager::sharedManager();
    m_paper->setImage(style.enk_back1());
    m_link->setImage(style.enk_countDw());
    m_ornament->setImage(style.enk_countDw());
    m_time->setFont(style.enk_time_font().font());
    m_date->setFont(style.enk_date_font().font());
    m_heading->setFont(style.enk_date_font().font());
    m_title->setFont(style.enk_title_font().font());
    const QColor ink = style.enk_fontColor();
    for (TextLabel *label : {m_time, m_date, m_title, m_heading}) {
        label->setTextColor(ink);
        label->setShadow(Qt::transparent, {});
    }
    m_icon->setImage(style.enk_icon1());
    m_icon->setVisible(!style.enk_icon1().isNull());
    placeTitle();
    placeDateLine();
    m_copyTitle->setText(L(QStringLiteral("EVENT_COPY")));
    m_copyTitle->setFont(style.enk_btn1p_font().font());

    const QFont buttonFont = style.enk_btn1p_fontWithMini(mini).font();
    const SkinImage backgrounds[] = {style.enk_redbtnWithMini(mini), style.enk_bluebtnWithMini(mini),
                                     style.enk_yellowbtnWithMini(mini)};
    const SkinImage disabled = style.enk_disbtnWithMini(mini);
    for (int r = 0; r < 3; ++r) {
        for (SkinButton *button : m_buttons[r]) {
            button->setFont(buttonFont);
            button->setBackgroundImage(backgrounds[r]);
            button->setDisabledBackgroundImage(disabled);
            PostponeSkin::colourTitle(button);
        }
    }
}

void PostponeFirstPage::placeTitle()
{
    const bool icon = !m_icon->isHidden();
    m_title->setGeometry(icon ? kTitle.adjusted(kTitleBesideIcon, 0, 0, 0) : kTitle);
}

void PostponeFirstPage::placeDateLine()
{
    const int timeWidth =
        m_time->text().isEmpty() ? 0 : QFontMetrics(m_time->font()).horizontalAdvance(m_time->text()) + 2;
    const QRect time(kDateLine.right() + 1 - timeWidth, kDateLine.top(), timeWidth, kDateLine.height());
    m_time->setGeometry(time);
    const int dateRight = timeWidth > 0 ? time.left() - kDateTimeGap : kDateLine.right() + 1;
    m_date->setGeometry(kDateLine.left(), kDateLine.top() + (kDateLine.height() - kDateHeight) / 2,
                        std::max(0, dateRight - kDateLine.left()), kDateHeight);
}

void PostponeFirstPage::setEventTexts(const QString &title, const QString &date, const QString &time)
{
    m_title->setText(title);
    m_date->setText(date);
    m_time->setText(time);
    placeDateLine();
}

void PostponeFirstPage::showState(const PostponeFirstPageState &state, bool fourARow)
{
    const StyleManager &style = StyleManager::sharedManager();
    const bool flat = style.isFlatMode();
    const int offset = int(style.enk_btn_3retu_offset());
    const QMarginsF insets(0, PostponeSkin::titleTopInset(), 0, 0);
    for (int r = 0; r < 3; ++r) {
        m_rows[r]->setVisible(r == int(PostponeRow::Day) || state.timeRowsVisible);
        for (int tag = 1; tag <= 4; ++tag) {
            SkinButton *button = m_buttons[r][tag - 1];
            const PostponeButton &shown = state.rows[r][tag - 1];
            button->setGeometry(PostponeRules::buttonFrame(tag, fourARow, flat, offset));
            button->setTitleInsets(insets);
            button->setText(shown.title);
            button->setVisible(shown.visible);
            button->setEnabled(shown.enabled);
            PostponeSkin::colourTitle(button);
        }
    }
    m_heading->setText(L(QStringLiteral("doAnotherDay")));
    m_heading->setVisible(state.headingVisible);
    m_link->setVisible(state.linkButtonVisible);
    m_ornament->setVisible(!state.linkButtonVisible);
    m_forward->setBackgroundImage(PostponeSkin::nextPageImage());
}

void PostponeFirstPage::showCopyMode(bool on)
{
    m_copyCheck->setImage(SkinImage::named(on ? QStringLiteral("checkbox_on.png") : QStringLiteral("checkbox_off.png")));
}

void PostponeFirstPage::setCopyCaptionColor(const QColor &color)
{
    m_copyTitle->setTitleColor(color);
}

void PostponeFirstPage::fadeButtonsIn()
{
    for (SkinButton *button : moveButtons()) {
        ViewLayer *layer = ViewLayer::of(button);
        layer->removeAllAnimations();
        layer->setOpacity(1);
    }
}

void PostponeFirstPage::fadeButtonsOut(SkinButton *except)
{
    for (SkinButton *button : moveButtons()) {
        if (button == except)
            continue;
        button->setEnabled(false);
        ViewAnimation(button).step(kFadeSeconds).opacity(0).start(QStringLiteral("fadeOut"));
    }
}
