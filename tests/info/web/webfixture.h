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

    // Lets every web view on screen draw what it shows: it draws apart from
    // the widgets, in its own time.
    void letItDraw()
    {
        for (const auto &window : windows) {
            for (QWebEngineView *view : window->findChildren<QWebEngineView *>()) {
                if (view->isVisible()) {
                    EXPECT_TRUE(drawn(view)) << "the page did not show: " << view->url().toString().toStdString();
                }
            }
        }
    }

    // Whether the page drew a frame of what it holds now and the view's
    // picture shows it: the page asks for two frames (the second comes once
    // the first is drawn), then the picture is taken until it is no longer
    // the empty view.
    bool drawn(QWebEngineView *view)
    {
        evaluate(view, QStringLiteral("window.plovikFramed = false;"
                                      "requestAnimationFrame(() => requestAnimationFrame(() => {"
                                      " window.plovikFramed = true; }));"
                                      "true"));
        return waitFor([&] { return evaluate(view, QStringLiteral("window.plovikFramed === true")).toBool(); }) &&
               waitFor([&] { return !isOneColour(view->grab().toImage()); });
    }

    static bool isOneColour(const QImage &image)
    {
        if (image.isNull())
            return true;
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != first)
                    return false;
            }
        }
        return true;
    }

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

    // Whether the page the view names has finished loading and shows. The view
    // takes the new address when the load starts, while the frame may still
    // hold the old, complete document: the document's own address must match.
    bool pageReady(QWebEngineView *view)
    {
        const QStringList state =
            evaluate(view, QStringLiteral("[document.readyState, location.href]"), 1000).toStringList();
        return state.size() == 2 && state[0] == QLatin1String("complete") && QUrl(state[1]) == view->url();
    }

    // The centre of the element that the CSS selector finds, in view
    // coordinates; with frame, in the document of the frame (of the page's
    // origin) that the selector frame finds.
    std::optional<QPoint> centreOf(QWebEngineView *view, const QString &selector, const QString &frame = {})
    {
        const QVariant rect = evaluate(
            view, QStringLiteral("(function(){var f=%2?document.querySelector(%2):null;"
                                 "var d=f?f.contentDocument:document;if(!d)return null;"
                                 "var e=d.querySelector(%1);if(!e)return null;e.scrollIntoView({block:'center'});"
                                 "if(f)f.scrollIntoView({block:'center'});"
                                 "var r=e.getBoundingClientRect(),x=0,y=0;"
                                 "if(f){var o=f.getBoundingClientRect();x=o.left+f.clientLeft;y=o.top+f.clientTop;}"
                                 "return [x+r.left+r.width/2, y+r.top+r.height/2];})()")
                      .arg(jsonString(selector), frame.isEmpty() ? QStringLiteral("null") : jsonString(frame)));
        const QVariantList xy = rect.toList();
        if (xy.size() != 2)
            return std::nullopt;
        return QPoint(int(xy[0].toDouble()), int(xy[1].toDouble()));
    }

    // A real click on the element (in the frame, if one is named), through
    // the widget that takes the view's input.
    bool clickElement(QWebEngineView *view, const QString &selector, const QString &frame = {})
    {
        const std::optional<QPoint> at = centreOf(view, selector, frame);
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
