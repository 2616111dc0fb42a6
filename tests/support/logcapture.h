#pragma once

#include <QStringList>
#include <QtGlobal>

#include <mutex>

// Records the log messages of the process for the scope of the object (from
// any thread) instead of printing them; the previous handler comes back after.
class LogCapture
{
public:
    LogCapture()
    {
        std::lock_guard lock(mutex());
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::record);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        std::lock_guard lock(mutex());
        current() = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Messages of that type or more severe.
    QStringList messages(QtMsgType atLeast = QtWarningMsg) const
    {
        std::lock_guard lock(mutex());
        QStringList out;
        for (const Entry &entry : m_entries)
            if (severity(entry.type) >= severity(atLeast))
                out.append(entry.text);
        return out;
    }

    // Messages of any type that run over more than one line.
    QStringList messagesOverSeveralLines() const
    {
        QStringList out;
        for (const QString &text : messages(QtDebugMsg)) {
            if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
                || text.contains(QChar::LineSeparator) || text.contains(QChar::ParagraphSeparator))
                out.append(text);
        }
        return out;
    }

private:
    struct Entry
    {
        QtMsgType type;
        QString text;
    };

    static int severity(QtMsgType type)
    {
        switch (type) {
        case QtDebugMsg: return 0;
        case QtInfoMsg: return 1;
        case QtWarningMsg: return 2;
        case QtCriticalMsg: return 3;
        case QtFatalMsg: return 4;
        }
        return 0;
    }

    static void record(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        std::lock_guard lock(mutex());
        if (current())
            current()->m_entries.append({type, text});
    }

    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static LogCapture *&current()
    {
        static LogCapture *capture = nullptr;
        return capture;
    }

    QtMessageHandler m_previous = nullptr;
    QList<Entry> m_entries;
};
