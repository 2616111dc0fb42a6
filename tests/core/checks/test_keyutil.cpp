#include "core/checks/keyutil.h"
#include "tests/support/dates.h"
#include "tests/support/environmentfixture.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using KeyUtilInLocales = EnvironmentTest;

TEST(KeyUtil, IdentifierPartTakesTextFromFirstColonAndCutsAtRid)
{
    struct Case
    {
        const char *identifier;
        const char *part;
    };
    const Case cases[] = {
        {"cal-1:ABCD-1234", ":ABCD-1234"},
        {"cal-1:ABCD-1234/RID=20240315T143000", ":ABCD-1234"},
        {"cal:a:b", ":a:b"},
        {"NOCOLON", "NOCOLON"},
        {"NOCOLON/RID=1", "NOCOLON"},
        {"cal:a/b//RID/RI/RID=1/RID=2", ":a/b//RID/RI"},
        {"cal:ends with a slash/", ":ends with a slash/"},
        {"cal:/RID", ":/RID"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeyUtil::identifierPart(QString::fromUtf8(c.identifier)), QString::fromUtf8(c.part))
            << c.identifier;
}

TEST(KeyUtil, KeyHasSeventeenCharacterDatePartThenBlankThenIdentifierPart)
{
    const QString key = KeyUtil::getKeyWithEventIdentifier(QStringLiteral("cal:ABCD-1234"),
                                                           at(2024, 3, 15, 14, 30));
    EXPECT_EQ(key, QStringLiteral("20240315_14:30:00 :ABCD-1234"));
    EXPECT_EQ(key.indexOf(u':', 17), 18);
    EXPECT_EQ(KeyUtil::datePart(key), QStringLiteral("20240315_14:30:00"));
    EXPECT_EQ(KeyUtil::keyIdentifierPart(key), QStringLiteral(":ABCD-1234"));
}

TEST(KeyUtil, DetachedOccurrenceSharesTheSeriesIdentifierPart)
{
    const QDateTime when = at(2024, 3, 15, 9);
    EXPECT_EQ(KeyUtil::getKeyWithEventIdentifier(QStringLiteral("c:UID/RID=20240315T090000"), when),
              KeyUtil::getKeyWithEventIdentifier(QStringLiteral("c:UID"), when));
}

TEST(KeyUtil, NoIdentifierMeansNoKey)
{
    EXPECT_TRUE(KeyUtil::getKeyWithEventIdentifier(QString(), at(2024, 3, 15)).isEmpty());
    EXPECT_TRUE(KeyUtil::getKeyWithEventIdentifier(QStringLiteral("cal:"), at(2024, 3, 15)).isEmpty());
    EXPECT_TRUE(KeyUtil::getKeyWithEventIdentifier(QStringLiteral("c:U"), QDateTime()).isEmpty());
    EXPECT_TRUE(KeyUtil::getKeyWithEventIdentifier(QStringLiteral("c:U\nV"), at(2024, 3, 15)).isEmpty());
    EXPECT_TRUE(KeyUtil::getKeyWithEventIdentifier(QStringLiteral("c:") + QString(2000, u'x'), at(2024, 3, 15)).isEmpty());
}

TEST_F(KeyUtilInLocales, KeyTextIgnoresTheLocaleCalendarAndDigits)
{
    setLocale(QLocale(QStringLiteral("ar_EG")));
    const QString arabic = KeyUtil::getKeyWithEventIdentifier(QStringLiteral("c:U"), at(2024, 3, 15, 9, 5, 7));
    setLocale(QLocale(QStringLiteral("th_TH")));
    const QString thai = KeyUtil::getKeyWithEventIdentifier(QStringLiteral("c:U"), at(2024, 3, 15, 9, 5, 7));
    EXPECT_EQ(arabic, QStringLiteral("20240315_09:05:07 :U"));
    EXPECT_EQ(thai, arabic);
}

TEST(KeyUtil, TargetDateIsStartOnItsOwnDayElseMidnightOfTheViewedDay)
{
    const QDateTime start = at(2024, 3, 15, 14, 30);
    EXPECT_EQ(KeyUtil::getTargetDate(at(2024, 3, 15, 8), start), start);
    EXPECT_EQ(KeyUtil::getTargetDate(at(2024, 3, 16, 8), start), at(2024, 3, 16));
    // An all-day event on its own day: its start, 00:00:00.
    EXPECT_EQ(KeyUtil::getTargetDate(at(2024, 3, 15, 23, 59), at(2024, 3, 15)), at(2024, 3, 15));
}

TEST(KeyUtil, TargetDayOnSpringForwardDayIsItsMidnight)
{
    // Europe/Berlin skips 02:00-03:00 on 31 March 2024; midnight still exists.
    const QDateTime target = KeyUtil::getTargetDate(at(2024, 3, 31, 12), at(2024, 3, 30, 22));
    EXPECT_EQ(target, at(2024, 3, 31));
    EXPECT_EQ(KeyUtil::getKeyWithEventIdentifier(QStringLiteral("c:U"), target),
              QStringLiteral("20240331_00:00:00 :U"));
}

TEST(KeyUtil, ShapeChecksAcceptOnlyWellFormedKeys)
{
    struct Case
    {
        QString key;
        bool current;
        bool old;
    };
    const Case cases[] = {
        {QStringLiteral("20240315_14:30:00 :ABCD"), true, false},
        {QStringLiteral("20240315 cal:ABCD"), false, true},
        {QStringLiteral("20240315 ABCD"), false, true},
        {QStringLiteral("20240315_14:30:00 "), false, false},
        {QStringLiteral("20240315_14:30:00 :"), false, false},
        {QStringLiteral("20241315_14:30:00 :A"), false, false},
        {QStringLiteral("20240315-14:30:00 :A"), false, false},
        {QStringLiteral("2024031x ABC"), false, false},
        {QStringLiteral("20240315_14:30:00 :A\nB"), false, false},
        {QStringLiteral("\u0662\u0660\u0662\u0664\u0660\u0663\u0661\u0665 A"), false, false},
        {QStringLiteral("20240315 ") + QString(2000, u'x'), false, false},
        {QString(), false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KeyUtil::isEventKey(c.key), c.current) << c.key.toStdString();
        EXPECT_EQ(KeyUtil::isOldEventKey(c.key), c.old) << c.key.toStdString();
    }
}

TEST(KeyUtil, DatePartParsing)
{
    // Europe/Berlin: 02:00-03:00 is skipped on 31 March 2024 and repeated on 27 October 2024.
    const struct
    {
        const char *datePart;
        QDateTime instant;
    } wallTimes[] = {
        {"20240315_14:30:00", at(2024, 3, 15, 14, 30)},
        {"20240331_02:30:00", QDateTime(QDate(2024, 3, 31), QTime(1, 30), QTimeZone::utc())}, // offset before the gap
        {"20241027_02:30:00", QDateTime(QDate(2024, 10, 27), QTime(0, 30), QTimeZone::utc())}, // first occurrence
        {"20241027_01:59:59", QDateTime(QDate(2024, 10, 26), QTime(23, 59, 59), QTimeZone::utc())},
        {"20241027_03:00:00", QDateTime(QDate(2024, 10, 27), QTime(2, 0), QTimeZone::utc())},
    };
    for (const auto &w : wallTimes) {
        const QDateTime parsed = KeyUtil::parseDatePart(QString::fromLatin1(w.datePart));
        EXPECT_TRUE(parsed.isValid()) << w.datePart;
        EXPECT_EQ(parsed.toUTC(), w.instant.toUTC()) << w.datePart;
        // Tables read back keep such keys.
        EXPECT_TRUE(KeyUtil::isEventKey(QString::fromLatin1(w.datePart) + QStringLiteral(" :U"))) << w.datePart;
    }
    EXPECT_FALSE(KeyUtil::parseDatePart(QStringLiteral("20240315_25:30:00")).isValid());
    EXPECT_FALSE(KeyUtil::parseDatePart(QStringLiteral("2024031")).isValid());
    EXPECT_EQ(KeyUtil::parseOldDatePart(QStringLiteral("20240315")), QDate(2024, 3, 15));
    EXPECT_FALSE(KeyUtil::parseOldDatePart(QStringLiteral("20240230")).isValid());
}

} // namespace
