// The text entry's snippet expansion: typed keys on a real text edit, over a
// snippet file in a temporary folder.
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/snippetlibrary.h"
#include "editing/snippets/snippetexpander.h"
#include "tests/support/environmentfixture.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

class SnippetExpanderTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        QFile file(dir.filePath("snippets.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"ttyl": "talk to you later", ";addr": "1 Main St\nSpringfield", "sig": "<b>not bold</b>"})");
        file.close();
        library = std::make_shared<SnippetLibrary>(file.fileName());
        UserDefManager::sharedManager()->setInteger(1, SettingsKeys::USERDEF_TE_0523);
        edit.resize(300, 200);
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        expander = new SnippetExpander(&edit, library);
    }

    // Keys as a keyboard sends them; a character beyond ASCII comes as its text.
    static void type(QWidget *widget, const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(widget, c.toLatin1());
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &release);
        }
    }
    void type(const QString &text) { type(&edit, text); }

    QTemporaryDir dir;
    std::shared_ptr<SnippetLibrary> library;
    QPlainTextEdit edit;
    SnippetExpander *expander = nullptr;
};

TEST_F(SnippetExpanderTest, ExpandsOnADelimiterAndOneUndoBringsTheAbbreviationBack)
{
    type("see you, ttyl ");
    EXPECT_EQ(edit.toPlainText(), "see you, talk to you later ");
    EXPECT_EQ(edit.textCursor().position(), edit.toPlainText().size());

    edit.undo();
    EXPECT_EQ(edit.toPlainText(), "see you, ttyl");
    edit.redo();
    EXPECT_EQ(edit.toPlainText(), "see you, talk to you later ");
}

TEST_F(SnippetExpanderTest, ExpandsWhereAnAbbreviationStandsAlone)
{
    const struct
    {
        const char *typed;
        const char *expected;
    } cases[] = {
        {"ttyl.", "talk to you later."},
        {"(ttyl)", "(talk to you later)"},
        {"xttyl ", "xttyl "},
        {"ttylx ", "ttylx "},
        {"ttyl", "ttyl"},
        {"TTYL ", "TTYL "},
        {"at ;addr ", "at 1 Main St\nSpringfield "},
        {"ttyl、", "talk to you later、"},
        // Plain text: no markup, nothing run.
        {"sig ", "<b>not bold</b> "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        edit.clear();
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.toPlainText(), QString::fromUtf8(c.expected));
    }
}

TEST_F(SnippetExpanderTest, AReturnExpandsFirstAndLeavesTheLineBreakToTheEntry)
{
    type("ttyl");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.toPlainText(), "talk to you later\n");
}

TEST_F(SnippetExpanderTest, NothingExpandsWhileExpansionIsOff)
{
    UserDefManager::sharedManager()->setInteger(0, SettingsKeys::USERDEF_TE_0523);
    type("ttyl ");
    EXPECT_EQ(edit.toPlainText(), "ttyl ");

    edit.clear();
    UserDefManager::sharedManager()->setInteger(1, SettingsKeys::USERDEF_TE_0523);
    SnippetLibrary::setExpansionSwitch(false);
    type("ttyl ");
    EXPECT_EQ(edit.toPlainText(), "ttyl ");

    // Nor over a selection, nor in a read-only entry.
    SnippetLibrary::setExpansionSwitch(true);
    edit.setPlainText("ttyl");
    edit.selectAll();
    EXPECT_FALSE(expander->expandBefore(" "));
    edit.setReadOnly(true);
    edit.moveCursor(QTextCursor::End);
    QTest::keyClick(&edit, Qt::Key_Space);
    EXPECT_EQ(edit.toPlainText(), "ttyl");
}

TEST_F(SnippetExpanderTest, WorksOnARichTextEntryAsPlainText)
{
    QTextEdit rich;
    rich.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rich));
    new SnippetExpander(&rich, library);
    type(&rich, "sig ");
    EXPECT_EQ(rich.toPlainText(), "<b>not bold</b> ");
    rich.undo();
    EXPECT_EQ(rich.toPlainText(), "sig");
}

} // namespace
