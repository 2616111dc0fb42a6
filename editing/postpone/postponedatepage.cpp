#include "editing/postpone/postponedatepage.h"

#include "core/foundation/localizer.h"
#include "editing/postpone/postponeskin.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/datepicker.h"
#include "toolkit/controls/imageview.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/controls/textlabel.h"
#include "toolkit/style/stylemanager.h"

#include <QPointer>

namespace {

const QRect kHeading(16, 14, 268, 24);
const QRect kPicker(6, 46, 288, 64);
const QRect kDone(90, 128, 120, 44);
constexpr qreal kPanelRadius = 12;
const QColor kDim(0, 0, 0, 110);

} // namespace

PostponeDatePage::PostponeDatePage(QWidget *parent)
    : QWidget(parent), m_backdrop(new ImageView(this)), m_panel(new QWidget(this)),
      m_panelBack(new ImageView(m_panel)), m_heading(new TextLabel(m_panel)), m_picker(new DatePicker(m_panel)),
      m_done(new SkinButton(m_panel))
{
    m_backdrop->setFillColor(kDim);
    m_panel->resize(kPanelSize);
    m_panelBack->setGeometry(m_panel->rect());
    m_panelBack->setCornerRadius(kPanelRadius);
    m_heading->setGeometry(kHeading);
    m_heading->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_heading->setText(L(QStringLiteral("CHANGEDATE")));
    m_picker->setGeometry(kPicker);
    m_done->setGeometry(kDone);
    m_done->setText(L(QStringLiteral("DONE")));
}

void PostponeDatePage::applySkin()
{
    const StyleManager &style = StyleManager::sharedManager();
    const QColor back = style.pickerBackColor();
    m_panelBack->setFillColor(back);
    m_picker->setBackgroundColor(back);
    m_heading->setFont(style.enk_btn1p_font().font());
    m_heading->setTextColor(back.lightnessF() > 0.5 ? QColor::fromRgbF(0.19, 0.19, 0.19) : QColor(Qt::white));
    m_done->setFont(style.enk_btn1p_font().font());
    m_done->setBackgroundImage(style.enk_redbtn());
    m_done->setDisabledBackgroundImage(style.enk_disbtn());
    m_done->setTitleInsets(QMarginsF(0, PostponeSkin::titleTopInset(), 0, 0));
    PostponeSkin::colourTitle(m_done);
}

void PostponeDatePage::placePanel(const QPoint &topLeft)
{
    m_backdrop->setGeometry(rect());
    m_panel->move(topLeft);
}

void PostponeDatePage::rise()
{
    ViewLayer *layer = ViewLayer::of(this);
    layer->removeAllAnimations();
    ViewLayer::of(m_backdrop)->removeAllAnimations();
    const int h = parentWidget() ? parentWidget()->height() : height();
    move(0, h);
    layer->setOpacity(0);
    ViewLayer::of(m_backdrop)->setOpacity(0);
    show();
    raise();
    QPointer<ImageView> backdrop = m_backdrop;
    ViewAnimation(this).step(kRiseSeconds).moveTo(QPoint(0, 0)).opacity(1).start(QStringLiteral("rise"), [backdrop] {
        if (backdrop)
            ViewAnimation(backdrop).step(kDimSeconds).opacity(kDimmed).start(QStringLiteral("dim"));
    });
}

void PostponeDatePage::sink()
{
    ViewLayer::of(this)->removeAllAnimations();
    ViewLayer::of(m_backdrop)->removeAllAnimations();
    move(0, 0);
    const int h = parentWidget() ? parentWidget()->height() : height();
    QPointer<PostponeDatePage> self = this;
    ViewAnimation(m_backdrop).step(kUndimSeconds).opacity(0).start(QStringLiteral("dim"), [self, h] {
        if (self)
            ViewAnimation(self).step(kRiseSeconds).moveTo(QPoint(0, h)).opacity(0).start(QStringLiteral("rise"));
    });
}
