#pragma once
// Where the bytes of every file write go. The host channel calls write();
// tests install a channel that runs out of space after a given number of
// bytes, which is how a full disk is shown without mounting a filesystem.

#include <cstddef>

namespace ksos {

class IWriteChannel {
public:
    virtual ~IWriteChannel() = default;
    // Bytes written (a short count is allowed), or -1 with errno set.
    virtual long Write(int fd, const void* bytes, size_t count) = 0;
};

// One write of WriteDescriptor and CFile::Write: through the installed
// channel, or the host's write() when none is installed. Safe in signal
// handlers and in static destructors (nothing here is ever destroyed).
long ChannelWrite(int fd, const void* bytes, size_t count);
// Installs a channel; null returns to the host's write().
void InstallWriteChannel(IWriteChannel* channel);

// A disk with room for a fixed number of bytes: writes beyond it fail with
// "no space left on device". Installed while the object lives.
class CFullDiskChannel : public IWriteChannel {
public:
    explicit CFullDiskChannel(size_t room);
    ~CFullDiskChannel() override;
    CFullDiskChannel(const CFullDiskChannel&) = delete;
    CFullDiskChannel& operator=(const CFullDiskChannel&) = delete;

    long Write(int fd, const void* bytes, size_t count) override;
    size_t Written() const { return m_iWritten; }

private:
    size_t m_iRoom;
    size_t m_iWritten = 0;
};

}  // namespace ksos
