// gfxtool: builds the graphics sets of the installation from their readable
// sources.
//
//   gfxtool build <output folder> <source>...
//
// Every source is checked as the game's loader will read it; on any error
// the tool names the source and the rule and writes nothing.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tools/gfxtool/GfxSource.h"

namespace
{
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CGfxSourceError("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteIfChanged(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (in)
    {
        const std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == bytes)
            return;
    }
    in.close();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw CGfxSourceError("cannot write " + path.string());
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || std::string(argv[1]) != "build")
    {
        std::fprintf(stderr, "usage: gfxtool build <output folder> <source>...\n");
        return 1;
    }
    std::vector<SGfxFile> all;
    for (int i = 3; i < argc; ++i)
    {
        try
        {
            const SGfxSource source = ParseGfxSource(ReadText(argv[i]));
            std::vector<std::vector<SGfxFile>> sets;
            for (int set : source.m_Sets)
            {
                SGfxSource one = source;
                one.m_Sets = {set};
                sets.push_back(BuildGfxSet(one));
                CheckGfxSet(set, one, sets.back());
            }
            for (size_t s = 1; s < sets.size(); ++s)
                CheckIdenticalTables(sets[0], sets[s]);
            for (auto& files : sets)
                all.insert(all.end(), files.begin(), files.end());
        }
        catch (const CGfxSourceError& error)
        {
            std::fprintf(stderr, "gfxtool: %s: %s\n", argv[i], error.GetText().c_str());
            return 2;
        }
    }
    try
    {
        std::filesystem::create_directories(argv[2]);
        for (const SGfxFile& file : all)
            WriteIfChanged(std::filesystem::path(argv[2]) / file.m_Name, file.m_Bytes);
    }
    catch (const CGfxSourceError& error)
    {
        std::fprintf(stderr, "gfxtool: %s\n", error.GetText().c_str());
        return 2;
    }
    return 0;
}
