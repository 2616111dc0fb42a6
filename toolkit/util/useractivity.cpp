#include "toolkit/util/useractivity.h"

#include "core/foundation/localizer.h"

namespace {

UserActivity make(const QString &type, const QString &titleKey, const QString &phraseKey)
{
    UserActivity activity;
    activity.activityType = type;
    activity.titleKey = titleKey;
    activity.phraseKey = phraseKey;
    activity.title = L(titleKey);
    activity.suggestedInvocationPhrase = L(phraseKey);
    return activity;
}

} // namespace

UserActivity PlovikActivities::activityAddSchedule()
{
    return make(typeAddSchedule(), QStringLiteral("ActivityAddSchedule_title"),
                QStringLiteral("ActivityAddSchedule_suggest"));
}

UserActivity PlovikActivities::activityShowToday()
{
    return make(typeShowToday(), QStringLiteral("ActivityShowToday_title"),
                QStringLiteral("ActivityShowToday_suggest"));
}

UserActivity PlovikActivities::activitySpeechToday()
{
    return make(typeSpeechToday(), QStringLiteral("ActivitySpeechToday_title"),
                QStringLiteral("ActivitySpeechToday_suggest"));
}
