#include "editing/postpone/postponecontrols.h"

#include "editing/postpone/eventmovemenuviewcontroller.h"
#include "editing/postpone/postponedatepage.h"
#include "editing/postpone/postponefirstpage.h"
#include "editing/postpone/postponehandover.h"
#include "editing/postpone/postponemenuframe.h"
#include "editing/postpone/postponeweekdaypage.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/gestures/gesturerouter.h"

void PostponeControls::connectFrame(PostponeMenuFrame &frame)
{
    connectButtons(frame);
    connectGestures(frame);
}

void PostponeControls::connectButtons(PostponeMenuFrame &frame)
{
    EventMoveMenuViewController *menu = &m_menu;
    PostponeFirstPage *first = frame.firstPage();
    for (int r = 0; r < 3; ++r) {
        for (int tag = 1; tag <= 4; ++tag) {
            SkinButton *button = first->button(PostponeRow(r), tag);
            QObject::connect(button, &QAbstractButton::clicked, menu, [menu, button, r] {
                switch (PostponeRow(r)) {
                case PostponeRow::Day: menu->tapMoveDay(button); break;
                case PostponeRow::Time: menu->tapNextHour(button); break;
                case PostponeRow::Band: menu->tapMorning(button); break;
                }
            });
        }
    }
    QObject::connect(first->btnCopyCheck(), &QAbstractButton::clicked, menu, [menu] { menu->tapCopyCheck(); });
    QObject::connect(first->btnCopyTitle(), &QAbstractButton::clicked, menu, [menu] { menu->tapCopyCheck(); });
    QObject::connect(first->btnMiniFow(), &QAbstractButton::clicked, menu, [menu] { menu->doFowBtn(); });
    QObject::connect(first->btnVrlLink(), &QAbstractButton::clicked, menu, [menu, first] {
        if (PostponeHandOver *handOver = menu->handOver())
            handOver->tapVintrel(first->btnVrlLink());
    });
    PostponeWeekdayPage *second = frame.secView();
    for (int weekday = 1; weekday <= 7; ++weekday) {
        SkinButton *button = second->weekdayButton(weekday);
        QObject::connect(button, &QAbstractButton::clicked, menu, [menu, button] { menu->doChangeWeekDay(button); });
    }
    QObject::connect(second->btnCngDate(), &QAbstractButton::clicked, menu, [menu] { menu->doChangeDate(); });
    QObject::connect(second->btnMiniBack(), &QAbstractButton::clicked, menu, [menu] { menu->doBakBtn(); });
    QObject::connect(frame.trdView()->doneButton(), &QAbstractButton::clicked, menu,
                     [menu] { menu->doCloseChangeDate(); });
    // A tap beside the panel closes the menu, unless a move closes it already.
    QObject::connect(frame.backdrop(), &QAbstractButton::clicked, menu, [menu] {
        if (!menu->isMoving())
            menu->tapCancel();
    });
}

void PostponeControls::connectGestures(PostponeMenuFrame &frame)
{
    EventMoveMenuViewController *menu = &m_menu;
    QWidget *menuView = frame.view();
    // A tap beside the panel, on the view itself, closes as a tap on the backdrop does.
    GestureRouter::instance().setTapHandler(menuView, [menu, menuView](const GestureEvent &tap) {
        if (tap.pressed == menuView && !menu->isMoving())
            menu->tapCancel();
    });
    GestureRouter::instance().setFlickHandler(
        menuView,
        [menu](const GestureEvent &flick) {
            if (flick.orientation == Qt::Vertical)
                flick.direction > 0 ? menu->handleDerurDownGesture() : menu->handleDerurUpGesture();
            else
                flick.direction < 0 ? menu->handleDerurLeftGesture() : menu->handleDerurRightGesture();
        },
        Qt::Horizontal | Qt::Vertical);
}

bool PostponeControls::keyPressed(int key)
{
    switch (key) {
    case Qt::Key_Escape: m_menu.handleDerurDownGesture(); return true;
    case Qt::Key_Left: m_menu.handleDerurLeftGesture(); return true;
    case Qt::Key_Right: m_menu.handleDerurRightGesture(); return true;
    case Qt::Key_Up: m_menu.handleDerurUpGesture(); return true;
    default: return false;
    }
}
