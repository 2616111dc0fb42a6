#include "daylist/header/daytopbar.h"

#include "daylist/header/dayheadertexts.h"
#include "toolkit/controls/imageview.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/controls/textlabel.h"
#include "toolkit/style/headerlayout.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

namespace {

QPointF offsetOf(const QSizeF &size)
{
    return {size.width(), size.height()};
}

} // namespace

DayTopBar::DayTopBar(QWidget *parent) : QWidget(parent)
{
    m_topImageView = new ImageView(this);
    m_btnTopMinicalOpen = new SkinButton(this);
    m_lblDispDate = new TextLabel(this);
    m_lblDispDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblDispDateWeek = new TextLabel(this);
    m_lblDispDateWeek->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblDispDateYearMonth = new TextLabel(this);
    m_lblDispDateYearMonth->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_btnKirikae = new SkinButton(this);
    m_btnAdd = new SkinButton(this);
    resetStyle();
}

int DayTopBar::headerBase()
{
    return StyleInputs::isPad() ? 0 : 20;
}

void DayTopBar::setTexts(const DayHeaderTexts &texts)
{
    m_lblDispDate->setText(texts.day);
    m_lblDispDateWeek->setText(texts.weekDay);
    m_lblDispDateYearMonth->setText(texts.yearMonth);
}

void DayTopBar::refleshBtnKirikae(bool showTicked)
{
    const StyleManager &sm = StyleManager::sharedManager();
    m_btnKirikae->setBackgroundImage(showTicked ? sm.changeBtnOnImage() : sm.changeBtnOffImage());
    m_btnKirikae->setHighlightedBackgroundImage(showTicked ? sm.changeBtnOnHLImage() : sm.changeBtnHLImage());
}

void DayTopBar::resetStyle()
{
    const StyleManager &sm = StyleManager::sharedManager();
    m_topImageView->setFillColor(sm.topBarBackColor());
    m_topImageView->setImage(sm.topBarImage());

    m_lblDispDate->setFont(sm.lblDispDateFont().font());
    m_lblDispDate->setTextColor(sm.lblDispDateColor());
    m_lblDispDate->setShadow(sm.lblDispDateShadowColor(), offsetOf(sm.lblDispDateShadowOffsetSize()));
    m_lblDispDateWeek->setFont(sm.lblDispDateWeekFont().font());
    m_lblDispDateWeek->setTextColor(sm.lblDispDateWeekColor());
    m_lblDispDateWeek->setShadow(sm.lblDispDateWeekShadowColor(), offsetOf(sm.lblDispDateWeekShadowOffsetSize()));
    m_lblDispDateYearMonth->setFont(sm.lblDispDateYearMonthFont().font());
    m_lblDispDateYearMonth->setTextColor(sm.lblDispDateYearMonthColor());
    m_lblDispDateYearMonth->setShadow(sm.lblDispDateYearMonthShadowColor(),
                                      offsetOf(sm.lblDispDateYearMonthShadowOffsetSize()));
    m_btnAdd->setBackgroundImage(sm.addBtnImage());
    layoutBar();
}

void DayTopBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBar();
}

void DayTopBar::layoutBar()
{
    const StyleManager &sm = StyleManager::sharedManager();
    m_topImageView->setGeometry(rect());
    const HeaderLayout header = HeaderLayout::forBarWidth(sm, width());
    m_lblDispDate->setGeometry(header.date.toRect());
    m_lblDispDateWeek->setGeometry(header.week.toRect());
    m_lblDispDateYearMonth->setGeometry(header.yearMonth.toRect());
    // The date as a whole opens the mini calendar.
    const QRectF texts = header.date.united(header.week).united(header.yearMonth);
    m_btnTopMinicalOpen->setGeometry(QRectF(texts.left(), headerBase(), texts.width(), 44).toRect());
    m_btnKirikae->setGeometry(sm.changeBtnFrame().toRect());
    m_btnAdd->setGeometry(sm.addBtnFrameBaseWidth(width()).toRect());
}
