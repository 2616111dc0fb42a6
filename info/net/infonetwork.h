#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;

// What came back for one request.
struct FetchReply
{
    enum class Outcome {
        Received, // a whole reply with an HTTP status (any status)
        Failed,   // none: refused, closed or broken connection, bad certificate
        TimedOut, // no whole reply within the time
        TooLarge, // the body passed the request's cap
        Refused,  // not a service address, or a redirect away from one or to plain http
    };

    Outcome outcome = Outcome::Failed;
    int status = 0;
    QByteArray body;
    // Plain text for the user when nothing usable was received.
    QString error;

    bool isSuccess() const { return outcome == Outcome::Received && status >= 200 && status < 300; }
};

// The requests of one screen to the outside services, on one shared
// QNetworkAccessManager with a disk cache. Only service addresses are asked
// (https, or http to this machine); redirects must stay such addresses and
// never go from https to http; a body past its cap and a request that takes
// longer than the time end the request. Each answer runs once, later, on the
// main thread; aborting (abortAll(), or the destruction of this object) drops
// every answer still to come. Main thread only.
class InfoNetwork : public QObject
{
public:
    static constexpr qint64 kJsonCap = qint64(1) << 20;
    static constexpr qint64 kImageCap = qint64(10) << 20;
    static constexpr int kDefaultTimeoutMs = 10000;
    static constexpr int kMaxRedirects = 5;

    using Done = std::function<void(const FetchReply &)>;

    explicit InfoNetwork(QObject *parent = nullptr);
    ~InfoNetwork() override;

    // A GET of url, taking at most maxBytes. With preferCache a copy in the
    // disk cache answers without asking the network.
    void get(const QUrl &url, qint64 maxBytes, Done done, bool preferCache = false);
    void abortAll();
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

    // The time a request may take; tests shorten it.
    static void setTimeoutMs(int ms);
    static int timeoutMs();

    // The process's access manager, made on first use on the main thread.
    static QNetworkAccessManager &accessManager();

private:
    struct Pending;
    void finish(Pending *pending, FetchReply reply);
    void release(Pending &pending);
    void answerLater(Done done, FetchReply reply);

    std::vector<std::unique_ptr<Pending>> m_pending;
};
