#include "tools/calgen/calendargenerator.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <random>

namespace {

const char *const kZones[] = {"Europe/Berlin", "America/New_York", "Asia/Tokyo", "Europe/London", nullptr /* UTC */,
                              "" /* floating */};

class Writer
{
public:
    explicit Writer(quint32 seed) : m_random(seed) {}

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    static QByteArray stamp(const QDateTime &wall, const char *zone, bool date)
    {
        if (date)
            return ";VALUE=DATE:" + wall.date().toString(QStringLiteral("yyyyMMdd")).toLatin1();
        const QByteArray text = wall.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
        if (!zone)
            return ":" + text + "Z";
        if (!*zone)
            return ":" + text;
        return QByteArray(";TZID=") + zone + ":" + text;
    }

    // UNTIL in the form its DTSTART asks: a date for an all-day start, a
    // local time for a floating one, else a UTC time.
    static QByteArray until(const QDateTime &wall, const char *zone, bool date)
    {
        if (date)
            return wall.date().toString(QStringLiteral("yyyyMMdd")).toLatin1();
        if (zone && !*zone)
            return wall.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
        return wall.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    }

    QByteArray event(int index, bool recurring)
    {
        const QByteArray uid = "gen-" + QByteArray::number(index) + "@plovik.test";
        const bool allDay = pick(0, 9) == 0;
        const char *zone = kZones[pick(0, 5)];
        const QDate day = QDate(2025, 1, 1).addDays(pick(0, recurring ? 700 : 1000));
        const QDateTime start(day, QTime(pick(6, 20), pick(0, 3) * 15));
        const int minutes = 15 * pick(1, 8);
        QByteArray body = "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:Event "
            + QByteArray::number(index) + "\r\nDTSTART" + stamp(start, zone, allDay) + "\r\n";
        body += allDay ? "DTEND" + stamp(start.addDays(pick(1, 3)), zone, true) + "\r\n"
                       : "DTEND" + stamp(start.addSecs(60 * minutes), zone, false) + "\r\n";
        if (pick(0, 4) == 0)
            body += "LOCATION:Room " + QByteArray::number(pick(1, 40)) + "\r\n";
        QByteArray overrides;
        if (recurring) {
            const int kind = pick(0, 9);
            const char *frequency = kind < 2 ? "DAILY" : kind < 7 ? "WEEKLY" : "MONTHLY";
            const int step = kind < 2 ? 1 : kind < 7 ? 7 : 30;
            QByteArray rule = QByteArray("RRULE:FREQ=") + frequency;
            const int end = pick(0, 9);
            if (end < 4)
                rule += ";COUNT=" + QByteArray::number(pick(5, 60));
            else if (end < 7)
                rule += ";UNTIL=" + until(start.addDays(qint64(step) * pick(5, 60)), zone, allDay);
            body += rule + "\r\n";
            for (int n = pick(0, 3); n > 0; --n) {
                const QDateTime skipped = start.addDays(qint64(step) * pick(1, 4));
                body += "EXDATE" + stamp(skipped, zone, allDay) + "\r\n";
            }
            if (pick(0, 2) == 0) {
                const QDateTime original = start.addDays(qint64(step) * 5);
                const QDateTime moved = original.addSecs(3600 * pick(1, 5));
                overrides = "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20250101T000000Z\r\nRECURRENCE-ID"
                    + stamp(original, zone, allDay) + "\r\nSUMMARY:Event " + QByteArray::number(index)
                    + " (moved)\r\nDTSTART" + stamp(allDay ? original : moved, zone, allDay) + "\r\nDTEND"
                    + stamp(allDay ? original.addDays(1) : moved.addSecs(60 * minutes), zone, allDay)
                    + "\r\nEND:VEVENT\r\n";
            }
        }
        body += "END:VEVENT\r\n";
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Plovik//Generator//EN\r\n" + body + overrides
            + "END:VCALENDAR\r\n";
    }

private:
    std::mt19937 m_random;
};

bool writeFile(const QString &path, const QByteArray &content, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool CalendarGenerator::generate(const QString &root, int eventCount, quint32 seed, QString *error,
                                 int recurringPercent)
{
    static const char *const colors[] = {"#3a87ad", "#e06c75", "#98c379", "#d19a66"};
    Writer writer(seed);
    for (int calendar = 0; calendar < 4; ++calendar) {
        const QString folder = root + QStringLiteral("/calendar%1").arg(calendar + 1);
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("cannot create %1").arg(folder);
            return false;
        }
        if (!writeFile(folder + QStringLiteral("/displayname"), "Calendar " + QByteArray::number(calendar + 1) + "\n", error)
            || !writeFile(folder + QStringLiteral("/color"), QByteArray(colors[calendar]) + "\n", error))
            return false;
    }
    for (int index = 0; index < eventCount; ++index) {
        // Spread evenly: at 10 % every tenth event, at 50 % every second.
        const bool recurring = qint64(index) * recurringPercent % 100 < recurringPercent;
        const QString path = root + QStringLiteral("/calendar%1/event-%2.ics").arg(index % 4 + 1).arg(index, 5, 10, QLatin1Char('0'));
        if (!writeFile(path, writer.event(index, recurring), error))
            return false;
    }
    return true;
}
