#pragma once

#include <QString>
#include <QUrl>

#include <memory>

class ScheduledTick;
class TickScheduler;

// What a command URL asks of the application's screens. Main thread.
class SchemeCommandHost
{
public:
    virtual ~SchemeCommandHost() = default;

    // Shows the settings tab and opens its setting menuNo (0 to 46).
    virtual void swithSettingTabWithMenuNo(int menuNo) = 0;
    // Opens the editor on a new event of the current list's day with these
    // texts (empty: none); false when no list can add one now.
    virtual bool addEventFromScheme(const QString &title, const QString &notes) = 0;
};

// The client of the snippet service, which brings back the result of a
// snippet fetch by the snippet-return scheme.
class SnippetClient
{
public:
    struct Result
    {
        bool taken = false;
        bool cancelled = false;
        QString error;
    };

    virtual ~SnippetClient() = default;
    virtual Result handleGetSnippetsURL(const QUrl &url) = 0;
    // The client's own switch for expanding snippets.
    virtual void setExpansionEnabled(bool enabled) = 0;
};

// The entry of every URL of the application's schemes: a snippet return
// goes to the snippet client; any other URL is kept as the stored command
// (its command word, its parameter pieces, whether it came with the
// x-callback scheme) and runs 0.1 s later. "SETTING" opens a setting
// (0 <= n <= 46); any other command with parameters adds an event from
// them and keeps its return trip (XCallbackReturn). The stored command and
// its parameters are cleared at every URL and after every run. Main thread.
class SchemeCommands
{
public:
    static constexpr int kLunchDelayMs = 100;
    static constexpr int kMaxSettingMenu = 46;

    SchemeCommands(SchemeCommandHost &host, std::shared_ptr<TickScheduler> scheduler);
    ~SchemeCommands();

    void setSnippetClient(std::shared_ptr<SnippetClient> client) { m_snippets = std::move(client); }

    // False only when the text is not a URL of the application's schemes.
    bool openURL(const QString &text);
    // Runs the stored command.
    void schemeLunch();

    // The number a "SETTING" parameter piece names: its value after "=" read
    // as a leading (signed) integer, 0 without digits; nullopt when the piece
    // does not hold exactly one "=".
    static std::optional<qint64> settingNumber(const QString &piece);

private:
    bool takeSnippetReturn(const QUrl &url);

    SchemeCommandHost &m_host;
    std::shared_ptr<TickScheduler> m_scheduler;
    std::shared_ptr<SnippetClient> m_snippets;
    std::unique_ptr<ScheduledTick> m_lunch;
};
