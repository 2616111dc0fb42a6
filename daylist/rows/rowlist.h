#pragma once

class DayListContent;
class ListDay;
class ListRecount;
class ListRefreshOnReturn;
class ListReload;
class QWidget;
class SectionedList;

// What the parts of a day list's rows use of their list: its view (sheets
// hang from it; late work stops once it is gone), its events, its table,
// the day its rows act on, its reload, what a tick asks of it and what a row
// opened asks of it. The list hands it out; it lives as long as the list.
struct RowList
{
    QWidget &screen;
    DayListContent &content;
    SectionedList &table;
    const ListDay &day;
    ListReload &reload;
    ListRecount &recount;
    ListRefreshOnReturn &refreshOnReturn;
};
