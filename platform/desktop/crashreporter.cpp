#include "platform/desktop/crashreporter.h"

#include "core/foundation/datapaths.h"

#include <QDir>
#include <QFile>

#include <array>
#include <csignal>
#include <cstring>
#include <ctime>
#include <vector>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;
// Room for the folder's name and "/crash-<seconds>-<pid>.txt".
constexpr size_t kMaxPath = 4096;

char g_folder[kMaxPath];
size_t g_folderLength = 0;
bool g_started = false;
// A crash inside a stack overflow needs a stack of its own.
std::vector<char> g_altStack;

const char *signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "?";
    }
}

// Appends text to a fixed buffer, never past its end.
class Line
{
public:
    Line &text(const char *text)
    {
        while (*text && m_length + 1 < sizeof(m_buffer))
            m_buffer[m_length++] = *text++;
        m_buffer[m_length] = '\0';
        return *this;
    }
    Line &number(long long value)
    {
        char digits[24];
        size_t count = 0;
        const bool negative = value < 0;
        unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
        do {
            digits[count++] = char('0' + rest % 10);
            rest /= 10;
        } while (rest && count < sizeof(digits));
        if (negative)
            text("-");
        char reversed[2] = {0, 0};
        while (count) {
            reversed[0] = digits[--count];
            text(reversed);
        }
        return *this;
    }
    const char *data() const { return m_buffer; }
    size_t length() const { return m_length; }
    void writeTo(int fd) const
    {
        size_t done = 0;
        while (done < m_length) {
            const ssize_t n = ::write(fd, m_buffer + done, m_length - done);
            if (n <= 0)
                return;
            done += size_t(n);
        }
    }

private:
    char m_buffer[kMaxPath + 64] = {};
    size_t m_length = 0;
};

void report(int signal)
{
    const long long now = static_cast<long long>(::time(nullptr));
    Line path;
    path.text(g_folder).text("/").text(CrashReporter::kFilePrefix).number(now).text("-").number(::getpid()).text(".txt");
    const int fd = ::open(path.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    Line head;
    head.text("Plovik crash report\ntime: ").number(now).text(" (seconds since 1970, UTC)\nsignal: ")
        .number(signal).text(" (").text(signalName(signal)).text(")\npid: ").number(::getpid())
        .text("\nbacktrace:\n");
    head.writeTo(fd);
    void *frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    ::fsync(fd);
    ::close(fd);
}

void onFatalSignal(int signal)
{
    report(signal);
    // The default action is back (SA_RESETHAND): the process ends by this signal.
    ::raise(signal);
}

} // namespace

bool CrashReporter::start(const QString &folder)
{
    if (g_started)
        return true;
    if (!DataPaths::ensureUserOnlyDir(folder))
        return false;
    const QByteArray name = QFile::encodeName(QDir(folder).absolutePath());
    if (size_t(name.size()) + 64 >= kMaxPath)
        return false;
    std::memcpy(g_folder, name.constData(), size_t(name.size()));
    g_folder[name.size()] = '\0';
    g_folderLength = size_t(name.size());

    // The first backtrace loads the unwinder, which must not happen in the handler.
    void *frames[1];
    (void)::backtrace(frames, 1);

    g_altStack.resize(std::max<size_t>(SIGSTKSZ, 64 * 1024));
    stack_t stack{};
    stack.ss_sp = g_altStack.data();
    stack.ss_size = g_altStack.size();
    ::sigaltstack(&stack, nullptr);

    struct sigaction action{};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    for (const int signal : kFatalSignals)
        ::sigaction(signal, &action, nullptr);
    g_started = true;
    return true;
}

bool CrashReporter::isStarted()
{
    return g_started;
}

QStringList CrashReporter::reports(const QString &folder)
{
    QStringList paths;
    const QFileInfoList files = QDir(folder).entryInfoList({QLatin1String(kFilePrefix) + QStringLiteral("*.txt")},
                                                           QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &file : files)
        paths << file.absoluteFilePath();
    return paths;
}
