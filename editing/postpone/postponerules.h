#pragma once

#include "core/store/calendarevent.h"

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

// The postpone settings the menu goes by, as values.
struct PostponeSettings
{
    std::array<int, 4> dayCodes{};  // day buttons 1 to 4 (USERDEF_ZURASI_HIDUKE1 to 4)
    std::array<int, 4> timeCodes{}; // time buttons 1 to 4 (USERDEF_ZURASI_TIME1 to 4)
    int rows = 3;                   // buttons a row: 4, or else three (USERDEF_ZURASI_ROWS)
    bool timeRowsForAllDay = false; // the time rows for an all-day event (USERDEF_ALL_TIMEBTN)
    int linkTarget = 0;             // the linked application, 0 none (USERDEF_VRL_LINK_ON)
    bool swipeRightShares = false;  // USERDEF_SWIPERIGHT_MAIL
    bool swipeUpTweets = false;     // USERDEF_SWIPEUP_TWEET

    bool fourARow() const { return rows == 4; }
    // From the settings store.
    static PostponeSettings read();
};

// What the first page needs to know of the event it shows.
struct PostponeEventFacts
{
    bool allDay = false;
    int daysFromToday = 0; // whole days from today's start to the start's day
    bool movable = false;  // its calendar takes changes

    static PostponeEventFacts of(const CalendarEvent &event);
};

// The three rows of move buttons: days, times (later by), time bands.
enum class PostponeRow { Day = 0, Time = 1, Band = 2 };

struct PostponeButton
{
    bool visible = false;
    bool enabled = false;
    QString title;

    bool operator==(const PostponeButton &other) const = default;
};

// The first page as the rules have it.
struct PostponeFirstPageState
{
    std::array<std::array<PostponeButton, 4>, 3> rows{}; // [row][tag - 1]
    bool timeRowsVisible = true;  // the time and band rows
    bool headingVisible = true;   // the heading over the rows
    bool linkButtonVisible = false; // else the ornament in its place

    const PostponeButton &button(PostponeRow row, int tag) const { return rows[int(row)][tag - 1]; }
};

// The postpone menu's rules, apart from any widget: which buttons show and
// take taps with which titles, what a button's tag does, which day lists a
// move flags for reload, where the buttons sit in their rows, and when a
// date picked on the date page is no change.
class PostponeRules
{
public:
    // A calendar the moves may change: it takes changes and is neither a
    // subscription nor the birthday calendar.
    static bool isMovable(const EventCalendar &calendar);

    static PostponeFirstPageState firstPage(const PostponeSettings &settings, const PostponeEventFacts &event);
    // "morning", "afternoon", "evening", "night" for bands 1 to 4.
    static QString bandTitle(int band);

    // A day button's tag (1 to 4) picks its setting; the code picks the move.
    // A plain code n flags the list of day n; the random and month codes
    // (15 to 19) flag none. Any other tag moves to today and flags today.
    struct DayMove
    {
        int dayCode = 0;
        std::optional<int> flaggedDay;
    };
    static DayMove dayMove(const PostponeSettings &settings, int tag);

    // A time button's tag picks its setting: minutes = code x 30, flagging
    // the days d and d + 1 for d whole days in the minutes. Any other tag: 0
    // minutes (now).
    struct TimeMove
    {
        int minutes = 0;
        QList<int> flaggedDays;
    };
    static TimeMove timeMove(const PostponeSettings &settings, int tag);

    // The days to flag: flagged, and the days of the old and the new start,
    // each once, in that order.
    static QList<int> withMovedDays(QList<int> flagged, const QDateTime &oldStart, const QDateTime &newStart);

    // Whether the date page's pick is the start, at the picker's precision:
    // the minute, or the day for an all-day event.
    static bool isSameDate(const QDateTime &picked, const QDateTime &start, bool allDay);

    // The frame of button 1 to 4 in its row: three a row 80 x 35 at
    // 11 - offset, 91 and 171 + offset; four a row 65 x 35 (63 x 33 in the
    // flat skins) at 0, 65, 130 and 195; all 2 points down.
    static QRect buttonFrame(int tag, bool fourARow, bool flat, int threeARowOffset);
    // The width of a row, room for either layout.
    static constexpr int kRowWidth = 262;
    static constexpr int kRowHeight = 39;
};
