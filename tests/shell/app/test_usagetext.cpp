// What `plovik --help` tells a newcomer: the arguments, the variables that
// decide what shows (the web engine's sandbox, the information screens'
// services) and where the files are kept, in lines a terminal shows whole.

#include "core/settings/infoendpoints.h"
#include "shell/app/usagetext.h"

#include <gtest/gtest.h>

namespace {

TEST(UsageText, NamesTheSandboxVariableEveryServiceAndTheFolders)
{
    const QString text = UsageText::text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Usage: plovik [URL]")));
    QStringList wanted{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1"),
                       QStringLiteral("PLOVIK_HOME"),
                       QStringLiteral("PLOVIK_CALENDAR_FOLDERS"),
                       QStringLiteral("PLOVIK_CONTACT_FOLDERS"),
                       QStringLiteral("settings             ~/.config/plovik"),
                       QStringLiteral("~/.local/share/plovik (ticks and stars in Documents)"),
                       QStringLiteral("cache                ~/.cache/plovik")};
    wanted += InfoEndpoints::variableNames();
    EXPECT_EQ(InfoEndpoints::variableNames().size(), 20);
    for (const QString &name : wanted)
        EXPECT_TRUE(text.contains(name)) << name.toStdString() << "\n" << text.toStdString();
    for (const QString &line : text.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), 80) << line.toStdString();
}

} // namespace
