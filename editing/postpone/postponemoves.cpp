#include "editing/postpone/postponemoves.h"

#include "core/foundation/delayedblock.h"
#include "daylist/host/listoverlays.h"
#include "toolkit/controls/skinbutton.h"
#include "editing/postpone/eventmovemenuviewcontroller.h"
#include "editing/postpone/postponedatepage.h"
#include "editing/postpone/postponefirstpage.h"
#include "editing/postpone/postponemover.h"
#include "editing/postpone/postponerules.h"
#include "editing/postpone/postponeweekdaypage.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/controls/datepicker.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/sound/soundutil.h"

bool PostponeMoves::begin(SkinButton *sender, const QString &popKey)
{
    if (m_moving || !m_menu.isOpen())
        return false;
    m_moving = true;
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_MOVE);
    if (sender)
        UtilAnime::animationFukuramu2Btn(sender, popKey);
    return true;
}

void PostponeMoves::afterPaint(std::function<void()> work)
{
    performBlock(&m_menu, std::move(work), EventMoveMenuViewController::kStoreDelaySeconds);
}

void PostponeMoves::scheduleClose()
{
    EventMoveMenuViewController *menu = &m_menu;
    performBlock(menu, [menu] { menu->tapCancel(); }, EventMoveMenuViewController::kCloseDelaySeconds);
}

void PostponeMoves::moveDay(SkinButton *sender)
{
    if (!begin(sender, QStringLiteral("animation_MoveDay_button")))
        return;
    CalendarEvent target = m_mover.getTargetWithCopyMode(m_menu.flgCopyCheck());
    m_menu.firstPage()->fadeButtonsOut(sender);
    m_overlays.showWaitView(nullptr);
    const int tag = sender ? sender->tag() : 0;
    afterPaint([this, target, tag]() mutable {
        m_mover.moveDay(target, m_settings, tag);
        scheduleClose();
        m_mover.commitEvent(target);
    });
}

void PostponeMoves::moveTime(SkinButton *sender)
{
    if (!begin(sender, QStringLiteral("animation_NextHour_button")))
        return;
    m_menu.firstPage()->fadeButtonsOut(sender);
    m_overlays.showWaitView(nullptr);
    const int tag = sender ? sender->tag() : 0;
    afterPaint([this, tag] {
        CalendarEvent target = m_mover.getTargetWithCopyMode(m_menu.flgCopyCheck());
        m_mover.moveTime(target, m_settings, tag);
        scheduleClose();
        m_mover.commitEvent(target);
    });
}

void PostponeMoves::moveBand(SkinButton *sender)
{
    if (!begin(sender, QStringLiteral("animation_Morning_button")))
        return;
    CalendarEvent target = m_mover.getTargetWithCopyMode(m_menu.flgCopyCheck());
    m_menu.firstPage()->fadeButtonsOut(sender);
    const int band = sender ? sender->tag() : 0;
    afterPaint([this, target, band]() mutable {
        const QDateTime oldStart = target.startDate();
        m_mover.moveBand(target, band);
        // Nothing to reload when the event already started at the band's time.
        if (target.startDate() != oldStart)
            m_overlays.showWaitView(nullptr);
        m_mover.commitEvent(target);
        scheduleClose();
    });
}

void PostponeMoves::moveWeekday(SkinButton *sender)
{
    if (!begin(sender, QStringLiteral("animation_week_button")))
        return;
    CalendarEvent target = m_mover.getTargetWithCopyMode(m_menu.flgCopyCheck());
    m_menu.secView()->fadeButtonsOut(sender);
    m_overlays.showWaitView(nullptr);
    const int weekday = sender ? sender->tag() : 0;
    afterPaint([this, target, weekday]() mutable {
        m_mover.moveWeekday(target, weekday);
        scheduleClose();
        m_mover.commitEvent(target);
    });
}

void PostponeMoves::moveToPickedDate()
{
    CalendarEvent target = m_mover.getTargetWithCopyMode(m_menu.flgCopyCheck());
    const QDateTime picked = m_menu.trdView()->picker()->date();
    if (PostponeRules::isSameDate(picked, target.startDate(), target.isAllDay())) {
        m_menu.hideTrdView();
        m_mover.commitEvent(target);
        return;
    }
    m_moving = true;
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_MOVE);
    m_overlays.showWaitView(nullptr);
    m_menu.tapCancel();
    afterPaint([this, target, picked]() mutable {
        m_mover.moveToDate(target, picked);
        m_mover.commitEvent(target);
    });
}
