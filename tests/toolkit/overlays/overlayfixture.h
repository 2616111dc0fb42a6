#pragma once

// A phone-sized window on screen, time that moves only when the test says so,
// and mouse gestures made of real events through the window.

#include "tests/support/environmentfixture.h"
#include "tests/support/mousedriver.h"
#include "tests/support/steppedtime.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

class OverlayTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        m_time.start();
        m_window = std::make_unique<QWidget>();
        m_window->resize(375, 667);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_time.advance(0);
    }

    void TearDown() override
    {
        m_window.reset();
        EnvironmentTest::TearDown();
    }

    QWidget *window() const { return m_window.get(); }

    void tap(QWidget *widget, QPoint at = {})
    {
        m_mouse.tap(widget, at.isNull() ? widget->rect().center() : at);
        m_time.advance(0);
    }

    // A click on the window at a point, delivered to whatever is on top there.
    void clickAt(QPoint inWindow) { tap(window(), inWindow); }

    // Presses at from (in the window), moves in steps to to while time goes
    // on, and releases there unless told not to.
    void drag(QPoint from, QPoint to, bool release = true)
    {
        m_mouse.press(window(), from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            m_mouse.moveTo(from + (to - from) * i / steps);
            m_time.advance(MouseDriver::kStepMs);
        }
        if (release)
            this->release();
        m_time.advance(0);
    }

    void release()
    {
        m_mouse.release();
        m_time.advance(0);
    }

    SteppedTime m_time{clock, SteppedTime::defaultStart()};
    MouseDriver m_mouse;
    std::unique_ptr<QWidget> m_window;
};
