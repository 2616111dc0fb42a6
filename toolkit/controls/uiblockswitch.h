#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QVariantAnimation>

#include <functional>

// An on/off switch that reports each change the user makes to a stored
// action with the new state. Setting the state in code reports nothing.
class UIBlockSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    using ChangeBlock = std::function<void(bool isOn)>;

    explicit UIBlockSwitch(QWidget *parent = nullptr);

    // A new switch in the given state whose action is onChange.
    static UIBlockSwitch *switchWithState(bool state, ChangeBlock onChange, QWidget *parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on);

    ChangeBlock changeBlock() const { return m_changeBlock; }
    void setChangeBlock(ChangeBlock block) { m_changeBlock = std::move(block); }

    // Calls the action with the current state, when there is one.
    void switchWasFlipped();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void slideKnob();

    ChangeBlock m_changeBlock;
    QPointer<QVariantAnimation> m_knob;
    qreal m_knobPosition = 0; // 0 off, 1 on
};
