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

    // The script that finds the element of the CSS selector (e), in the
    // document of the frame (f, of the page's origin) that the selector
    // frame finds, if one is named (d: that document); null when there is
    // none.
    static QString findElement(const QString &selector, const QString &frame)
    {
        return QStringLiteral("var f=%2?document.querySelector(%2):null;"
                              "var d=f?f.contentDocument:document;if(!d)return null;"
                              "var e=d.querySelector(%1);if(!e)return null;")
            .arg(jsonString(selector), frame.isEmpty() ? QStringLiteral("null") : jsonString(frame));
    }

    // The centre of the element that the CSS selector finds (in the frame,
    // if one is named), in view coordinates, scrolled into the middle of the
    // view.
    std::optional<QPoint> centreOf(QWebEngineView *view, const QString &selector, const QString &frame = {})
    {
        const QVariant rect = evaluate(
            view, QStringLiteral("(function(){%1e.scrollIntoView({block:'center'});"
                                 "if(f)f.scrollIntoView({block:'center'});"
                                 "var r=e.getBoundingClientRect(),x=0,y=0;"
                                 "if(f){var o=f.getBoundingClientRect();x=o.left+f.clientLeft;y=o.top+f.clientTop;}"
                                 "return [x+r.left+r.width/2, y+r.top+r.height/2];})()")
                      .arg(findElement(selector, frame)));
        const QVariantList xy = rect.toList();
        if (xy.size() != 2)
            return std::nullopt;
        return QPoint(int(xy[0].toDouble()), int(xy[1].toDouble()));
    }

    // A real click on the element (in the frame, if one is named), through
    // the widget that takes the view's input. The page may still scroll
    // where it was asked to before (the engine lands an earlier scroll after
    // a later one now and then), so the click can find another element: the
    // page refuses such a click (nothing of it happens) and the element is
    // clicked again. False when the element is not there or no click is
    // ever taken.
    bool clickElement(QWebEngineView *view, const QString &selector, const QString &frame = {})
    {
        // The guard sees every click first, in each document it is put in;
        // it tells the top document's plovikClickHit: 1 the element's, -1
        // another's (refused), 0 none yet.
        const QString guard = QStringLiteral(
            "(function(){%1"
            "function guard(w, wanted){w.plovikWanted=wanted;if(w.plovikGuarded)return;w.plovikGuarded=true;"
            "w.addEventListener('click',function(ev){var want=w.plovikWanted;if(!want)return;w.plovikWanted=null;"
            "var hit=want!=='elsewhere'&&(ev.target===want||want.contains(ev.target));"
            "top.plovikClickHit=hit?1:-1;if(!hit){ev.preventDefault();ev.stopImmediatePropagation();}},true);}"
            "top.plovikClickHit=0;guard(window,f?'elsewhere':e);if(f)guard(d.defaultView,e);return true;})()")
                                  .arg(findElement(selector, frame));
        QWidget *input = view->focusProxy() ? view->focusProxy() : view;
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!evaluate(view, guard).toBool())
                return false;
            const std::optional<QPoint> at = centreOf(view, selector, frame);
            if (!at)
                return false;
            step(50);
            mouse.tap(input, input->mapFrom(view, *at));
            // A page the click took away tells nothing: that was the element.
            int hit = 0;
            if (!waitFor([&] {
                    const QVariant told = evaluate(view, QStringLiteral("window.plovikClickHit"));
                    hit = told.isValid() ? told.toInt() : 1;
                    return hit != 0;
                }))
                return false;
            if (hit == 1)
                return true;
        }
        return false;
    }

    static QString jsonString(const QString &text)
    {
        QString escaped = text;
        escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        return QLatin1Char('"') + escaped + QLatin1Char('"');
    }
};
