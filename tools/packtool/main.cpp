// packtool: builds a pack archive from folders, or lists one.
//
//   packtool build <archive> <header text> <source>...
//       each source is FOLDER=ARCHIVE_FOLDER[:FLAGS[:PATTERN]]; ARCHIVE_FOLDER
//       may be empty (the root). FLAGS letters: p packs the members, s packs
//       and scrambles them, n scans no sub-folders, ! leaves out names that
//       begin with "!".
//   packtool list <archive>
//       one line per member: size and path.

#include "BaseLib/ArchiveManager.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: packtool build <archive> <header text> FOLDER=ARCHIVE_FOLDER[:FLAGS[:PATTERN]]...\n"
                         "       packtool list <archive>\n");
    return 2;
}

bool AddSource(CArchiveManager& manager, const std::string& sSpec)
{
    const size_t iEquals = sSpec.find('=');
    if (iEquals == std::string::npos || iEquals == 0)
        return false;
    const std::string sFolder = sSpec.substr(0, iEquals);
    std::string sRest = sSpec.substr(iEquals + 1);
    const size_t iFlagsAt = sRest.find(':');
    const std::string sArchiveFolder = sRest.substr(0, iFlagsAt);
    std::string sFlags;
    std::string sPattern = "*";
    if (iFlagsAt != std::string::npos)
    {
        sRest = sRest.substr(iFlagsAt + 1);
        const size_t iPatternAt = sRest.find(':');
        sFlags = sRest.substr(0, iPatternAt);
        if (iPatternAt != std::string::npos)
            sPattern = sRest.substr(iPatternAt + 1);
    }
    int iFlags = 0;
    for (char c : sFlags)
    {
        switch (c)
        {
        case 'p': iFlags |= ARCHIVE_SOURCE_PACK; break;
        case 's': iFlags |= ARCHIVE_SOURCE_PACK | ARCHIVE_SOURCE_SCRAMBLE; break;
        case 'n': iFlags |= ARCHIVE_SOURCE_NO_SUBFOLDERS; break;
        case '!': iFlags |= ARCHIVE_SOURCE_SKIP_BANG_NAMES; break;
        default: return false;
        }
    }
    manager.AddBuildSource(sFolder.c_str(), iFlags, sPattern.c_str(), sArchiveFolder.c_str());
    return true;
}

int Build(int argc, char** argv)
{
    CArchiveManager manager;
    for (int i = 4; i < argc; ++i)
        if (!AddSource(manager, argv[i]))
        {
            std::fprintf(stderr, "packtool: bad source \"%s\"\n", argv[i]);
            return Usage();
        }
    const int iResult = manager.BuildArchive(argv[2], argv[3], 0);
    if (iResult != ARCHIVE_BUILD_DONE)
        std::fprintf(stderr, "packtool: building %s failed with result %d\n", argv[2], iResult);
    return iResult == ARCHIVE_BUILD_DONE ? 0 : 1;
}

int List(const char* pszArchive)
{
    CArchiveManager manager;
    const int iResult = manager.MountArchive(pszArchive, 0);
    if (iResult != ARCHIVE_MOUNTED)
    {
        std::fprintf(stderr, "packtool: %s cannot be read (result %d)\n", pszArchive, iResult);
        return 1;
    }
    for (const std::string& sPath : manager.ListMembers())
        std::printf("%10d  %s\n", manager.GetMemberSizeByPath(sPath.c_str()), sPath.c_str());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "build") == 0)
        return Build(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return List(argv[2]);
    return Usage();
}
