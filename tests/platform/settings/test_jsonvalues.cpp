#include "platform/settings/jsonvalues.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// What the store wrote before it wrote the text itself.
QByteArray documentText(const QHash<QString, QVariant> &members)
{
    QJsonObject object;
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        object.insert(it.key(), JsonValues::encode(it.value()));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QVariant readBack(const QByteArray &text, const QString &key)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return JsonValues::decode(document.object().value(key));
}

TEST(JsonValues, ObjectTextIsTheDocumentsTextAndReadsBackToTheSameValues)
{
    const QDateTime date(QDate(2026, 3, 4), QTime(10, 15, 30, 250), QTimeZone::utc());
    QVariantMap table;
    for (int i = 0; i < 50; ++i)
        table.insert(QStringLiteral("20260304_09:%1:00 cal:uid-%2").arg(i % 60, 2, 10, QLatin1Char('0')).arg(i),
                     QStringLiteral("*"));
    const struct
    {
        const char *name;
        QVariant value;
    } cases[] = {
        {"plain text", QStringLiteral("abc")},
        {"empty text", QString()},
        {"quotes and backslashes", QStringLiteral("a\"b\\c\"")},
        {"control characters", QStringLiteral("\b\f\n\r\t") + QChar(0x01) + QChar(0x1f) + QChar(0x7f)},
        {"non-ASCII", QStringLiteral("チェック \u00e9 \U0001F600 \u2028")},
        {"unpaired surrogates", QString(QChar(0xd800)) + QStringLiteral("x") + QChar(0xdc00) + QChar(0xd83d)},
        {"true", true},
        {"false", false},
        {"integer", QVariant::fromValue<qint64>(-1234567890123LL)},
        {"largest exact integer", QVariant::fromValue<qint64>(9007199254740991LL)},
        {"double", 0.1},
        {"integral double", 3.0},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"not a number", std::nan("")},
        {"date", date},
        {"list", QVariantList{1, QStringLiteral("two"), QVariantList{}, QVariantMap{}, date}},
        {"text list", QStringList{QStringLiteral("a"), QStringLiteral("b\"")}},
        {"empty list", QVariantList{}},
        {"empty map", QVariantMap{}},
        {"nested", QVariantMap{{QStringLiteral("k\"ey"), QVariantMap{{QStringLiteral("x"), QVariantList{true, 2.5}}}}}},
        {"tick table", table},
    };
    QHash<QString, QVariant> all;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QString::fromLatin1(c.name);
        const QHash<QString, QVariant> one{{key, c.value}};
        EXPECT_EQ(JsonValues::objectText(one), documentText(one));
        EXPECT_EQ(readBack(JsonValues::objectText(one), key), readBack(documentText(one), key));
        all.insert(key, c.value);
    }
    // Members come sorted, as the document sorts them.
    EXPECT_EQ(JsonValues::objectText(all), documentText(all));
    EXPECT_EQ(JsonValues::objectText({}), documentText({}));
}

} // namespace
