#pragma once

#include <QString>

// An activity the screens offer for search and prediction. There is no
// suggestion service on the desktop: the type texts name the three outside
// requests (the desktop actions start the application with one of them).
struct UserActivity
{
    QString activityType;
    QString titleKey;
    QString phraseKey;
    QString title;             // localised titleKey
    QString suggestedInvocationPhrase; // localised phraseKey
    bool eligibleForSearch = true;
    bool eligibleForPrediction = true;
};

// The application's three activity types and their factories.
class PlovikActivities
{
public:
    static QString typeAddSchedule() { return QStringLiteral("brenn.Plovik.addSchedule"); }
    static QString typeShowToday() { return QStringLiteral("brenn.Plovik.showToday"); }
    static QString typeSpeechToday() { return QStringLiteral("speechToday"); }

    static UserActivity activityAddSchedule();
    static UserActivity activityShowToday();
    static UserActivity activitySpeechToday();
};
