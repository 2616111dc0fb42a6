// One commit of several calendar files, alone in a process of its own, on
// the calendars "home" and "work" under ROOT:
//   icscommithelper ROOT split       retitles the series "Daily" of home
//                                    from 10 March 2026 on ("Later")
//   icscommithelper ROOT split-move  the same, with the rest moved to work
//   icscommithelper ROOT split-other the same, and "Other" of home retitled
//                                    ("Other later") in the same commit
//   icscommithelper ROOT move        moves the event "Single" to work
//   icscommithelper ROOT split-until the same as split (for a series that
//                                    ends by UNTIL)
//   icscommithelper ROOT raced-save  retitles "Single" ("Single saved")
//   icscommithelper ROOT raced-removal removes "Single"
// It ends 0 and prints "steps N KINDS", the number of the commit's steps on
// disk and their kinds (killatstep::kinds()).
// A step is a flush (fsync, fdatasync), a rename (or an exchange of names),
// a link or a removal of a file. With PLOVIK_KILL_AT_STEP=N in its
// environment the process kills itself (SIGKILL) at the commit's N-th step,
// before taking it. With PLOVIK_OUTSIDE_WRITE=NAME, another program writes
// the calendar file of that name (each title marked "Outside ") as a sync
// tool does, after the commit's last check of it and before the commit puts
// its new text in place or takes it away; the process kills itself at the
// step after that one.

#include "platform/ics/icsfolderstore.h"
#include "tests/support/killatstep.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

CalendarEvent titledOn(const IcsFolderStore &store, const QDate &day, const QString &title)
{
    for (const CalendarEvent &event : store.eventsMatchingPredicate(
             store.predicateForEventsWithStartDate(day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt))) {
        if (event.title() == title)
            return event;
    }
    return {};
}

EventCalendar calendarTitled(const IcsFolderStore &store, const QString &title)
{
    for (const EventCalendar &calendar : store.calendarsForEntityType(EventStore::EntityTypeEvent)) {
        if (calendar.title() == title)
            return calendar;
    }
    return {};
}

// As a sync tool writes: whole, under the name at once.
bool writeAsASyncTool(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray outside = file.readAll().replace("SUMMARY:", "SUMMARY:Outside ");
    file.close();
    QFile written(path + QStringLiteral(".sync"));
    if (!written.open(QIODevice::WriteOnly) || written.write(outside) != outside.size())
        return false;
    written.close();
    return std::rename(QFile::encodeName(written.fileName()).constData(), QFile::encodeName(path).constData()) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 64;
    const QByteArray mode = argv[2];
    IcsFolderStore::Options options;
    options.createMissing = false;
    const QString outside = qEnvironmentVariable("PLOVIK_OUTSIDE_WRITE");
    bool outsideWritten = false;
    options.afterLastCheck = [&](const QString &path) {
        if (outside.isEmpty() || QFileInfo(path).fileName() != outside)
            return;
        killatstep::disarm();
        outsideWritten = writeAsASyncTool(path);
        // The next step puts the new text in place or takes the file away.
        killatstep::killIn(2);
    };
    IcsFolderStore store(QStringList{QString::fromLocal8Bit(argv[1])}, options);
    const QDate day(2026, 3, 10);
    const bool single = mode == "move" || mode.startsWith("raced-");
    CalendarEvent event = titledOn(store, day, single ? QStringLiteral("Single") : QStringLiteral("Daily"));
    if (event.isNull())
        return 65;
    if (mode == "move" || mode == "split-move")
        event.setCalendar(calendarTitled(store, QStringLiteral("work")));
    if (!single)
        event.setTitle(QStringLiteral("Later"));
    if (mode == "raced-save")
        event.setTitle(QStringLiteral("Single saved"));
    StoreError error;
    if (mode == "split-other") {
        CalendarEvent other = titledOn(store, day, QStringLiteral("Other"));
        other.setTitle(QStringLiteral("Other later"));
        if (other.isNull() || !store.saveEvent(other, EventSpan::ThisEvent, false, &error))
            return 66;
    }
    killatstep::arm("PLOVIK_KILL_AT_STEP", killatstep::Steps::FileChanges);
    const bool done = mode == "raced-removal"
        ? store.removeEvent(event, EventSpan::ThisEvent, &error)
        : store.saveEvent(event, single ? EventSpan::ThisEvent : EventSpan::FutureEvents, true, &error);
    if (!done) {
        if (!outside.isEmpty())
            std::fprintf(stderr, outsideWritten ? "not killed after the outside write\n" : "no outside write\n");
        std::fprintf(stderr, "not saved: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    killatstep::disarm();
    std::printf("steps %d %s\n", killatstep::steps(), killatstep::kinds().c_str());
    return 0;
}
