// What a block over its budget, or a query over its cap, gives each calendar
// and each file: a calendar or file that floods the weeks is cut to its
// share, never the others (IcsBlockFiller, IcsOccurrenceBlocks).

#include "platform/ics/icsblockfiller.h"

#include <algorithm>
#include <numeric>

namespace {

using namespace IcsStore;

// Work and occurrences, as the store's allowances count them.
struct Amounts
{
    qint64 work;
    qint64 occurrences;
};

// Serves each in order (the least asking first): each may take up to an
// even share of what is left, and what one leaves goes to those after it.
// take(which, share) answers what it took; the answer is what all took.
template <typename Take>
Amounts serveInTurn(const std::vector<size_t> &order, const Amounts &budget, const Take &take)
{
    Amounts left = budget;
    for (size_t k = 0; k < order.size(); ++k) {
        const qint64 others = qint64(order.size() - k);
        const Amounts taken = take(order[k], Amounts{left.work / others, left.occurrences / others});
        left.work -= taken.work;
        left.occurrences -= taken.occurrences;
    }
    return {budget.work - left.work, budget.occurrences - left.occurrences};
}

// Files grouped by their calendars, each group and each file in it in the
// order of what they ask for, least first (ties in the files' order).
struct ByCalendar
{
    std::vector<QString> calendars;
    std::vector<size_t> calendarOrder;
    std::vector<std::vector<size_t>> files; // of each calendar
};

ByCalendar byCalendar(const std::vector<const QString *> &calendarOfFile, const std::vector<double> &asks)
{
    ByCalendar grouped;
    QHash<QString, size_t> at;
    std::vector<double> calendarAsks;
    for (size_t f = 0; f < calendarOfFile.size(); ++f) {
        const auto found = at.constFind(*calendarOfFile[f]);
        size_t c = found != at.constEnd() ? found.value() : grouped.calendars.size();
        if (c == grouped.calendars.size()) {
            at.insert(*calendarOfFile[f], c);
            grouped.calendars.push_back(*calendarOfFile[f]);
            grouped.files.emplace_back();
            calendarAsks.push_back(0);
        }
        grouped.files[c].push_back(f);
        calendarAsks[c] += asks[f];
    }
    const auto leastFirst = [](const std::vector<double> &of) {
        return [&of](size_t a, size_t b) { return of[a] < of[b]; };
    };
    for (std::vector<size_t> &files : grouped.files)
        std::stable_sort(files.begin(), files.end(), leastFirst(asks));
    grouped.calendarOrder.resize(grouped.calendars.size());
    std::iota(grouped.calendarOrder.begin(), grouped.calendarOrder.end(), size_t(0));
    std::stable_sort(grouped.calendarOrder.begin(), grouped.calendarOrder.end(), leastFirst(calendarAsks));
    return grouped;
}

// Each calendar an even share of the budget, each file of a calendar an
// even share of the calendar's, the least asking first; serve(file, share,
// &cut) answers what the file took, and whether its share cut it. The
// calendars cut, and what all took.
template <typename Serve>
QStringList shareOut(const ByCalendar &grouped, const Amounts &budget, const Serve &serve, Amounts *taken = nullptr)
{
    QStringList cut;
    const Amounts all = serveInTurn(grouped.calendarOrder, budget, [&](size_t c, const Amounts &calendarShare) {
        bool calendarCut = false;
        const Amounts taken = serveInTurn(grouped.files[c], calendarShare, [&](size_t f, const Amounts &share) {
            bool fileCut = false;
            const Amounts took = serve(f, share, &fileCut);
            calendarCut = calendarCut || fileCut;
            return took;
        });
        if (calendarCut)
            cut.append(grouped.calendars[c]);
        return taken;
    });
    if (taken)
        *taken = all;
    return cut;
}

} // namespace

