// Another program that writes a calendar file as fast as it can, as a sync
// tool would, while the store saves the same file:
//   icsoutsidewriter FILE   puts "Outside 1", "Outside 2", ... in place of
//                           FILE (one event, UID "shared") until FILE.stop
//                           exists; then prints, one line per version, the
//                           title of the version it took out of place
// It writes in bursts: after each, it waits until a save put its own text
// in place, so that saves go through however fast this machine lets it
// write, and each burst races the saves under way.
// Each version takes the name in one step with the one there (an exchange
// of names), so that what it replaced can be read afterwards. Ends 0, or 3
// when the file system cannot exchange names.

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray versionText(int version)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\nBEGIN:VEVENT\r\nUID:shared\r\n"
           "DTSTAMP:20260101T000000Z\r\nSUMMARY:Outside "
        + QByteArray::number(version) + "\r\nDTSTART:20260310T090000\r\nDURATION:PT1H\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

constexpr int kVersionsPerBurst = 50;

QByteArray titleIn(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return "(none)";
    const QByteArray text = file.readAll();
    const qsizetype from = text.indexOf("SUMMARY:");
    if (from < 0)
        return "(no title)";
    return text.mid(from + 8, text.indexOf('\r', from) - from - 8);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 64;
    const std::string target = argv[1];
    const std::string stop = target + ".stop";
    const std::string temporary = target.substr(0, target.rfind('/') + 1) + ".outside-writer";
    std::vector<QByteArray> replaced;
    struct stat info;
    for (int version = 1; ::stat(stop.c_str(), &info) != 0; ++version) {
        const QByteArray text = versionText(version);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, text.constData(), size_t(text.size())) != text.size() || ::close(fd) != 0)
            return 1;
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
            return errno == EINVAL || errno == ENOSYS ? 3 : 2;
        replaced.push_back(titleIn(temporary));
        ::unlink(temporary.c_str());
        if (version % kVersionsPerBurst == 0) {
            const QByteArray mine = "Outside " + QByteArray::number(version);
            while (titleIn(target) == mine && ::stat(stop.c_str(), &info) != 0)
                ::usleep(1000);
        }
    }
    for (const QByteArray &title : replaced)
        std::printf("%s\n", title.constData());
    return 0;
}
