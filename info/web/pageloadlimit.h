#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWebEngineLoadingInfo;
class QWebEnginePage;

// Bounds every load of a page as the other requests to the outside services
// are bounded: a load still running after InfoNetwork's time limit, or whose
// document has grown past kMaxCharacters, is stopped, and exceeded is told
// why first. The document is measured every kMeasureMs while it loads (the
// engine gives no count of the bytes it took). Main thread.
class PageLoadLimit : public QObject
{
public:
    enum class Exceeded { Time, Size };

    // The cap of the lists (InfoNetwork::kJsonCap), in characters of markup:
    // far above a blog entry's, and reached long before the engine stops
    // taking an endless page in (some ten megabytes).
    static const qint64 kMaxCharacters;
    static constexpr int kMeasureMs = 250;

    PageLoadLimit(QWebEnginePage *page, std::function<void(Exceeded)> exceeded);

    // Runs while a load does.
    const QTimer &deadline() const { return m_deadline; }

private:
    void loadingChanged(const QWebEngineLoadingInfo &info);
    void measure();
    void stop(Exceeded why);

    QPointer<QWebEnginePage> m_page;
    std::function<void(Exceeded)> m_exceeded;
    QTimer m_deadline;
    QTimer m_measuring;
    // Each load's number, so that a late measure of an earlier one is dropped.
    quint64 m_load = 0;
};
