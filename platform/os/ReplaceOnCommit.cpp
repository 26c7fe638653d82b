#include "platform/os/ReplaceOnCommit.h"

#include <unistd.h>

#include <cstdio>

namespace ksos {

CReplaceOnCommit::CReplaceOnCommit(std::string target)
    : m_strTarget(std::move(target)), m_strTemporary(m_strTarget + ".new-" + std::to_string(::getpid())) {}

CReplaceOnCommit::~CReplaceOnCommit() { Discard(); }

bool CReplaceOnCommit::Commit() {
    if (m_bDone) {
        return false;
    }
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