IcsBlockFilling::Filled IcsBlockFiller::fillShared(Block &b, qint64 from, qint64 to, const IcsSeriesInOrder &ordered,
                                                   const Allowance &budget)
{
    // What each file asks for is told by its series' rules, before they are
    // walked: about one instance a series, and so many a day it repeats.
    const QList<const IcsStoredSeries *> &series = ordered.series;
    const double days = double(to - from) / double(kDay) + 1;
    std::vector<const QString *> calendarOfFile;
    std::vector<double> asks;
    for (const IcsSeriesInOrder::FileRun &run : ordered.files) {
        double ask = 0;
        for (qsizetype i = run.first; i < run.last; ++i)
            ask += 1 + series[i]->dailyRate * days + double(series[i]->data.overrides.size());
        calendarOfFile.push_back(&series[run.first]->calendarIdentifier);
        asks.push_back(ask);
    }
    Filled filled;
    const Allowance unbounded{LLONG_MAX / 4, LLONG_MAX / 4};
    Amounts taken{0, 0};
    filled.cutCalendars = shareOut(byCalendar(calendarOfFile, asks), Amounts{budget.work, budget.occurrences},
                                   [&](size_t f, const Amounts &share, bool *cutByShare) {
        const IcsSeriesInOrder::FileRun &run = ordered.files[f];
        const Allowance own = IcsOccurrenceBlocks::fileAllowance(run.held);
        const Allowance granted{std::min(own.work, share.work), std::min(own.occurrences, share.occurrences)};
        Allowance file = granted;
        for (qsizetype i = run.first; i < run.last; ++i) {
            Allowance all = unbounded;
            const Cut cut = IcsOccurrenceBlocks::expand(*series[i], from, to, &b.items, &file, &all);
            // The file's share ran out before its own budget did.
            const bool shareBound = (cut == Cut::FileOccurrences && share.occurrences < own.occurrences)
                || (cut == Cut::FileWork && share.work < own.work);
            if (shareBound)
                *cutByShare = true;
            else if (cut != Cut::None)
                warnCut(*series[i], cut);
        }
        return Amounts{granted.work - file.work, granted.occurrences - file.occurrences};
    }, &taken);
    filled.work = taken.work;
    filled.cut = !filled.cutCalendars.isEmpty();
    return filled;
}

std::vector<const IcsOccurrenceBlocks::Occurrence *>
IcsOccurrenceBlocks::shareOutOccurrences(const std::vector<const Occurrence *> &found, qint64 most,
                                         QStringList *cutCalendars) const
{
    // Each occurrence's file, by its series.
    QHash<const IcsStoredSeries *, size_t> fileOfSeries;
    QHash<QString, size_t> fileAt;
    std::vector<const QString *> calendarOfFile;
    std::vector<double> counts;
    std::vector<size_t> fileOf;
    fileOf.reserve(found.size());
    for (const Occurrence *item : found) {
        auto known = fileOfSeries.constFind(item->series);
        if (known == fileOfSeries.constEnd()) {
            auto file = fileAt.constFind(item->series->path);
            if (file == fileAt.constEnd()) {
                file = fileAt.insert(item->series->path, calendarOfFile.size());
                calendarOfFile.push_back(&item->series->calendarIdentifier);
                counts.push_back(0);
            }
            known = fileOfSeries.insert(item->series, file.value());
        }
        fileOf.push_back(known.value());
        ++counts[known.value()];
    }
    std::vector<qint64> quota(counts.size());
    *cutCalendars = shareOut(byCalendar(calendarOfFile, counts), Amounts{0, most},
                             [&](size_t f, const Amounts &share, bool *cutByShare) {
        quota[f] = std::min(qint64(counts[f]), share.occurrences);
        *cutByShare = quota[f] < qint64(counts[f]);
        return Amounts{0, quota[f]};
    });
    // The first ones of each file in the query's order.
    std::vector<const Occurrence *> kept;
    kept.reserve(size_t(most));
    for (size_t i = 0; i < found.size(); ++i) {
        if (quota[fileOf[i]] > 0) {
            --quota[fileOf[i]];
            kept.push_back(found[i]);
        }
    }
    return kept;
}
