// The desktop entry's shortcut actions rewritten to the chosen items.
#include "platform/shortcuts/desktopentryactions.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The executable path fills each %1 through QString::arg. Actions lists three managed ids
// (all-day, add, morning) and one unmanaged id, show-today. The main Exec ends in %u, and a test
// below shows the rewrite needs it.
const QString kEntry = QStringLiteral(R"([Desktop Entry]
Type=Application
Name=Plovik
Icon=plovik
Exec=%1 %u
Terminal=false
Categories=Office;Calendar;
MimeType=x-scheme-handler/plovik3;x-scheme-handler/plovik-x-callback;
Actions=all-day;add;morning;show-today;

[Desktop Action all-day]
Name=All-day event
Exec=%1 --shortcut=all-day

[Desktop Action add]
Name=Add event
Exec=%1 --shortcut=add

[Desktop Action morning]
Name=Morning
Exec=%1 --shortcut=morning

[Desktop Action show-today]
Name=Show today
Exec=%1 --activity=brenn.Plovik.showToday
)");

// These are the ids the rewrite may add or drop. show-today is not among them, so it survives
// every rewrite and is kept after the chosen ids.
const QStringList kManaged = {"all-day", "add", "morning", "afternoon", "evening", "speech"};

// Builds one Action per id with a plain name, a Japanese name that the checks read back as
// Name[ja], and the arguments "--shortcut=<id>". The rewrite puts the entry's executable before
// these arguments.
QList<DesktopEntryActions::Action> actions(const QStringList &ids)
{
    QList<DesktopEntryActions::Action> out;
    for (const QString &id : ids)
        out.append({id, "Name of " + id, "名前 " + id, "--shortcut=" + id});
    return out;
}

