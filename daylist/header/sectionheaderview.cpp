#include "daylist/header/sectionheaderview.h"

#include "toolkit/controls/imageview.h"
#include "toolkit/controls/textlabel.h"
#include "toolkit/style/stylemanager.h"

SectionHeaderView::SectionHeaderView(QWidget *parent) : QWidget(parent)
{
    const StyleManager &sm = StyleManager::sharedManager();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_image = new ImageView(this);
    m_image->setImage(sm.sectionHeadImage());
    m_label = new TextLabel(this);
    m_label->setFont(sm.sectionHeadFont().font());
    m_label->setTextColor(sm.sectionHeadFontColor());
    const QSizeF shadow = sm.sectionHeadFontShadowOffsetSize();
    m_label->setShadow(sm.sectionHeadFontShadowColr(), QPointF(shadow.width(), shadow.height()));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void SectionHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRectF font = StyleManager::sharedManager().sectionHeadFontFrame();
    m_image->setGeometry(rect());
    // The label stretches with the band; its top and height are the skin's.
    m_label->setGeometry(QRectF(font.left(), font.top(), width() - font.left(), font.height()).toRect());
}
