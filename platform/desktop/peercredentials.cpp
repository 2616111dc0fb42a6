#include "platform/desktop/peercredentials.h"

#include <QLocalSocket>

#include <optional>

#include <sys/socket.h>
#include <unistd.h>

namespace {

std::optional<ucred> credentials(const QLocalSocket &socket)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return std::nullopt;
    ucred found{};
    socklen_t size = sizeof(found);
    if (getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &found, &size) != 0 || size != sizeof(found))
        return std::nullopt;
    return found;
}

} // namespace

bool PeerCredentials::isSameUser(const QLocalSocket &socket)
{
    const std::optional<ucred> peer = credentials(socket);
    return peer && peer->uid == geteuid();
}

qint64 PeerCredentials::processId(const QLocalSocket &socket)
{
    const std::optional<ucred> peer = credentials(socket);
    return peer ? qint64(peer->pid) : -1;
}
