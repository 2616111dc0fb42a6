#pragma once

#include "core/store/calendarevent.h"

#include <QColor>
#include <QDateTime>

class RootViewCell;

// What a row needs of its list to show one event.
struct RowContext
{
    QDateTime todayDate;   // the list's day: ticks are looked up for it
    int dayOffset = 0;
    bool searchMode = false;
    int eventIndex = -1;   // the event's position in the list's arEventLists
    QDateTime now;
};

// The look of a row by the state of its event, decided at each fill.
enum class RowBackState { Plain = 0, Soon = 1, Overdue = 2, Ticked = 3 };

// Builds and fills the rows of a day list: the dress of a new row, the skin's
// fonts, colours and images, the layout settings, and the content of one
// event (colour bar, time, title, notes, tick, star and background state).
class RowContent
{
public:
    // Once for a new row: undressed tag, touch handling of its views.
    static void dressNewRow(RootViewCell &row);
    // The current skin's fonts, colours and images, when the row was dressed
    // for another skin.
    static void applySkinIfChanged(RootViewCell &row);
    // Colour bar width, notes line, separators, from the settings and skin.
    static void applySettings(RootViewCell &row);
    // Fills the row with the event; a null event leaves an empty row.
    static void fill(RootViewCell &row, const CalendarEvent &event, const RowContext &context);

    // Overdue: a timed event that has started, or an all-day event on a past
    // day's list. Soon: a timed event starting within the hour. A tick wins.
    static RowBackState backState(const CalendarEvent &event, bool ticked, int dayOffset, const QDateTime &now);
    // The tint drawn for a state when the skin has no image for it.
    static QColor backColor(RowBackState state, bool flatSkin);
    // The row's colour in a state as it shows under the texts: the table,
    // the skin's row image and the state's image or colour, each averaged.
    static QColor groundColor(RowBackState state);
    // The title as shown: with a bell for events with alarms when the setting asks.
    static QString displayTitle(const CalendarEvent &event);
    // The time text: "HH:mm" or the all-day text; month and day as well in search mode.
    static QString timeText(const CalendarEvent &event, bool searchMode);
};
