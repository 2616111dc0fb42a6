#include "info/web/pageloadlimit.h"

#include "info/net/infonetwork.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>

const qint64 PageLoadLimit::kMaxCharacters = InfoNetwork::kJsonCap;

PageLoadLimit::PageLoadLimit(QWebEnginePage *page, std::function<void(Exceeded)> exceeded)
    : QObject(page), m_page(page), m_exceeded(std::move(exceeded))
{
    m_deadline.setSingleShot(true);
    m_measuring.setInterval(kMeasureMs);
    connect(&m_deadline, &QTimer::timeout, this, [this] { stop(Exceeded::Time); });
    connect(&m_measuring, &QTimer::timeout, this, [this] { measure(); });
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) { loadingChanged(info); });
}

void PageLoadLimit::loadingChanged(const QWebEngineLoadingInfo &info)
{
    ++m_load;
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_deadline.start(InfoNetwork::timeoutMs());
        m_measuring.start();
    } else {
        m_deadline.stop();
        m_measuring.stop();
    }
}

void PageLoadLimit::measure()
{
    if (!m_page)
        return;
    QPointer<PageLoadLimit> self = this;
    const quint64 load = m_load;
    m_page->runJavaScript(
        QStringLiteral("document.documentElement ? document.documentElement.outerHTML.length : 0"),
        QWebEngineScript::ApplicationWorld, [self, load](const QVariant &length) {
            if (self && self->m_load == load && self->m_measuring.isActive() &&
                length.toLongLong() > kMaxCharacters)
                self->stop(Exceeded::Size);
        });
}

void PageLoadLimit::stop(Exceeded why)
{
    ++m_load;
    m_deadline.stop();
    m_measuring.stop();
    if (m_exceeded)
        m_exceeded(why);
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Stop);
}
