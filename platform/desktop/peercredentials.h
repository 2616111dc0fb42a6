#pragma once

#include <QtGlobal>

class QLocalSocket;

// Who is at the other end of a connected local socket.
class PeerCredentials
{
public:
    // The peer runs as this process's user.
    static bool isSameUser(const QLocalSocket &socket);
    // The peer's process id; -1 when it cannot be told.
    static qint64 processId(const QLocalSocket &socket);
};
