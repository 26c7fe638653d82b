#include "platform/os/WriteChannel.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace ksos {

namespace {

// Read from signal handlers too: a plain atomic pointer, no lock, and no
// object of ours that could be destroyed before the last write.
constinit std::atomic<IWriteChannel*> g_pChannel{nullptr};

}  // namespace

long ChannelWrite(int fd, const void* bytes, size_t count) {
    IWriteChannel* channel = g_pChannel.load();
    return channel ? channel->Write(fd, bytes, count) : static_cast<long>(::write(fd, bytes, count));
}

void InstallWriteChannel(IWriteChannel* channel) { g_pChannel.store(channel); }

CFullDiskChannel::CFullDiskChannel(size_t room) : m_iRoom(room) { InstallWriteChannel(this); }

CFullDiskChannel::~CFullDiskChannel() { InstallWriteChannel(nullptr); }

long CFullDiskChannel::Write(int fd, const void* bytes, size_t count) {
    const size_t left = m_iRoom - m_iWritten;
    if (left == 0) {
        errno = ENOSPC;
        return -1;
    }
    const long n = static_cast<long>(::write(fd, bytes, count < left ? count : left));
    if (n > 0) {
        m_iWritten += static_cast<size_t>(n);
    }
    return n;
}

}  // namespace ksos
