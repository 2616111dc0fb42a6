#pragma once

#include <QObject>
#include <QRectF>
#include <QSize>

class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The room a text entry keeps for the keyboard below its toolbar: it
// follows the input method's keyboard while observed, and the spacer at the
// bottom of the screen's layout grows or shrinks to the docked keyboard's
// size in a short animation. Main thread only.
class KeyboardRoom : public QObject
{
public:
    static constexpr double kMoveSeconds = 0.2;

    // screen: the text entry, whose layout ends in spacer.
    KeyboardRoom(QWidget &screen, QVBoxLayout &layout, QSpacerItem &spacer);

    void startObserving();
    void stopObserving();

    // The end frame of the input method's keyboard on the screen.
    void keyboardWasShown(const QRectF &endFrame);
    void keyboardWasHidden();
    // The part of the keyboard the toolbar stands above: its smaller side,
    // or zero for a floating or split keyboard (its top above where a
    // docked one of its height would start) and for none at all.
    static int dockedKeyboardSize(const QRectF &endFrame, qreal screenHeight);
    void resizeTo(const QSize &keyboard);
    int space() const { return m_space; }

private:
    QWidget &m_screen;
    QVBoxLayout &m_layout;
    QSpacerItem &m_spacer;
    bool m_observing = false;
    int m_space = 0;
};
