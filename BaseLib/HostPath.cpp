#include "BaseLib/HostPath.h"

#include "BaseLib/AsciiCase.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Case-folded name -> real name, per host folder, with the folder's change
// time: a folder is listed again only when it changed since. A folder with
// names that differ only in case keeps the first in name order, so the
// answer does not depend on the order in which the host lists the folder.
class CFolderCache
{
public:
    static constexpr size_t MAX_FOLDERS = 256;

    const std::string* Find(const std::string& sFolder, const std::string& sFolded)
    {
        const std::string sListed = sFolder.empty() ? "." : sFolder;
        std::error_code ec;
        const fs::file_time_type changed = fs::last_write_time(sListed, ec);
        if (ec)
            return nullptr;
        auto it = m_mapFolders.find(sFolder);
        if (it == m_mapFolders.end() || it->second.changed != changed)
        {
            if (m_mapFolders.size() >= MAX_FOLDERS)
                m_mapFolders.clear();
            it = m_mapFolders.insert_or_assign(sFolder, SFolder{changed, List(sListed)}).first;
        }
        const auto itName = it->second.names.find(sFolded);
        return itName == it->second.names.end() ? nullptr : &itName->second;
    }

    void Clear() { m_mapFolders.clear(); }

private:
    struct SFolder
    {
        fs::file_time_type changed;
        std::map<std::string, std::string> names;
    };

    static std::map<std::string, std::string> List(const std::string& sFolder)
    {
        std::vector<std::string> vecNames;
        std::error_code ec;
        for (fs::directory_iterator it(sFolder, ec), end; !ec && it != end; it.increment(ec))
            vecNames.push_back(it->path().filename().string());
        std::sort(vecNames.begin(), vecNames.end());
        std::map<std::string, std::string> mapNames;
        for (const std::string& sName : vecNames)
            mapNames.emplace(FoldAsciiCase(sName), sName);
        return mapNames;
    }

    std::map<std::string, SFolder> m_mapFolders;
};

CFolderCache& GetFolderCache()
{
    static CFolderCache s_cache;
    return s_cache;
}

bool Exists(const std::string& sPath)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(sPath, ec)) && !ec;
}

std::string Join(const std::string& sFolder, const std::string& sName)
{
    if (sFolder.empty())
        return sName;
    return sFolder.back() == '/' ? sFolder + sName : sFolder + "/" + sName;
}

// The real name of sName inside sFolder ("" for the current folder), or
// sName itself when none matches.
std::string MatchComponent(const std::string& sFolder, const std::string& sName)
{
    if (sName == "." || sName == ".." || Exists(Join(sFolder, sName)))
        return sName;
    const std::string sFolded = FoldAsciiCase(sName);
    const std::string* pReal = GetFolderCache().Find(sFolder, sFolded);
    return pReal ? *pReal : sName;
}
} // namespace

std::string ResolveGamePath(const char* pszGamePath)
{
    std::string sPath = pszGamePath ? pszGamePath : "";
    std::replace(sPath.begin(), sPath.end(), '\\', '/');
    std::string sResult = !sPath.empty() && sPath[0] == '/' ? "/" : "";
    size_t iStart = 0;
    while (iStart <= sPath.size())
    {
        size_t iEnd = sPath.find('/', iStart);
        if (iEnd == std::string::npos)
            iEnd = sPath.size();
        const std::string sName = sPath.substr(iStart, iEnd - iStart);
        if (!sName.empty())
            sResult = Join(sResult, MatchComponent(sResult, sName));
        iStart = iEnd + 1;
    }
    return sResult;
}

bool GameFileExists(const char* pszGamePath)
{
    std::error_code ec;
    return fs::is_regular_file(ResolveGamePath(pszGamePath), ec);
}

void ClearGamePathCache()
{
    GetFolderCache().Clear();
}
