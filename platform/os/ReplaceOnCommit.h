#pragma once
// Writing a file so that a failure loses nothing: the new content goes to
// a temporary file beside the target, which replaces the target only when
// the writer commits after everything was written and closed. A temporary
// file that was not committed is removed when the object goes.

#include <string>

namespace ksos {

class CReplaceOnCommit {
public:
    // target is a host path. The temporary file is made at once, empty and
    // exclusively: whatever stood at its name (a leftover, a planted link)
    // is removed first, and a link planted again in between makes the
    // creation fail rather than be followed.
    explicit CReplaceOnCommit(std::string target);
    ~CReplaceOnCommit();
    CReplaceOnCommit(const CReplaceOnCommit&) = delete;
    CReplaceOnCommit& operator=(const CReplaceOnCommit&) = delete;

    const std::string& Target() const { return m_strTarget; }
    // Where to write: "<target>.new-<process id>", in the target's folder.
    const std::string& TemporaryPath() const { return m_strTemporary; }
    // Whether the temporary file was made; when not, nothing may be
    // written at its name. errno of the failure in CreationError.
    bool IsCreated() const { return m_bCreated; }
    int CreationError() const { return m_iCreationError; }
    // Renames the temporary file over the target; false (and the
    // temporary file removed) when that fails.
    bool Commit();
    // Removes the temporary file now.
    void Discard();

private:
    std::string m_strTarget;
    std::string m_strTemporary;
    bool m_bDone = false;
    bool m_bCreated = false;
    int m_iCreationError = 0;
};

}  // namespace ksos
