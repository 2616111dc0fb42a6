#pragma once

// Web screens on a virtual X display (testmain_web.cpp): the information
// screens' fixture plus waiting for pages, running scripts in them and
// clicking their links with the mouse. Cases skip without a display.

#include "tests/info/infoscreenfixture.h"
#include "tests/support/qtprinters.h"
#include "tests/support/webtestenvironment.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>

class WebScreenTest : public InfoScreenTest
{
protected:
    void SetUp() override
    {
        if (!testenv::hasVirtualDisplay())
            GTEST_SKIP() << "no virtual display (Xvfb)";
        InfoScreenTest::SetUp();
    }

    // Runs the event loop and the clock until pred holds; the limit is only a
    // hang guard (the page loads in real time, slowly on a busy machine).
    bool waitFor(const std::function<bool()> &pred, int timeoutMs = 60000)
    {
        return testenv::pumpUntil(
            [&] {
                step(5);
                return pred();
            },
            timeoutMs);
    }

    // Lets the web view draw what it shows (it draws apart from the widgets,
    // in real time).
    void letItDraw() { testenv::pumpFor(300); }

    // The script's value in the page's own world.
    QVariant evaluate(QWebEngineView *view, const QString &script, int timeoutMs = 60000)
    {
        // The answer can come after the wait has given up: it must not land in a
        // frame that is gone.
        auto result = std::make_shared<std::optional<QVariant>>();
        view->page()->runJavaScript(script, [result](const QVariant &value) { *result = value; });
        testenv::pumpUntil([&] { return result->has_value(); }, timeoutMs);
        return result->value_or(QVariant());
    }

    // Whether the page has finished loading and shows a document.
    bool pageReady(QWebEngineView *view)
    {
        return evaluate(view, QStringLiteral("document.readyState"), 1000).toString() == QLatin1String("complete");
    }

    // The centre of the element that the CSS selector finds, in view coordinates.
    std::optional<QPoint> centreOf(QWebEngineView *view, const QString &selector)
    {
        const QVariant rect = evaluate(view, QStringLiteral("(function(){var e=document.querySelector(%1);"
                                                            "if(!e)return null;e.scrollIntoView({block:'center'});"
                                                            "var r=e.getBoundingClientRect();"
                                                            "return [r.left+r.width/2, r.top+r.height/2];})()")
                                                 .arg(jsonString(selector)));
        const QVariantList xy = rect.toList();
        if (xy.size() != 2)
            return std::nullopt;
        return QPoint(int(xy[0].toDouble()), int(xy[1].toDouble()));
    }

    // A real click on the element, through the widget that takes the view's input.
    bool clickElement(QWebEngineView *view, const QString &selector)
    {
        const std::optional<QPoint> at = centreOf(view, selector);
        if (!at)
            return false;
        QWidget *input = view->focusProxy() ? view->focusProxy() : view;
        step(50);
        mouse.tap(input, input->mapFrom(view, *at));
        return true;
    }

    static QString jsonString(const QString &text)
    {
        QString escaped = text;
        escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        return QLatin1Char('"') + escaped + QLatin1Char('"');
    }
};
