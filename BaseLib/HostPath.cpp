/*
 * Hands game paths to ksos; a null path resolves as empty text and names no existing file.
 */
#include "BaseLib/HostPath.h"

#include "platform/os/File.h"

std::string ResolveGamePath(const char* pszGamePath)
{
    return ksos::ResolvePath(pszGamePath ? pszGamePath : "");
}

bool GameFileExists(const char* pszGamePath)
{
    return pszGamePath && ksos::FileExists(pszGamePath);
}

void ClearGamePathCache()
{
    ksos::ClearPathCache();
}
