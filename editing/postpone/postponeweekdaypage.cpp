#include "editing/postpone/postponeweekdaypage.h"

#include "core/foundation/localizer.h"
#include "editing/postpone/postponefirstpage.h"
#include "editing/postpone/postponeskin.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/imageview.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/controls/textlabel.h"
#include "toolkit/style/stylemanager.h"
#include "toolkit/util/devicenames.h"

namespace {

const QRect kTitle(30, 12, 256, 46);
constexpr int kDayWidth = 62;
constexpr int kDayHeight = 44;
constexpr int kDayPitch = 66;
constexpr int kFirstRowLeft = 19;
constexpr int kFirstRowTop = 72;
constexpr int kSecondRowLeft = 52;
constexpr int kSecondRowTop = 126;
const QRect kChangeDate(40, 192, 220, 44);
const QRect kBack(16, 274, 44, 40);
// Where the page rests beside the menu: its centre at 1.7 widths.
constexpr qreal kParkedShare = 1.2;

const char *const kWeekdayKeys[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

} // namespace

PostponeWeekdayPage::PostponeWeekdayPage(QWidget *parent)
    : QWidget(parent), m_paper(nullptr), m_title(nullptr), m_changeDate(nullptr), m_back(nullptr),
      m_panel(new QWidget(this))
{
    m_panel->resize(PostponeFirstPage::kSize);
    m_paper = new ImageView(m_panel);
    m_paper->setGeometry(m_panel->rect());
    m_title = new TextLabel(m_panel);
    m_title->setGeometry(kTitle);
    m_title->setMaximumLines(2);
    m_title->setCutsLongText(true);
    for (int weekday = 1; weekday <= 7; ++weekday) {
        auto *button = new SkinButton(m_panel);
        button->setTag(weekday);
        button->setText(L(QString::fromLatin1(kWeekdayKeys[weekday - 1])));
        const int i = weekday - 1;
        button->setGeometry(i < 4 ? QRect(kFirstRowLeft + i * kDayPitch, kFirstRowTop, kDayWidth, kDayHeight)
                                  : QRect(kSecondRowLeft + (i - 4) * kDayPitch, kSecondRowTop, kDayWidth, kDayHeight));
        m_weekdays[i] = button;
    }
    m_changeDate = new SkinButton(m_panel);
    m_changeDate->setGeometry(kChangeDate);
    m_changeDate->setText(L(QStringLiteral("CHANGEDATE")));
    m_back = new SkinButton(m_panel);
    m_back->setGeometry(kBack);
    m_back->setTag(kBackTag);
}

QList<SkinButton *> PostponeWeekdayPage::buttons() const
{
    QList<SkinButton *> out(m_weekdays.begin(), m_weekdays.end());
    out << m_changeDate << m_back;
    return out;
}

void PostponeWeekdayPage::applySkin()
{
    const StyleManager &style = StyleManager::sharedManager();
    m_paper->setImage(style.enk_back2());
    if (DeviceNames::isShadowAvailable()) {
        QColor shadow = style.enk_shadowColor();
        ViewLayer::of(m_paper)->setShadow(shadow, QPointF(0, -2), 3);
    }
    m_title->setFont(style.enk_title_font().font());
    m_title->setTextColor(style.enk_fontColor());
    const QFont font = style.enk_btn1p_font().font();
    const QMarginsF insets(0, PostponeSkin::titleTopInset(), 0, 0);
    for (int weekday = 1; weekday <= 7; ++weekday) {
        SkinButton *button = m_weekdays[weekday - 1];
        button->setBackgroundImage(weekday == 1 ? style.enk_redbtn()
                                                : weekday == 7 ? style.enk_bluebtn() : style.enk_yellowbtn());
        button->setDisabledBackgroundImage(style.enk_disbtn());
    }
    m_changeDate->setBackgroundImage(style.enk_redbtn());
    m_changeDate->setDisabledBackgroundImage(style.enk_redbtn());
    for (SkinButton *button : buttons()) {
        button->setFont(font);
        button->setTitleInsets(insets);
        PostponeSkin::colourTitle(button);
    }
    m_back->setBackgroundImage(PostponeSkin::prevPageImage());
}

void PostponeWeekdayPage::placePanel(const QPoint &topLeft)
{
    m_panel->move(topLeft);
}

void PostponeWeekdayPage::setTitle(const QString &title)
{
    m_title->setText(title);
}

void PostponeWeekdayPage::fadeButtonsIn()
{
    for (SkinButton *button : buttons()) {
        ViewLayer *layer = ViewLayer::of(button);
        layer->removeAllAnimations();
        layer->setOpacity(1);
        button->setEnabled(true);
        PostponeSkin::colourTitle(button);
    }
}

void PostponeWeekdayPage::fadeButtonsOut(SkinButton *except)
{
    for (SkinButton *button : buttons()) {
        if (button == except || button->tag() == kBackTag)
            continue;
        button->setEnabled(false);
        ViewAnimation(button).step(kFadeSeconds).opacity(0).start(QStringLiteral("fadeOut"));
    }
}

void PostponeWeekdayPage::slideIn()
{
    ViewLayer::of(this)->removeAllAnimations();
    const int w = parentWidget() ? parentWidget()->width() : width();
    move(w, 0);
    ViewAnimation(this).step(kSlideSeconds).moveTo(QPoint(0, 0)).start(QStringLiteral("slide"));
}

void PostponeWeekdayPage::slideOut()
{
    ViewLayer::of(this)->removeAllAnimations();
    const int w = parentWidget() ? parentWidget()->width() : width();
    move(0, 0);
    ViewAnimation(this).step(kSlideSeconds).moveTo(QPoint(int(kParkedShare * w), 0)).start(QStringLiteral("slide"));
}

void PostponeWeekdayPage::park()
{
    ViewLayer::of(this)->removeAllAnimations();
    const int w = parentWidget() ? parentWidget()->width() : width();
    move(int(kParkedShare * w), 0);
}
