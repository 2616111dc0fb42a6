#include "toolkit/controls/uiblockswitch.h"

#include "toolkit/animation/viewanimation.h"

#include <QPainter>

namespace {

const QColor kOnTrack(0x4c, 0xd9, 0x64);
const QColor kOffTrack(0xe5, 0xe5, 0xe5);

} // namespace

UIBlockSwitch::UIBlockSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(sizeHint());
    // clicked() comes from the user only (pointer or keyboard), toggled() from code too.
    connect(this, &QAbstractButton::clicked, this, [this] {
        slideKnob();
        switchWasFlipped();
    });
}

UIBlockSwitch *UIBlockSwitch::switchWithState(bool state, ChangeBlock onChange, QWidget *parent)
{
    auto *control = new UIBlockSwitch(parent);
    control->setOn(state);
    control->setChangeBlock(std::move(onChange));
    return control;
}

void UIBlockSwitch::setOn(bool on)
{
    setChecked(on);
    ViewAnimation::interrupt(m_knob);
    m_knobPosition = on ? 1.0 : 0.0;
    update();
}

void UIBlockSwitch::switchWasFlipped()
{
    if (m_changeBlock)
        m_changeBlock(isOn());
}

QSize UIBlockSwitch::sizeHint() const
{
    return {51, 31};
}

void UIBlockSwitch::slideKnob()
{
    // A quick second flip turns the knob round from where it is.
    ViewAnimation::interrupt(m_knob);
    m_knob = ViewAnimation(this)
                 .step(0.2)
                 .value(m_knobPosition, isOn() ? 1.0 : 0.0,
                        [this](qreal position) {
                            m_knobPosition = position;
                            update();
                        })
                 .whenInterrupted(ViewAnimation::Interrupted::StopWhereItIs)
                 .startDetached();
}

void UIBlockSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    QColor fill = kOffTrack;
    fill.setRedF(kOffTrack.redF() + (kOnTrack.redF() - kOffTrack.redF()) * m_knobPosition);
    fill.setGreenF(kOffTrack.greenF() + (kOnTrack.greenF() - kOffTrack.greenF()) * m_knobPosition);
    fill.setBlueF(kOffTrack.blueF() + (kOnTrack.blueF() - kOffTrack.blueF()) * m_knobPosition);
    if (!isEnabled())
        fill.setAlphaF(0.5);
    p.setPen(QPen(QColor(0, 0, 0, 30), 1));
    p.setBrush(fill);
    p.drawRoundedRect(track, radius, radius);

    const qreal knob = track.height() - 4;
    const qreal x = track.left() + 2 + (track.width() - 4 - knob) * m_knobPosition;
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track, radius, radius);
    }
}
