#pragma once
// The master side of a pseudo-terminal standing in for a device's serial line: the device
// library under test opens the slave side, the test writes what the device would send.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace testing_support {

class Pty {
public:
    Pty()
    {
        fd_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (fd_ >= 0 && grantpt(fd_) == 0 && unlockpt(fd_) == 0)
            slave_ = QString::fromLocal8Bit(ptsname(fd_));
    }
    ~Pty()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    bool ok() const { return !slave_.isEmpty(); }
    QString slave() const { return slave_; }
    int fd() const { return fd_; }
    // Closes the master side: the slave's line ends as a USB device's does when unplugged.
    void unplug()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    void write(const QByteArray& bytes) const
    {
        const ssize_t n = ::write(fd_, bytes.constData(), size_t(bytes.size()));
        ASSERT_EQ(n, bytes.size());
    }

private:
    int fd_ = -1;
    QString slave_;
};

}  // namespace testing_support
