#pragma once

// A phone-sized window on screen, time that moves only when the test says so,
// and mouse gestures made of real events.

#include "tests/support/steppedtime.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

class OverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(375, 667);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_time.advance(0);
    }

    void TearDown() override { m_window.reset(); }

    QWidget *window() const { return m_window.get(); }

    void tap(QWidget *widget, QPoint at = {})
    {
        if (at.isNull())
            at = widget->rect().center();
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        m_time.advance(0);
    }

    // Presses on widget at from, moves in steps of a few pixels to to (in
    // widget coordinates at the press), and releases there unless told not to.
    void drag(QWidget *widget, QPoint from, QPoint to, bool release = true)
    {
        const QPoint globalFrom = widget->mapToGlobal(from);
        const QPoint globalTo = widget->mapToGlobal(to);
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            const QPoint global = globalFrom + (globalTo - globalFrom) * i / steps;
            QTest::mouseMove(widget, widget->mapFromGlobal(global));
            m_time.advance(16);
        }
        if (release)
            QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromGlobal(globalTo));
        m_time.advance(0);
    }

    // A click on the window at a point, delivered to whatever is on top there.
    void clickAt(QPoint inWindow)
    {
        QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, {}, inWindow);
        m_time.advance(0);
    }

    // Releases the button over widget at a point given in the window.
    void releaseAt(QWidget *widget, QPoint inWindow)
    {
        QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromGlobal(window()->mapToGlobal(inWindow)));
        m_time.advance(0);
    }

    SteppedTime m_time;
    std::unique_ptr<QWidget> m_window;
};
