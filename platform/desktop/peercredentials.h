#pragma once

class QLocalSocket;

// Who is at the other end of a connected local socket.
class PeerCredentials
{
public:
    // The peer runs as this process's user.
    static bool isSameUser(const QLocalSocket &socket);
};
