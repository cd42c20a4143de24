#pragma once
// The round trips a server connection makes: what its socket sent to the server in turns, as
// TCP data segments (a statement, or a pipeline of them, goes out in one). Header-only, for
// tests and benches on the test server (loopback TCP).
#include "platform/data/Connection.h"

#include <netinet/in.h>
#include <linux/tcp.h>
#include <sys/socket.h>

#include <QDir>

#include <functional>

namespace testing_support {

// The connection's own socket (to the server, or to a relay in front of it), found by the
// port the server sees it come from; -1 when it cannot be told.
inline int serverSocketOf(db::Connection& conn)
{
    const int port = int(conn.select(QStringLiteral("select inet_client_port()")).toInt(0, 0));
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        int type = 0;
        socklen_t typeLen = sizeof type;
        if (::getsockname(fd.toInt(), reinterpret_cast<sockaddr*>(&a), &len) != 0
            || ::getsockopt(fd.toInt(), SOL_SOCKET, SO_TYPE, &type, &typeLen) != 0)
            continue;
        if (a.ss_family == AF_INET && type == SOCK_STREAM
            && ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port) == port)
            return fd.toInt();
    }
    return -1;
}

// Data segments a TCP socket has sent so far; -1 when it cannot be read.
inline long long segmentsSent(int fd)
{
    tcp_info info{};
    socklen_t len = sizeof info;
    if (fd < 0 || ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) != 0)
        return -1;
    return info.tcpi_data_segs_out;
}

// The round trips conn makes while work runs; -1 when they cannot be counted.
inline int roundTrips(db::Connection& conn, const std::function<void()>& work)
{
    const int fd = serverSocketOf(conn);
    const long long before = segmentsSent(fd);
    work();
    const long long after = segmentsSent(fd);
    return before < 0 || after < 0 ? -1 : int(after - before);
}

}  // namespace testing_support
