// plovik-dayquery --root DIR [--root DIR ...] --from YYYY-MM-DD [--days N] [--no-cache] [--rows]
//
// What parsing made of the files is kept in the application's cache of
// parsed calendars (read and brought up to date), unless --no-cache.
//
// Prints every occurrence overlapping the given local days, one per line,
// sorted by start then title: START END ALLDAY TITLE, times as local
// YYYY-MM-DDTHH:MM in the process's zone (TZ). Titles are other programs'
// text: control characters are written as \n, \r, \t, \xHH or \u{HHHH}
// (and a backslash as \\, OutsideText), so that nothing reaches the
// terminal raw.
// With --rows, each day is asked for on its own and lists the rows the day
// list shows (every event on every day it covers), each line after its day.

#include "core/dayquery/dayquery.h"
#include "core/foundation/clock.h"
#include "core/foundation/outsidetext.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/ics/icsparsecache.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The events sorted by start, then title (on keys made once), one line
// each after the prefix.
void print(const QList<CalendarEvent> &events, const QByteArray &prefix)
{
    struct Line
    {
        qint64 start;
        QString title;
        const CalendarEvent *event;
    };
    std::vector<Line> lines;
    lines.reserve(size_t(events.size()));
    for (const CalendarEvent &event : events)
        lines.push_back({event.startDate().toMSecsSinceEpoch(), event.title(), &event});
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        return a.start != b.start ? a.start < b.start : a.title < b.title;
    });
    const QString format = QStringLiteral("yyyy-MM-dd'T'HH:mm");
    for (const Line &line : lines) {
        const CalendarEvent &event = *line.event;
        const QByteArray text = prefix
            + (event.startDate().toLocalTime().toString(format) + QLatin1Char(' ')
               + event.endDate().toLocalTime().toString(format) + QLatin1Char(' ')
               + (event.isAllDay() ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char(' ')
               + OutsideText::escaped(line.title))
                  .toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fputc('\n', stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    Clock::readLocalZoneOnce();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lists the occurrences of .ics calendar folders by day."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("root"), QStringLiteral("A folder of calendar folders (repeatable)."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("from"), QStringLiteral("First day, YYYY-MM-DD."), QStringLiteral("DATE")});
    parser.addOption({QStringLiteral("days"), QStringLiteral("Number of days (1)."), QStringLiteral("N"),
                      QStringLiteral("1")});
    parser.addOption({QStringLiteral("no-cache"), QStringLiteral("Read every file; leave the cache alone.")});
    parser.addOption({QStringLiteral("rows"),
                      QStringLiteral("Each day's rows as the day list shows them, each line after its day.")});
    parser.process(app);

    const QStringList roots = parser.values(QStringLiteral("root"));
    const QDate from = QDate::fromString(parser.value(QStringLiteral("from")), Qt::ISODate);
    bool daysOk = false;
    const int days = parser.value(QStringLiteral("days")).toInt(&daysOk);
    if (roots.isEmpty() || !from.isValid() || !daysOk || days < 1 || days > 36600) {
        std::fprintf(stderr, "usage: plovik-dayquery --root DIR [--root DIR ...] --from YYYY-MM-DD [--days N] [--no-cache] [--rows]\n");
        return 2;
    }
    for (const QString &root : roots) {
        if (!QFileInfo(root).isDir()) {
            std::fprintf(stderr, "plovik-dayquery: %s is not a folder\n", qPrintable(root));
            return 2;
        }
    }

    IcsFolderStore::Options options;
    options.createMissing = false;
    options.onlyReads = true;
    if (!parser.isSet(QStringLiteral("no-cache")))
        options.cachePath = IcsParseCache::defaultPath();
    // Never taken apart: the process ends after one query, and freeing
    // thousands of parsed events would take longer than the query. Held by a
    // static, so that a leak checker sees it kept, not lost.
    static IcsFolderStore *const kept = new IcsFolderStore(roots, options);
    IcsFolderStore &store = *kept;
    if (parser.isSet(QStringLiteral("rows"))) {
        // Each day on its own, as the day list shows it with every event on
        // every day it covers.
        for (QDate day = from; day < from.addDays(days); day = day.addDays(1)) {
            QList<CalendarEvent> rows;
            const QDateTime start = day.startOfDay();
            for (const CalendarEvent &event : store.eventsMatchingPredicate(
                     store.predicateForEventsWithStartDate(start, QDateTime(day, QTime(23, 59, 59)), std::nullopt))) {
                if (DayQuery::belongsToDay(event, start, DayQuery::EveryDay))
                    rows.append(event);
            }
            print(rows, day.toString(Qt::ISODate).toUtf8() + ' ');
        }
        return 0;
    }
    const QDate last = from.addDays(days - 1);
    print(store.eventsMatchingPredicate(
              store.predicateForEventsWithStartDate(from.startOfDay(), QDateTime(last, QTime(23, 59, 59)), std::nullopt)),
          {});
    return 0;
}
