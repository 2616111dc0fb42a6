#pragma once

#include "platform/ics/icsadapter.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One calendar file, read and parsed on its own: nothing here touches a store,
// so that files can be read on worker threads.
struct IcsCalendarFile
{
    QByteArray text; // without a byte-order mark; empty when the file is skipped
    QList<IcsSeriesData> series;
    QString error; // why the file is skipped; empty when it was read
    // Why some of its rules are cut (beyond the file's work budget); the
    // file is read all the same.
    QString warning;

    bool isValid() const { return error.isEmpty(); }

    // Reads a regular file (never through a link) of at most maxSize bytes.
    static IcsCalendarFile read(const QString &path, qint64 maxSize);
    // Checks the text against the input bounds, parses it and plans its
    // rules within the file's work budget.
    static IcsCalendarFile parse(QByteArray text);

    // The warning for a series whose rules are cut, when planned or walked.
    static QString cutRuleWarning(const QString &uid)
    {
        return QStringLiteral("the event %1 takes too much work to repeat; cut").arg(uid);
    }

    // Work for planning the rules of one file, and of one series in it
    // (units of IcsWorkBudget).
    static constexpr qint64 kFileWork = 200000;
    static constexpr qint64 kSeriesWork = 100000;
};
