#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What one start of the application asks of the running one, from its
// command line:
//   plovik [URL] [--shortcut=NAME] [--activity=TYPE]
// URL is one of the application's own schemes, NAME a shortcut item of the
// menu (all-day, add, morning, afternoon, evening, speech) and TYPE a user
// activity. The first valid request counts; everything else is ignored with
// a warning. A second start sends its arguments as they are and the running
// one checks them again with the same rules.
struct LaunchRequest
{
    enum class Kind { None, Url, ShortcutItem, UserActivity };

    static constexpr int kMaxUrlLength = 8192;
    static constexpr int kMaxArguments = 8;

    Kind kind = Kind::None;
    // The URL text, the item's name or the activity's type.
    QString value;

    struct Parsed;
    // Arguments without the program name.
    static Parsed fromArguments(const QStringList &arguments);
    static Parsed fromMessage(const QByteArray &message);
    static QByteArray toMessage(const QStringList &arguments);

    static const QStringList &activityTypes();

    bool operator==(const LaunchRequest &) const = default;
};

struct LaunchRequest::Parsed
{
    LaunchRequest request;
    // Why each ignored argument was ignored.
    QStringList warnings;
};
