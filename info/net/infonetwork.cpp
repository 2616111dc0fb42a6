#include "info/net/infonetwork.h"

#include "core/foundation/datapaths.h"
#include "core/foundation/localizer.h"
#include "core/foundation/mainthread.h"
#include "core/settings/infoendpoints.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>

namespace {

constexpr qint64 kDiskCacheBytes = qint64(20) << 20;

std::atomic_int g_timeoutMs{InfoNetwork::kDefaultTimeoutMs};

// An HTTP answer that came whole: no error, or, for a status that is no
// success, an error that only names that status (404, 500, ...). A
// connection that broke after the headers is not, nor a success with any
// error: a body that the access manager refused to unpack (a compression
// bomb) ends with the same code as an unnamed error status.
bool isWholeHttpAnswer(int status, QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::NoError)
        return true;
    if (status >= 200 && status < 300)
        return false;
    const int code = int(error);
    return (code >= 201 && code < 300) || (code >= 401 && code < 500);
}

bool isAllowedRedirect(const QUrl &from, const QUrl &to)
{
    if (!InfoEndpoints::isServiceUrl(to))
        return false;
    return !(from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
             to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0);
}

} // namespace

struct InfoNetwork::Pending
{
    QPointer<QNetworkReply> reply;
    // Deleted later: it may be the sender of the call that ends the request.
    QPointer<QTimer> timer;
    Done done;
    qint64 cap = 0;
    QByteArray body;
};

InfoNetwork::InfoNetwork(QObject *parent) : QObject(parent) {}

InfoNetwork::~InfoNetwork()
{
    abortAll();
}

void InfoNetwork::setTimeoutMs(int ms)
{
    g_timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}

int InfoNetwork::timeoutMs()
{
    return g_timeoutMs;
}

QNetworkAccessManager &InfoNetwork::accessManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        const QString folder = DataPaths::stateDir() + QStringLiteral("/netcache");
        if (DataPaths::ensureUserOnlyDir(folder)) {
            auto *cache = new QNetworkDiskCache(manager);
            cache->setCacheDirectory(folder);
            cache->setMaximumCacheSize(kDiskCacheBytes);
            manager->setCache(cache);
        }
    }
    return *manager;
}

void InfoNetwork::answerLater(Done done, FetchReply reply)
{
    QPointer<InfoNetwork> self = this;
    MainThread::later([self, done = std::move(done), reply = std::move(reply)] {
        if (self && done)
            done(reply);
    });
}

void InfoNetwork::get(const QUrl &url, qint64 maxBytes, Done done, bool preferCache)
{
    if (!InfoEndpoints::isServiceUrl(url)) {
        answerLater(std::move(done), {FetchReply::Outcome::Refused, 0, {}, L(QStringLiteral("INFO_REFUSED_ADDRESS"))});
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         preferCache ? QNetworkRequest::PreferCache : QNetworkRequest::PreferNetwork);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    auto owned = std::make_unique<Pending>();
    Pending *pending = owned.get();
    pending->done = std::move(done);
    pending->cap = maxBytes;
    pending->reply = accessManager().get(request);
    m_pending.push_back(std::move(owned));
    QNetworkReply *reply = pending->reply;

    pending->timer = new QTimer(this);
    pending->timer->setSingleShot(true);
    connect(pending->timer, &QTimer::timeout, this, [this, pending] {
        finish(pending, {FetchReply::Outcome::TimedOut, 0, {}, L(QStringLiteral("INFO_TIMED_OUT"))});
    });
    pending->timer->start(timeoutMs());

    connect(reply, &QNetworkReply::redirected, this, [this, pending](const QUrl &target) {
        QNetworkReply *r = pending->reply;
        if (r && isAllowedRedirect(r->url(), r->url().resolved(target)))
            emit r->redirectAllowed();
        else
            finish(pending, {FetchReply::Outcome::Refused, 0, {}, L(QStringLiteral("INFO_REFUSED_ADDRESS"))});
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, pending] {
        QNetworkReply *r = pending->reply;
        const QVariant length = r ? r->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        if (length.isValid() && length.toLongLong() > pending->cap)
            finish(pending, {FetchReply::Outcome::TooLarge, 0, {}, L(QStringLiteral("INFO_TOO_LARGE"))});
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, pending] {
        if (QNetworkReply *r = pending->reply)
            pending->body += r->read(pending->cap + 1 - pending->body.size());
        if (pending->body.size() > pending->cap)
            finish(pending, {FetchReply::Outcome::TooLarge, 0, {}, L(QStringLiteral("INFO_TOO_LARGE"))});
    });
    connect(reply, &QNetworkReply::finished, this, [this, pending] {
        QNetworkReply *r = pending->reply;
        if (!r)
            return;
        pending->body += r->read(pending->cap + 1 - pending->body.size());
        if (pending->body.size() > pending->cap) {
            finish(pending, {FetchReply::Outcome::TooLarge, 0, {}, L(QStringLiteral("INFO_TOO_LARGE"))});
            return;
        }
        const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && isWholeHttpAnswer(status.toInt(), r->error()))
            finish(pending, {FetchReply::Outcome::Received, status.toInt(), pending->body, {}});
        else
            finish(pending, {FetchReply::Outcome::Failed, 0, {}, r->errorString()});
    });
}

void InfoNetwork::finish(Pending *pending, FetchReply answer)
{
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [pending](const std::unique_ptr<Pending> &p) { return p.get() == pending; });
    if (it == m_pending.end())
        return;
    std::unique_ptr<Pending> done = std::move(*it);
    m_pending.erase(it);
    release(*done);
    // The answer may end this object (a screen that closes): nothing after it.
    if (done->done)
        done->done(answer);
}

void InfoNetwork::abortAll()
{
    std::vector<std::unique_ptr<Pending>> pending = std::move(m_pending);
    m_pending.clear();
    for (const std::unique_ptr<Pending> &p : pending)
        release(*p);
}

void InfoNetwork::release(Pending &pending)
{
    if (QTimer *timer = pending.timer) {
        timer->stop();
        timer->deleteLater();
    }
    if (QNetworkReply *reply = pending.reply) {
        disconnect(reply, nullptr, this, nullptr);
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }
}