// The value of key in group, or a null text.
QString valueIn(const QString &text, const QString &group, const QString &key)
{
    bool inGroup = false;
    // A header line sets inGroup only on an exact match, so a key is found only inside its own
    // group. For example, "Exec" in "[Desktop Entry]" returns the main line with %u, not an
    // action's Exec.
    for (const QString &line : text.split('\n')) {
        if (line.startsWith('['))
            inGroup = line == group;
        else if (inGroup && line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    // The result is null when the group or key is absent, so the comparison with the expected text
    // fails.
    return {};
}

TEST(DesktopEntryActions, TheChosenItemsReplaceTheOldOnesAndOtherActionsStay)
{
    // Runs once with a plain path and once with a quoted path containing a space. Each action's
    // Exec must carry the path exactly as the main Exec has it, quotes included.
    for (const QString &exe : {QStringLiteral("/opt/plovik/plovik"), QStringLiteral("\"/opt/Plovik Test/plovik\"")}) {
        SCOPED_TRACE(exe.toStdString());
        const auto text = DesktopEntryActions::rewritten(kEntry.arg(exe), kManaged, actions({"speech", "add", "all-day"}));
        ASSERT_TRUE(text);
        // The chosen ids come first, in the order given, and the unmanaged show-today follows
        // them. morning is managed but not chosen, so it disappears from Actions and loses its
        // group.
        EXPECT_EQ(valueIn(*text, "[Desktop Entry]", "Actions"), "speech;add;all-day;show-today;");
        for (const QString id : {"speech", "add", "all-day"}) {
            const QString group = "[Desktop Action " + id + "]";
            EXPECT_EQ(valueIn(*text, group, "Exec"), exe + " --shortcut=" + id);
            EXPECT_EQ(valueIn(*text, group, "Name"), "Name of " + id);
            EXPECT_EQ(valueIn(*text, group, "Name[ja]"), "名前 " + id);
        }
        EXPECT_FALSE(text->contains("[Desktop Action morning]"));
        EXPECT_EQ(valueIn(*text, "[Desktop Action show-today]", "Exec"), exe + " --activity=brenn.Plovik.showToday");
        EXPECT_EQ(valueIn(*text, "[Desktop Entry]", "Exec"), exe + " %u");
        // Once more with the same items: the same text.
        EXPECT_EQ(DesktopEntryActions::rewritten(*text, kManaged, actions({"speech", "add", "all-day"})), text);
    }
}

TEST(DesktopEntryActions, NamesCannotBreakTheEntryAndOnlyOurEntryIsTouched)
{
    // The first name contains a newline and its Japanese name a literal backslash-n. The second id
    // contains a space and a closing bracket.
    QList<DesktopEntryActions::Action> odd = {{"add", "Add\nExec=rm -rf ~", "追加\\n", "--shortcut=add"},
                                              {"bad id]", "x", "x", "--shortcut=x"}};
    const auto text = DesktopEntryActions::rewritten(kEntry.arg("/usr/bin/plovik"), kManaged, odd);
    ASSERT_TRUE(text);
    // The newline became a space, so the text after it stays inside Name. The group's Exec is
    // still the one built from the arguments.
    EXPECT_EQ(valueIn(*text, "[Desktop Action add]", "Name"), "Add Exec=rm -rf ~");
    EXPECT_EQ(valueIn(*text, "[Desktop Action add]", "Exec"), "/usr/bin/plovik --shortcut=add");
    // An id that cannot form a valid group header is left out entirely, so Actions keeps only add
    // and show-today.
    EXPECT_FALSE(text->contains("bad id"));
    EXPECT_EQ(valueIn(*text, "[Desktop Entry]", "Actions"), "add;show-today;");

    // Each of the next three texts gets no result from rewritten. One handles a different scheme,
    // one's main Exec has no %u, and the last is empty.
    QString foreign = kEntry.arg("/usr/bin/other");
    foreign.replace("x-scheme-handler/plovik3;", "x-scheme-handler/other;");
    EXPECT_FALSE(DesktopEntryActions::rewritten(foreign, kManaged, actions({"add"})));
    QString noUrl = kEntry.arg("/usr/bin/plovik");
    noUrl.replace(" %u", "");
    EXPECT_FALSE(DesktopEntryActions::rewritten(noUrl, kManaged, actions({"add"})));
    EXPECT_FALSE(DesktopEntryActions::rewritten("", kManaged, actions({"add"})));
}

TEST(DesktopEntryActions, ARunWithItsOwnDataFolderLooksForTheEntryThere)
{
    // In the test environment the home folder acts as the data folder, so the entry is looked for
    // in its applications subfolder.
    EXPECT_EQ(DesktopEntryActions::installedEntryPath(), testenv::homeDir() + "/applications/plovik.desktop");
}

TEST(DesktopEntryActions, TheFileIsRewrittenInPlaceOrLeftAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/plovik.desktop";
    QString error;
    // Nothing exists at the path yet, so rewrite reports failure.
    EXPECT_FALSE(DesktopEntryActions::rewrite(path, kManaged, actions({"add"}), &error));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kEntry.arg("/usr/bin/plovik").toUtf8());
    file.close();
    ASSERT_TRUE(DesktopEntryActions::rewrite(path, kManaged, actions({"evening", "afternoon", "morning", "add"}), &error))
        << error.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    // The four ids appear in the order they were chosen, not in kManaged's order, with show-today
    // last.
    EXPECT_EQ(valueIn(text, "[Desktop Entry]", "Actions"), "evening;afternoon;morning;add;show-today;");

    // The check runs only when desktop-file-validate is installed and is skipped otherwise. A
    // non-zero exit prints the validator's output.
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    if (!validate.isEmpty()) {
        QProcess check;
        check.start(validate, {path});
        ASSERT_TRUE(check.waitForFinished(testenv::kHangGuardMs));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    }

    // A link is not followed.
    const QString link = dir.path() + "/link.desktop";
    // rewrite refuses the link even though its target is the valid entry just rewritten.
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_FALSE(DesktopEntryActions::rewrite(link, kManaged, actions({"add"}), &error));
}

} // namespace
