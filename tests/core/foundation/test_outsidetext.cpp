#include "core/foundation/outsidetext.h"

#include <gtest/gtest.h>

namespace {

TEST(OutsideText, EveryLineBreakAndControlIsEscapedAndNothingElse)
{
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {"plain text, ünïcode 日本語 😀", "plain text, ünïcode 日本語 😀"},
        {"two\nlines\r\n", "two\\nlines\\r\\n"},
        {"tab\there", "tab\\there"},
        {"escape\x1b[31m bell\x07 nul" + QString(QChar(0)) + " del\x7f", "escape\\x1B[31m bell\\x07 nul\\x00 del\\x7F"},
        {QString(QChar(0x85)) + QChar(0x2028) + QChar(0x2029), "\\u{0085}\\u{2028}\\u{2029}"},
        // Direction marks could show the line in another order than written.
        {QString("a") + QChar(0x202E) + "gnp.exe" + QChar(0x2066), "a\\u{202E}gnp.exe\\u{2066}"},
        // A backslash already in the text cannot pass for an escape.
        {"\\n is not a break", "\\\\n is not a break"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(OutsideText::escaped(c.text), c.expected);
        EXPECT_EQ(OutsideText::forLog(c.text), c.expected);
    }
}

TEST(OutsideText, ALogTextIsCutAtItsBoundOnWholeCharacters)
{
    EXPECT_EQ(OutsideText::forLog(QString(300, 'x')), QString(200, 'x') + QChar(0x2026));
    EXPECT_EQ(OutsideText::forLog(QString(80, 'x'), 80), QString(80, 'x'));
    // The bound counts what came, not its escapes.
    EXPECT_EQ(OutsideText::forLog(QString(5, '\n') + "tail", 5), QString("\\n").repeated(5) + QChar(0x2026));
    // Never half of a character beyond the basic plane.
    const QString faces = QString("😀").repeated(3);
    EXPECT_EQ(OutsideText::forLog(faces, 3), QString("😀") + QChar(0x2026));
    EXPECT_EQ(OutsideText::forLog(faces, 4), QString("😀😀") + QChar(0x2026));
}

} // namespace
