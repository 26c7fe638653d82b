/*
 * Reads the kernel's thread id by syscall and exposes errno as the last-error code.
 */
#include "platform/os/Thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace ksos {

uint32_t CurrentThreadId() { return static_cast<uint32_t>(::syscall(SYS_gettid)); }

int LastError() { return errno; }

void SetLastError(int code) { errno = code; }

}  // namespace ksos
