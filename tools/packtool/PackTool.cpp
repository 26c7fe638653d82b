/*
 * Turns a command line into one archive build or one listing, both done by a CArchiveManager that
 * lives for that command only. RunPackTool checks the argument count before Build or List index
 * argv, and sends whatever fits no command to the usage text. Build registers all sources first,
 * then has the archive written to a temporary path, and commits it over the target only after a
 * complete build. Problems are worded on the error stream, and the helpers' return values become
 * the exit code.
 */
#include "tools/packtool/PackTool.h"

#include "BaseLib/ArchiveManager.h"
#include "platform/os/FileProblem.h"
#include "platform/os/ReplaceOnCommit.h"

#include <cerrno>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr const char* USAGE =
    "usage: packtool build <archive> <header text> FOLDER=ARCHIVE_FOLDER[:FLAGS[:PATTERN]]...\n"
    "       packtool list <archive>\n"
    "       packtool --help\n"
    "FLAGS: p pack, s pack and scramble, n no sub-folders, ! leave out names beginning with \"!\"\n";

int UsageError(std::ostream& err)
{
    err << USAGE;
    return 2;
}

// Splits at the first '=' and then at up to two colons: "src=Game:pn:*.txt" gives folder src,
// archive folder Game, pack without sub-folders, and pattern *.txt. Returns false for a malformed
// text, before anything is registered. Whether the folder exists is not checked here; that shows
// when the archive is built.
bool AddSource(CArchiveManager& manager, const std::string& sSpec)
{
    const size_t iEquals = sSpec.find('=');
    if (iEquals == std::string::npos || iEquals == 0)
        return false;
    const std::string sFolder = sSpec.substr(0, iEquals);
    std::string sRest = sSpec.substr(iEquals + 1);
    const size_t iFlagsAt = sRest.find(':');
    // With no colon iFlagsAt is npos, and substr then takes the whole rest as the archive folder.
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
    // Letters combine in any order and repeats do no harm. 's' includes packing, so "s" and "ps"
    // mean the same.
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

// Build deals with ARCHIVE_BUILD_DONE and ARCHIVE_BUILD_DUPLICATES itself before it asks for these
// words.
const char* DescribeBuildResult(int iResult)
{
    switch (iResult)
    {
    case ARCHIVE_BUILD_CANCELLED: return "the build was cancelled";
    case ARCHIVE_BUILD_CANNOT_CREATE: return "the archive cannot be created";
    case ARCHIVE_BUILD_SHORT_WRITE: return "the archive could not be written in full (is the disk full?)";
    case ARCHIVE_BUILD_CANNOT_READ_SOURCE: return "a source cannot be read";
    default: return "the build failed";
    }
}

// Needs argc of at least 4: argv[2] is the target, argv[3] the header text and the sources start
// at argv[4]. A bad source ends the run before the target is looked at.
int Build(int argc, const char* const* argv, std::ostream& err)
{
    const std::string sTarget = argv[2];
    CArchiveManager manager;
    for (int i = 4; i < argc; ++i)
        if (!AddSource(manager, argv[i]))
        {
            err << "packtool: bad source \"" << argv[i] << "\"\n";
            return UsageError(err);
        }
    const std::string sProblem = ksos::DescribeWriteProblem(sTarget);
    if (!sProblem.empty())
    {
        err << "packtool: " << sTarget << " cannot be written: " << sProblem << "\n";
        return 1;
    }
    // Names that differ only in letter case are one name to the game: our
    // tool refuses them, with every collision named.
    std::vector<std::string> vecCollisions;
    // The callback keeps a reference to vecCollisions, so the vector must outlive BuildArchive. It
    // answers true each time and only stores the text; the refusal rests on the result code below.
    manager.SetBuildPrompt([&vecCollisions](const std::string& sText) {
        vecCollisions.push_back(sText);
        return true;
    });
    // Returns below that come before Commit leave the target untouched.
    ksos::CReplaceOnCommit replacement(sTarget);
    const int iResult = manager.BuildArchive(replacement.TemporaryPath().c_str(), argv[3], 0);
    if (iResult == ARCHIVE_BUILD_DUPLICATES)
    {
        for (const std::string& sText : vecCollisions)
            err << "packtool: " << sText << "\n";
        err << "packtool: " << sTarget << " not written: names differ only in letter case\n";
        return 1;
    }
    if (iResult != ARCHIVE_BUILD_DONE)
    {
        err << "packtool: " << sTarget << " not written: " << DescribeBuildResult(iResult) << "\n";
        return 1;
    }
    if (!replacement.Commit())
    {
        err << "packtool: " << sTarget << " cannot be replaced: " << ksos::DescribeError(errno) << "\n";
        return 1;
    }
    return 0;
}

int List(const char* pszArchive, std::ostream& out, std::ostream& err)
{
    CArchiveManager manager;
    const int iResult = manager.MountArchive(pszArchive, 0);
    if (iResult != ARCHIVE_MOUNTED)
    {
        // The file itself is examined only after mounting failed, so a missing file or a directory
        // gets its own words. The mount result picks the wording only when no such problem is
        // found.
        std::string sProblem = ksos::DescribeReadProblem(pszArchive);
        if (sProblem.empty())
            sProblem = iResult == ARCHIVE_BAD_FORMAT ? "not an archive (unknown format mark)" : "not an archive, or damaged";
        err << "packtool: " << pszArchive << " cannot be read: " << sProblem << "\n";
        return 1;
    }
    for (const std::string& sPath : manager.ListMembers())
    {
        // The longest int takes 11 characters and the end mark one, so 16 are enough. A size of
        // 3000 is padded with six spaces to a width of ten.
        char szSize[16];
        std::snprintf(szSize, sizeof szSize, "%10d", manager.GetMemberSizeByPath(sPath.c_str()));
        out << szSize << "  " << sPath << "\n";
    }
    return 0;
}
} // namespace

int RunPackTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    const std::string sCommand = argc > 1 ? argv[1] : "";
    // Help counts only when it stands alone; with a further argument it is a usage error.
    if (argc == 2 && (sCommand == "--help" || sCommand == "-h"))
    {
        out << USAGE;
        return 0;
    }
    if (argc >= 4 && sCommand == "build")
        return Build(argc, argv, err);
    if (argc == 3 && sCommand == "list")
        return List(argv[2], out, err);
    return UsageError(err);
}
