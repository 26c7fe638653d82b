#include "platform/os/WriteChannel.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace ksos {

namespace {

class CHostWriteChannel : public IWriteChannel {
public:
    long Write(int fd, const void* bytes, size_t count) override { return static_cast<long>(::write(fd, bytes, count)); }
};

CHostWriteChannel g_hostChannel;
// Read from signal handlers too: a plain atomic pointer, no lock.
std::atomic<IWriteChannel*> g_pChannel{&g_hostChannel};

}  // namespace

IWriteChannel& IWriteChannel::Host() { return g_hostChannel; }

IWriteChannel& CurrentWriteChannel() { return *g_pChannel.load(); }

void InstallWriteChannel(IWriteChannel* channel) { g_pChannel.store(channel ? channel : &g_hostChannel); }

CFullDiskChannel::CFullDiskChannel(size_t room) : m_iRoom(room) { InstallWriteChannel(this); }

CFullDiskChannel::~CFullDiskChannel() { InstallWriteChannel(nullptr); }

long CFullDiskChannel::Write(int fd, const void* bytes, size_t count) {
    const size_t left = m_iRoom - m_iWritten;
    if (left == 0) {
        errno = ENOSPC;
        return -1;
    }
    const long n = IWriteChannel::Host().Write(fd, bytes, count < left ? count : left);
    if (n > 0) {
        m_iWritten += static_cast<size_t>(n);
    }
    return n;
}

}  // namespace ksos
