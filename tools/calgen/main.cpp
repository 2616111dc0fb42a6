// plovik-calgen --out DIR [--events N] [--seed S]: writes the benchmark calendar.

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
    parser.process(app);
    bool countOk = false;
    bool seedOk = false;
    const int events = parser.value(QStringLiteral("events")).toInt(&countOk);
    const quint32 seed = parser.value(QStringLiteral("seed")).toUInt(&seedOk);
    if (!parser.isSet(QStringLiteral("out")) || !countOk || events < 0 || !seedOk) {
        std::fprintf(stderr, "usage: plovik-calgen --out DIR [--events N] [--seed S]\n");
        return 2;
    }
    QString error;
    if (!CalendarGenerator::generate(parser.value(QStringLiteral("out")), events, seed, &error)) {
        std::fprintf(stderr, "plovik-calgen: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
