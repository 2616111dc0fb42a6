#include "toolkit/gestures/inputblocker.h"

#include "tests/support/environmentfixture.h"
#include "tests/support/mousedriver.h"
#include "tests/support/steppedtime.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class InputBlockerTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        time.start();
        button.resize(100, 40);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    }
    void TearDown() override
    {
        while (blocker().isBlocking())
            blocker().end();
        EnvironmentTest::TearDown();
    }
    static InputBlocker &blocker() { return InputBlocker::instance(); }

    SteppedTime time{clock, SteppedTime::defaultStart()};
    QPushButton button;
    MouseDriver mouse;
};

TEST_F(InputBlockerTest, BlocksPressesAndKeysUntilItsEnd)
{
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QSignalSpy ended(&blocker(), &InputBlocker::ended);
    blocker().begin();
    mouse.tap(&button, {50, 20});
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 0);

    blocker().end();
    ASSERT_EQ(ended.count(), 1);
    EXPECT_FALSE(ended.at(0).at(0).toBool());
    mouse.tap(&button, {50, 20});
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(InputBlockerTest, NestedBlocksNeedEveryEnd)
{
    blocker().begin();
    blocker().begin();
    blocker().end();
    EXPECT_TRUE(blocker().isBlocking());
    blocker().end();
    EXPECT_FALSE(blocker().isBlocking());
    blocker().end(); // one too many does no harm
    EXPECT_FALSE(blocker().isBlocking());
}

TEST_F(InputBlockerTest, DeadlineEndsAForgottenBlock)
{
    blocker().begin(10000);
    time.advance(1000);
    blocker().begin(20); // cannot shorten the first
    EXPECT_EQ(blocker().remainingMs(), 9000);
    blocker().begin(9500); // but can lengthen it
    EXPECT_EQ(blocker().remainingMs(), 9500);
    blocker().end();
    blocker().end();
    blocker().end();

    QSignalSpy ended(&blocker(), &InputBlocker::ended);
    blocker().begin(30);
    EXPECT_TRUE(blocker().isBlocking());
    time.advance(29);
    EXPECT_TRUE(blocker().isBlocking());
    time.advance(1);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_TRUE(ended.at(0).at(0).toBool());
    EXPECT_FALSE(blocker().isBlocking());
    EXPECT_EQ(blocker().remainingMs(), 0);
}

TEST_F(InputBlockerTest, AReleaseOfAPressMadeBeforeTheBlockStillArrives)
{
    QSignalSpy clicked(&button, &QPushButton::clicked);
    mouse.press(&button, {50, 20});
    blocker().begin();
    mouse.release();
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(button.isDown());
}

TEST_F(InputBlockerTest, ClicksMadeByCodeAreNotBlocked)
{
    QSignalSpy clicked(&button, &QPushButton::clicked);
    blocker().begin();
    button.click();
    EXPECT_EQ(clicked.count(), 1);
}

} // namespace
