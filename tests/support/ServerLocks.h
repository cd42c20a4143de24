#pragma once
// Watching a server connection wait for a lock, for tests where one station holds what another
// needs. Header-only; the server only.
#include "platform/data/Connection.h"

#include <chrono>
#include <thread>

namespace testing_support {

// The server process behind a connection.
inline int backendPid(db::Connection& conn)
{
    return int(conn.select(QStringLiteral("select pg_backend_pid()")).toInt(0, 0));
}

// True once the server process pid waits for a lock (asked on another connection); false
// when it has not after a long while.
inline bool waitsForALock(db::Connection& observer, int pid)
{
    for (int i = 0; i < 2000; ++i) {
        if (observer.select(QStringLiteral("select count(*) from pg_locks where pid=:p and not granted"), {{"p", pid}})
                .toInt(0, 0)
            > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The mode in which process pid holds the database's one lock now, empty when it holds none.
inline QString databaseLockMode(db::Connection& observer, int pid)
{
    const db::RowSet rs = observer.select(QStringLiteral("select mode from pg_locks where pid=:p and locktype='advisory'"
                                                         " and classid=1 and objid=1096756730 and objsubid=1 and granted"),
                                          {{"p", pid}});
    return rs.rowCount() ? rs.text(0, 0) : QString();
}

}  // namespace testing_support
