#include "shell/app/usagetext.h"

#include "core/settings/infoendpoints.h"

#include <QStringList>

namespace {

constexpr int kLineWidth = 78;
const QString kIndent = QStringLiteral("    ");

// The names, as many a line as fit.
QString wrapped(const QStringList &names)
{
    QString text;
    QString line = kIndent;
    for (const QString &name : names) {
        if (line.size() > kIndent.size() && line.size() + 1 + name.size() > kLineWidth) {
            text += line + QLatin1Char('\n');
            line = kIndent;
        }
        if (line.size() > kIndent.size())
            line += QLatin1Char(' ');
        line += name;
    }
    return text + line + QLatin1Char('\n');
}

} // namespace

QString UsageText::text()
{
    return QStringLiteral(
               "Usage: plovik [URL] [--shortcut=NAME] [--activity=TYPE]\n"
               "  URL       a plovik3:, plovik-x-callback: or plovik3-get-snippets-xc: URL\n"
               "  NAME      all-day, add, morning, afternoon, evening or speech\n"
               "  TYPE      brenn.Plovik.addSchedule, brenn.Plovik.showToday or speechToday\n"
               "When Plovik runs already, the running one takes the request.\n"
               "  --exit-after-first-paint  end once today's list is painted (start-up timing)\n"
               "\n"
               "Environment:\n"
               "  PLOVIK_HOME              one folder for all of Plovik's files (see Files)\n"
               "  PLOVIK_CALENDAR_FOLDERS  colon-separated folders of calendars, for example\n"
               "                           a CalDAV sync tool's\n"
               "  PLOVIK_CONTACT_FOLDERS   colon-separated folders of .vcf contacts\n"
               "  QTWEBENGINE_DISABLE_SANDBOX=1\n"
               "      shows the help and the blog where the web engine's sandbox cannot start\n"
               "      (for root, or in a container without user namespaces)\n"
               "  The information screens' services (https, or http to this machine); while\n"
               "  one is unset its screen says it is offline:\n")
        + wrapped(InfoEndpoints::variableNames())
        + QStringLiteral(
              "\n"
              "Files (with PLOVIK_HOME: its config, data, state and cache folders):\n"
              "  settings             ~/.config/plovik\n"
              "  calendars, ticks     ~/.local/share/plovik (ticks and stars in Documents)\n"
              "  reminders, crashes   ~/.local/state/plovik\n"
              "  cache                ~/.cache/plovik (may be removed; the next start reads\n"
              "                       every calendar file again)\n");
}
