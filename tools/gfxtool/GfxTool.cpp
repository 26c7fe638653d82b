/*
 * Runs the build command from argument check to written files. RunGfxTool checks the arguments and
 * hands over to Build, which reads, parses, builds and checks one source after another and gathers
 * the resulting files in memory. WriteFiles runs only after the last source has passed, so a bad
 * source leaves the output folder untouched. Source errors travel as CGfxSourceError and are
 * caught in Build, where the source's name is still known; other standard exceptions end in
 * RunGfxTool. Failures come out as exit code 2 with the reason on err.
 */
#include "tools/gfxtool/GfxTool.h"

#include "platform/os/File.h"
#include "platform/os/FileProblem.h"
#include "platform/os/ReplaceOnCommit.h"
#include "tools/gfxtool/GfxSource.h"

#include <sys/stat.h>

#include <cerrno>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr const char* USAGE = "usage: gfxtool build <output folder> <source>...\n"
                              "       gfxtool --help\n";
// Far above the largest source of a set (every animation with its own
// line is well under a megabyte).
constexpr off_t MAX_SOURCE_BYTES = 16 << 20;

int UsageError(std::ostream& err)
{
    err << USAGE;
    return 2;
}

// Checks in rising order of cost: readable at all, a plain file, within the size limit, and only
// then the read itself. The messages leave out the path because Build puts it in front.
std::string ReadSource(const std::string& path)
{
    const std::string problem = ksos::DescribeReadProblem(path);
    if (!problem.empty())
        throw CGfxSourceError("cannot be read: " + problem);
    // A folder, pipe or device is refused here, since st_size bounds the read below only for a
    // plain file.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        throw CGfxSourceError("cannot be read: not a plain file");
    if (info.st_size > MAX_SOURCE_BYTES)
        throw CGfxSourceError("too large for a graphics source (" + std::to_string(info.st_size) +
                              " bytes, at most " + std::to_string(MAX_SOURCE_BYTES) + ")");
    std::vector<uint8_t> bytes;
    if (!ksos::ReadWholeFile(path.c_str(), bytes))
        throw CGfxSourceError("cannot be read: read error");
    return std::string(bytes.begin(), bytes.end());
}

// Every set of one source, checked as the loader reads it.
std::vector<SGfxFile> BuildSource(const std::string& text)
{
    const SGfxSource source = ParseGfxSource(text);
    std::vector<std::vector<SGfxFile>> sets;
    for (int set : source.m_Sets)
    {
        // Each set is built from a copy that names this set alone, so its files and its check
        // belong to one set number. For "set 36 37" the loop runs twice over the same animations.
        SGfxSource one = source;
        one.m_Sets = {set};
        sets.push_back(BuildGfxSet(one));
        CheckGfxSet(set, one, sets.back());
    }
    // Every further set is compared with the first; a source with one set skips this loop.
    for (size_t s = 1; s < sets.size(); ++s)
        CheckIdenticalTables(sets[0], sets[s]);
    std::vector<SGfxFile> files;
    for (auto& set : sets)
        files.insert(files.end(), set.begin(), set.end());
    return files;
}

// Empty when the output folder exists or was created, else why not.
std::string PrepareFolder(const std::string& folder)
{
    if (folder.empty())
        return "an empty name is no folder";
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? "" : "is not a folder";
    // Searching from the last character that is not a slash ignores trailing slashes: for "a/b//"
    // the slash found is at 1 and the parent is "a". With "/x" the slash is at 0, so the root is
    // never asked for.
    const size_t slash = folder.find_last_of('/', folder.find_last_not_of('/'));
    if (slash != std::string::npos && slash > 0)
    {
        const std::string problem = PrepareFolder(folder.substr(0, slash));
        if (!problem.empty())
            return problem;
    }
    if (!ksos::CreateDirectory(folder.c_str()))
        return "cannot be created: " + ksos::DescribeError(errno);
    return "";
}

// A file that is missing or can't be read counts as different, so it goes on to be written.
bool HasBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> old;
    return ksos::ReadWholeFile(path.c_str(), old) && old == bytes;
}

// Writes the file's bytes beside its place; false with errno set.
bool WriteTemporary(const ksos::CReplaceOnCommit& replacement, const std::vector<uint8_t>& bytes)
{
    ksos::CFile file;
    if (!file.Open(replacement.TemporaryPath().c_str(), ksos::FILE_WRITE | ksos::FILE_CREATE | ksos::FILE_TRUNCATE))
        return false;
    if (file.Write(bytes.data(), bytes.size()) != int64_t(bytes.size()))
        return false;
    return file.Flush();
}

// Writes every changed file; the files change only when all were written.
int WriteFiles(const std::string& folder, const std::vector<SGfxFile>& files, std::ostream& err)
{
    const std::string problem = PrepareFolder(folder);
    if (!problem.empty())
    {
        err << "gfxtool: output folder \"" << folder << "\" " << problem << "\n";
        return 2;
    }
    // Holds every replacement until all temporaries are written; the commits start only in the
    // second loop.
    std::vector<std::unique_ptr<ksos::CReplaceOnCommit>> replacements;
    for (const SGfxFile& file : files)
    {
        const std::string path = folder + "/" + file.m_Name;
        if (HasBytes(path, file.m_Bytes))
            continue;
        const std::string writeProblem = ksos::DescribeWriteProblem(path);
        if (!writeProblem.empty())
        {
            err << "gfxtool: " << path << " cannot be written: " << writeProblem << "\n";
            return 2;
        }
        replacements.push_back(std::make_unique<ksos::CReplaceOnCommit>(path));
        // Cleared first so that a short write that sets no errno is reported as "short write" and
        // not with an error left by an earlier call.
        errno = 0;
        if (!WriteTemporary(*replacements.back(), file.m_Bytes))
        {
            err << "gfxtool: " << path << " cannot be written: "
                << (errno ? ksos::DescribeError(errno) : std::string("short write")) << "; nothing was changed\n";
            return 2;
        }
    }
    for (const auto& replacement : replacements)
        if (!replacement->Commit())
        {
            err << "gfxtool: " << replacement->Target() << " cannot be replaced: " << ksos::DescribeError(errno)
                << "\n";
            return 2;
        }
    return 0;
}

int Build(int argc, const char* const* argv, std::ostream& err)
{
    std::vector<SGfxFile> all;
    for (int i = 3; i < argc; ++i)
    {
        try
        {
            const std::vector<SGfxFile> files = BuildSource(ReadSource(argv[i]));
            // Two sources building the same name would overwrite each other in the folder, so the
            // later source is refused.
            for (const SGfxFile& file : files)
                for (const SGfxFile& earlier : all)
                    if (earlier.m_Name == file.m_Name)
                        throw CGfxSourceError(file.m_Name + " is built by an earlier source too");
            all.insert(all.end(), files.begin(), files.end());
        }
        catch (const CGfxSourceError& error)
        {
            err << "gfxtool: " << argv[i] << ": " << error.GetText() << "\n";
            return 2;
        }
    }
    return WriteFiles(argv[2], all, err);
}
}  // namespace

int RunGfxTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc == 2 && (command == "--help" || command == "-h"))
    {
        out << USAGE;
        return 0;
    }
    // Four arguments are the least a build needs: program, command, folder and one source. Build
    // relies on this when it reads argv[2].
    if (argc < 4 || command != "build")
        return UsageError(err);
    try
    {
        return Build(argc, argv, err);
    }
    catch (const std::bad_alloc&)
    {
        err << "gfxtool: out of memory\n";
    }
    catch (const std::exception& e)
    {
        err << "gfxtool: " << e.what() << "\n";
    }
    return 2;
}
