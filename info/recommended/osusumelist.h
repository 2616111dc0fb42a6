#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The texts of one recommended application in one language.
struct OsusumeTexts
{
    QString icon; // address of the icon
    QString name;
    QString desc;
    QString url; // opened when the row is tapped

    bool operator==(const OsusumeTexts &) const = default;
};

// One recommended application: its key in the list document and its texts
// by language code, in the document's order.
struct OsusumeEntry
{
    QString key;
    QList<QPair<QString, OsusumeTexts>> languages;

    bool operator==(const OsusumeEntry &) const = default;
};

// The recommended-apps list document (a JSON object: application key ->
// language code -> texts) and its stored copy. Pure functions.
namespace OsusumeList {

// The entries of a reply body in the document's order, without the entry
// under exlID; entries and languages that are no objects and texts that are
// no strings are left out. nullopt when the body is no list document: not
// JSON, not an object at the top, or an error object (one with the key
// "error").
std::optional<QList<OsusumeEntry>> parse(const QByteArray &body, const QString &exlID);

// Fisher-Yates from the last position down, each position exchanged with
// the one that randomBelow(i + 1) names.
void shuffle(QList<OsusumeEntry> &entries, const std::function<int(int bound)> &randomBelow);

// The texts for the language: under its code in lower case, then in upper
// case, then under the first code the entry lists; empty texts when it
// lists none.
OsusumeTexts textsFor(const OsusumeEntry &entry, const QString &languageCode);

// The device's language code: the first preferred language without its region.
QString deviceLanguageCode();

// The stored form (a list of maps of texts), and back; stored entries that
// do not have that shape are left out.
QVariant toStored(const QList<OsusumeEntry> &entries);
QList<OsusumeEntry> fromStored(const QVariant &stored);

} // namespace OsusumeList
