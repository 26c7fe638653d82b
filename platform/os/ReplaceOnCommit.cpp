/*
 * Creates the temporary file in the constructor and ends its life once, by a rename in Commit or
 * an unlink in Discard; m_bDone blocks a second end.
 */
#include "platform/os/ReplaceOnCommit.h"

#include "platform/os/File.h"

#include <unistd.h>

#include <cerrno>

#include <cstdio>

namespace ksos {

CReplaceOnCommit::CReplaceOnCommit(std::string target)
    : m_strTarget(std::move(target)), m_strTemporary(m_strTarget + ".new-" + std::to_string(::getpid())) {
    ::unlink(ResolvePath(m_strTemporary.c_str()).c_str());
    const int fd = OpenDescriptor(m_strTemporary.c_str(), FILE_WRITE | FILE_EXCLUSIVE);
    m_bCreated = fd >= 0;
    // Saved before CloseDescriptor, which could change errno.
    m_iCreationError = m_bCreated ? 0 : errno;
    CloseDescriptor(fd);
}

CReplaceOnCommit::~CReplaceOnCommit() { Discard(); }

bool CReplaceOnCommit::Commit() {
    if (m_bDone) {
        return false;
    }
    // Set before the rename, so the destructor does nothing more, whatever the outcome.
    m_bDone = true;
    if (std::rename(m_strTemporary.c_str(), m_strTarget.c_str()) == 0) {
        return true;
    }
    ::unlink(m_strTemporary.c_str());
    return false;
}

void CReplaceOnCommit::Discard() {
    if (!m_bDone) {
        ::unlink(m_strTemporary.c_str());
        m_bDone = true;
    }
}

}  // namespace ksos
