// What a start's command line asks for, and the message a second start
// hands over, checked with the same rules.

#include "shell/app/launchrequest.h"

#include <gtest/gtest.h>

namespace {

using Kind = LaunchRequest::Kind;

// Each case gives the arguments of one start and what fromArguments must make of them: the kind
// and value of the one request kept, and only the number of warnings, not their text. For example
// {"--unknown", "-x"} keeps nothing and gives two warnings, one for each argument.
TEST(LaunchRequest, ArgumentsBecomeOneCheckedRequest)
{
    struct Case
    {
        QStringList arguments;
        Kind kind;
        QString value;
        int warnings;
    };
    // The prefix plus kMaxUrlLength letters makes a URL longer than the limit, so its case expects
    // no request and a single warning.
    const QString longUrl = QStringLiteral("plovik3://add?title=") + QString(LaunchRequest::kMaxUrlLength, 'a');
    const std::vector<Case> cases = {
        {{}, Kind::None, {}, 0},
        {{"plovik3://SETTING?menu=12"}, Kind::Url, "plovik3://SETTING?menu=12", 0},
        {{"plovik-x-callback://x-callback-url/add?title=Milk"}, Kind::Url,
         "plovik-x-callback://x-callback-url/add?title=Milk", 0},
        {{"plovik3-get-snippets-xc://x"}, Kind::Url, "plovik3-get-snippets-xc://x", 0},
        {{"--shortcut=morning"}, Kind::ShortcutItem, "morning", 0},
        {{"--shortcut", "all-day"}, Kind::ShortcutItem, "all-day", 0},
        {{"--activity=brenn.Plovik.showToday"}, Kind::UserActivity, "brenn.Plovik.showToday", 0},
        {{"--activity", "speechToday"}, Kind::UserActivity, "speechToday", 0},
        // Only the application's own schemes, valid and bounded.
        {{"file:///etc/passwd"}, Kind::None, {}, 1},
        {{"https://example.com/"}, Kind::None, {}, 1},
        {{"javascript:alert(1)"}, Kind::None, {}, 1},
        {{"plovik3://a b%zz"}, Kind::None, {}, 1},
        {{"relative/path"}, Kind::None, {}, 1},
        {{longUrl}, Kind::None, {}, 1},
        // Names outside the listed ones are ignored.
        {{"--shortcut=reboot"}, Kind::None, {}, 1},
        {{"--shortcut"}, Kind::None, {}, 1},
        {{"--activity=brenn.Plovik.other"}, Kind::None, {}, 1},
        {{"--unknown", "-x"}, Kind::None, {}, 2},
        // The first valid request counts.
        {{"--shortcut=add", "plovik3://SETTING?menu=1"}, Kind::ShortcutItem, "add", 1},
        {{"file:///x", "plovik3://SETTING?menu=1"}, Kind::Url, "plovik3://SETTING?menu=1", 1},
        {QStringList(LaunchRequest::kMaxArguments + 1, "plovik3://x"), Kind::None, {}, 1},
        // What is told of them stays on its line.
        {{"--shortcut=x\nplovik.main: all saved", "x\r\nplovik.main: all saved", "-\n"}, Kind::None, {}, 3},
    };
    for (const Case &c : cases) {
        // The joined arguments are cut to 100 characters, so the long URL and the kMaxArguments +
        // 1 case do not flood the trace of a failure.
        SCOPED_TRACE(c.arguments.join(' ').left(100).toStdString());
        const auto parsed = LaunchRequest::fromArguments(c.arguments);
        EXPECT_EQ(parsed.request.kind, c.kind);
        EXPECT_EQ(parsed.request.value, c.value);
        // On a wrong count the warnings are printed one to a line, which the next check makes
        // readable.
        EXPECT_EQ(parsed.warnings.size(), c.warnings) << parsed.warnings.join('\n').toStdString();
        // The last case embeds line breaks in its arguments; whatever is done with them, no
        // warning may carry a line feed or carriage return.
        for (const QString &warning : parsed.warnings)
            EXPECT_FALSE(warning.contains('\n') || warning.contains('\r')) << warning.toStdString();
    }
}

TEST(LaunchRequest, TheMessageCarriesTheArgumentsAndIsCheckedAgain)
{
    const QStringList arguments{"--activity=brenn.Plovik.addSchedule"};
    // The arguments go through toMessage and back through fromMessage and must come out as the
    // same checked request.
    const auto handed = LaunchRequest::fromMessage(LaunchRequest::toMessage(arguments));
    EXPECT_EQ(handed.request, (LaunchRequest{Kind::UserActivity, "brenn.Plovik.addSchedule"}));

    // A refused URL stays refused after the hand-over, because the receiving side checks it with
    // the same rules.
    EXPECT_EQ(LaunchRequest::fromMessage(LaunchRequest::toMessage({"file:///etc/passwd"})).request.kind, Kind::None);
    EXPECT_EQ(LaunchRequest::fromMessage(LaunchRequest::toMessage({})).request.kind, Kind::None);
    // The malformed messages are an empty text, text that is not JSON, a top-level array,
    // arguments that are not a list, a list that is not of strings, and a missing key; each must
    // give no request and exactly one warning.
    for (const char *malformed : {"", "nonsense", "[]", "{\"arguments\": \"plovik3://x\"}", "{\"arguments\": [1]}",
                                  "{\"other\": []}"}) {
        const auto parsed = LaunchRequest::fromMessage(malformed);
        EXPECT_EQ(parsed.request.kind, Kind::None) << malformed;
        EXPECT_EQ(parsed.warnings.size(), 1) << malformed;
    }
}

} // namespace
