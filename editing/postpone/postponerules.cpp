#include "editing/postpone/postponerules.h"

#include "core/dates/dateutil.h"
#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/utilzurasistrchange.h"

namespace {

constexpr int kMinutesPerDay = 1440;

} // namespace

PostponeSettings PostponeSettings::read()
{
    const auto settings = UserDefManager::sharedManager();
    const auto integer = [&settings](const QString &key) { return int(settings->integerForKey(key)); };
    PostponeSettings out;
    for (int tag = 1; tag <= 4; ++tag) {
        out.dayCodes[tag - 1] = integer(SettingsKeys::zurasiHiduke(tag));
        out.timeCodes[tag - 1] = integer(SettingsKeys::zurasiTime(tag));
    }
    out.rows = integer(SettingsKeys::USERDEF_ZURASI_ROWS);
    out.timeRowsForAllDay = integer(SettingsKeys::USERDEF_ALL_TIMEBTN) != 0;
    out.linkTarget = integer(SettingsKeys::USERDEF_VRL_LINK_ON);
    out.swipeRightShares = integer(SettingsKeys::USERDEF_SWIPERIGHT_MAIL) != 0;
    out.swipeUpTweets = integer(SettingsKeys::USERDEF_SWIPEUP_TWEET) != 0;
    return out;
}

PostponeEventFacts PostponeEventFacts::of(const CalendarEvent &event)
{
    if (event.isNull())
        return {};
    return {event.isAllDay(), DateUtil().diffDay(event.startDate()), PostponeRules::isMovable(event.calendar())};
}

bool PostponeRules::isMovable(const EventCalendar &calendar)
{
    return !calendar.isNull() && calendar.allowsContentModifications() &&
           calendar.type() != EventCalendar::Subscription && calendar.type() != EventCalendar::Birthday;
}

QString PostponeRules::bandTitle(int band)
{
    switch (band) {
    case 1: return L(QStringLiteral("morning"));
    case 2: return L(QStringLiteral("afternoon"));
    case 3: return L(QStringLiteral("evening"));
    case 4: return L(QStringLiteral("night"));
    default: return {};
    }
}

PostponeFirstPageState PostponeRules::firstPage(const PostponeSettings &settings, const PostponeEventFacts &event)
{
    PostponeFirstPageState page;
    const int shown = settings.fourARow() ? 4 : 3;
    for (int tag = 1; tag <= 4; ++tag) {
        const bool visible = event.movable && tag <= shown;
        PostponeButton &day = page.rows[int(PostponeRow::Day)][tag - 1];
        PostponeButton &time = page.rows[int(PostponeRow::Time)][tag - 1];
        PostponeButton &band = page.rows[int(PostponeRow::Band)][tag - 1];
        const int dayCode = settings.dayCodes[tag - 1];
        day = {visible, visible && dayCode != event.daysFromToday, UtilZurasiStrChange::day(dayCode)};
        time = {visible, visible, UtilZurasiStrChange::time(settings.timeCodes[tag - 1])};
        band = {visible, visible, bandTitle(tag)};
        if (!event.movable) {
            // Not even a title: nothing of the moves shows.
            day.title.clear();
            time.title.clear();
            band.title.clear();
        }
    }
    page.timeRowsVisible = !(event.allDay && !settings.timeRowsForAllDay);
    page.headingVisible = event.movable;
    page.linkButtonVisible = settings.linkTarget != 0 && !event.allDay;
    return page;
}

PostponeRules::DayMove PostponeRules::dayMove(const PostponeSettings &settings, int tag)
{
    if (tag < 1 || tag > 4)
        return {0, 0};
    const int code = settings.dayCodes[tag - 1];
    if (code >= 15 && code <= 19)
        return {code, std::nullopt};
    return {code, code};
}

PostponeRules::TimeMove PostponeRules::timeMove(const PostponeSettings &settings, int tag)
{
    const int minutes = (tag >= 1 && tag <= 4) ? UtilZurasiStrChange::timeValue(settings.timeCodes[tag - 1]) : 0;
    const int days = minutes / kMinutesPerDay;
    return {minutes, {days, days + 1}};
}

QList<int> PostponeRules::withMovedDays(QList<int> flagged, const QDateTime &oldStart, const QDateTime &newStart)
{
    const DateUtil du;
    QList<int> days;
    for (const int day : flagged << du.diffDay(oldStart) << du.diffDay(newStart)) {
        if (!days.contains(day))
            days.append(day);
    }
    return days;
}

bool PostponeRules::isSameDate(const QDateTime &picked, const QDateTime &start, bool allDay)
{
    const QDateTime a = picked.toLocalTime();
    const QDateTime b = start.toLocalTime();
    if (allDay)
        return a.date() == b.date();
    return a.date() == b.date() && a.time().hour() == b.time().hour() && a.time().minute() == b.time().minute();
}

QRect PostponeRules::buttonFrame(int tag, bool fourARow, bool flat, int threeARowOffset)
{
    const int index = std::clamp(tag, 1, 4) - 1;
    if (fourARow) {
        const int side = flat ? 63 : 65;
        return QRect(index * 65, 2, side, flat ? 33 : 35);
    }
    const int xs[] = {11 - threeARowOffset, 91, 171 + threeARowOffset, 251 + threeARowOffset};
    return QRect(xs[index], 2, 80, 35);
}
