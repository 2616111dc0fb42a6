// plovik-dayquery --root DIR [--root DIR ...] --from YYYY-MM-DD [--days N]
//
// Prints every occurrence overlapping the given local days, one per line,
// sorted by start then title: START END ALLDAY TITLE, times as local
// YYYY-MM-DDTHH:MM in the process's zone (TZ). Titles are other programs'
// text: control characters are written as \n, \r, \t, \xHH or \u{HHHH}
// (and a backslash as \\), so that nothing reaches the terminal raw.

#include "core/foundation/clock.h"
#include "platform/ics/icsfolderstore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

QString hex(char16_t code, int digits)
{
    return QString::number(code, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString escaped(const QString &title)
{
    QString out;
    out.reserve(title.size());
    for (const QChar c : title) {
        const char16_t code = c.unicode();
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (code < 0x20 || code == 0x7F)
            out += QLatin1String("\\x") + hex(code, 2);
        else if (c.category() == QChar::Other_Control || code == 0x2028 || code == 0x2029)
            out += QLatin1String("\\u{") + hex(code, 4) + QLatin1Char('}');
        else
            out += c;
    }
    return out;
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
    parser.process(app);

    const QStringList roots = parser.values(QStringLiteral("root"));
    const QDate from = QDate::fromString(parser.value(QStringLiteral("from")), Qt::ISODate);
    bool daysOk = false;
    const int days = parser.value(QStringLiteral("days")).toInt(&daysOk);
    if (roots.isEmpty() || !from.isValid() || !daysOk || days < 1 || days > 36600) {
        std::fprintf(stderr, "usage: plovik-dayquery --root DIR [--root DIR ...] --from YYYY-MM-DD [--days N]\n");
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
    // Never taken apart: the process ends after one query, and freeing
    // thousands of parsed events would take longer than the query.
    IcsFolderStore &store = *new IcsFolderStore(roots, options);
    const QDate last = from.addDays(days - 1);
    QList<CalendarEvent> events = store.eventsMatchingPredicate(
        store.predicateForEventsWithStartDate(from.startOfDay(), QDateTime(last, QTime(23, 59, 59)), std::nullopt));
    std::sort(events.begin(), events.end(), [](const CalendarEvent &a, const CalendarEvent &b) {
        if (a.startDate() != b.startDate())
            return a.startDate() < b.startDate();
        return a.title() < b.title();
    });
    const QString format = QStringLiteral("yyyy-MM-dd'T'HH:mm");
    for (const CalendarEvent &event : std::as_const(events)) {
        const QString title = escaped(event.title());
        const QByteArray line = (event.startDate().toLocalTime().toString(format) + QLatin1Char(' ')
                                 + event.endDate().toLocalTime().toString(format) + QLatin1Char(' ')
                                 + (event.isAllDay() ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char(' ') + title)
                                    .toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
