// plovik-calgen --out DIR [--events N] [--seed S] [--recurring PERCENT]: writes the benchmark calendar.

#include "tools/calgen/calendargenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a deterministic test calendar of .ics folders."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Root folder to write."), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("events"), QStringLiteral("Number of events (10000)."), QStringLiteral("N"),
                      QStringLiteral("10000")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed (1)."), QStringLiteral("S"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("recurring"), QStringLiteral("Percent of repeating series (10)."),
                      QStringLiteral("PERCENT"), QStringLiteral("10")});
    parser.process(app);
    bool countOk = false;
    bool seedOk = false;
    bool recurringOk = false;
    const int events = parser.value(QStringLiteral("events")).toInt(&countOk);
    const quint32 seed = parser.value(QStringLiteral("seed")).toUInt(&seedOk);
    const int recurring = parser.value(QStringLiteral("recurring")).toInt(&recurringOk);
    if (!parser.isSet(QStringLiteral("out")) || !countOk || events < 0 || !seedOk || !recurringOk || recurring < 0
        || recurring > 100) {
        std::fprintf(stderr, "usage: plovik-calgen --out DIR [--events N] [--seed S] [--recurring PERCENT]\n");
        return 2;
    }
    QString error;
    if (!CalendarGenerator::generate(parser.value(QStringLiteral("out")), events, seed, &error, recurring)) {
        std::fprintf(stderr, "plovik-calgen: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
