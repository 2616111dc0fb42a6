// The .desktop file as the run command installs it: the desktop finds Plovik
// for its three URL schemes, and every action starts it with a request it
// accepts.

#include "platform/desktop/schemehandlerlookup.h"
#include "shell/app/launchrequest.h"
#include "shell/commands/shortcutitems.h"
#include "tests/support/testenvironment.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Installs the entry for exe into home's folders; the entry's text.
QString installEntry(const QTemporaryDir &home, const QString &exe)
{
    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    install.setProcessEnvironment(env);
    install.start("bash", {PLOVIK_SOURCE_DIR "/scripts/install-desktop-entry.sh", exe, PLOVIK_APP_ICON});
    EXPECT_TRUE(install.waitForFinished(testenv::kHangGuardMs));
    EXPECT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    QFile entry(home.path() + "/data/applications/plovik.desktop");
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(entry.readAll());
}

TEST(DesktopEntry, RegistersTheSchemesAndActionsTheApplicationAccepts)
{
    // A path with a blank is quoted; a plain one stays bare, as older openers
    // take the first word of Exec as it stands.
    const std::vector<std::pair<QString, QString>> paths = {
        {"/opt/plovik/plovik", "/opt/plovik/plovik "},
        {"/opt/Plovik Test/plovik", "\"/opt/Plovik Test/plovik\" "},
    };
    for (const auto &[exe, execStart] : paths) {
        SCOPED_TRACE(exe.toStdString());
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString text = installEntry(home, exe);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(QFile::exists(home.path() + "/data/icons/hicolor/128x128/apps/plovik.png"));

        const XdgSchemeHandlerLookup lookup({{home.path() + "/config"}, {home.path() + "/data"}});
        for (const char *scheme : {"plovik3", "plovik-x-callback", "plovik3-get-snippets-xc"})
            EXPECT_EQ(lookup.handlerFor(scheme), "plovik.desktop") << scheme;

        int actions = 0;
        for (const QString &line : text.split('\n')) {
            if (!line.startsWith("Exec="))
                continue;
            ASSERT_TRUE(line.mid(5).startsWith(execStart)) << line.toStdString();
            const QStringList arguments = line.mid(5 + execStart.size()).split(' ', Qt::SkipEmptyParts);
            if (arguments == QStringList{"%u"})
                continue; // the URL the desktop passes
            const auto parsed = LaunchRequest::fromArguments(arguments);
            EXPECT_NE(parsed.request.kind, LaunchRequest::Kind::None) << line.toStdString();
            EXPECT_TRUE(parsed.warnings.isEmpty()) << line.toStdString();
            ++actions;
        }
        EXPECT_EQ(actions, ShortcutItems::names().size() + 1);

        const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
        if (!validate.isEmpty()) {
            QProcess check;
            check.start(validate, {home.path() + "/data/applications/plovik.desktop"});
            ASSERT_TRUE(check.waitForFinished(testenv::kHangGuardMs));
            EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
        }
    }
}

} // namespace
