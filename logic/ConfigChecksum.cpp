/*
 * Builds one number from the contents of a list of files. GetConfigChecksumFiles starts with nine
 * fixed names and adds each loaded configuration file that is not yet listed and holds a logic
 * section; CalcConfigChecksum then adds up CalcFileCrc over that list. Nothing is kept between
 * calls, so the list and the sum are worked out from the files again each time.
 */
#include "logic/ConfigChecksum.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "BaseLib/ConfigTextBuffer.h"
#include "BaseLib/Crc16.h"
#include "BaseLib/FileEx.h"
#include "BaseLib/TraceF.h"
#include "libs/support/VHFileException.h"

namespace
{
// The sum the join record has always carried.
constexpr std::array<const char*, 4> JOIN_FILES = {"Config\\Animals.cfg", "Config\\Mainconfig.cfg", "Config\\Network.cfg",
                                                   "Config\\Transport.cfg"};
// The game data the logic reads.
constexpr std::array<const char*, 5> GAME_DATA_FILES = {"GameData\\settlerValues.xml", "GameData\\JobInfo.xml",
                                                        "GameData\\BuildingInfo.xml", "GameData\\ObjectInfo.xml",
                                                        "GameData\\VehicleInfo.xml"};
// The configuration files the game loads, in its order; those among them
// holding one of the logic's sections count.
constexpr std::array<const char*, 12> LOADED_CONFIG_FILES = {
    "Config\\MainConfig.cfg", "Config\\SoundTracks.cfg", "Config\\SoundFX.cfg", "Config\\GameSettings.cfg",
    "Config\\WarningTypes.cfg", "Config\\Animals.cfg", "Config\\AINames.cfg", "Config\\MiscData2.cfg",
    "Config\\Web.cfg", "Config\\Network.cfg", "Config\\Magic.cfg", "Config\\Transport.cfg"};
constexpr std::array<std::string_view, 4> LOGIC_SECTIONS = {"Magic", "Logic", "Vehicle", "FoundationCart"};

// Whether a line of the text opens one of the logic's sections.
bool HoldsLogicSection(std::string_view text)
{
    while (!text.empty())
    {
        // The last line may lack a newline: find then gives npos, which min turns into the text's
        // size, and the min below keeps the prefix from running past the end.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] != '[')
            continue;
        line.remove_prefix(first + 1);
        const size_t close = line.find(']');
        if (close == std::string_view::npos)
            continue;
        // The name must match exactly, letter case included: "  [Magic] x" counts, "[magic]" and
        // "[ Magic ]" do not.
        if (std::find(LOGIC_SECTIONS.begin(), LOGIC_SECTIONS.end(), line.substr(0, close)) != LOGIC_SECTIONS.end())
            return true;
    }
    return false;
}

// The same file under another spelling of its name (the file layer matches
// names without regard to letter case).
bool SameFile(std::string_view a, std::string_view b)
{
    // The size test comes first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}
}  // namespace

uint32_t CalcFileCrc(const char* name, bool quiet)
{
    try
    {
        CFileEx file(name, FILE_MODE_READ | FILE_MODE_BINARY, 0);
        const int32_t size = file.GetSize();
        // The extra byte keeps the buffer non-empty for a file of size 0, and max stops a negative
        // size from becoming a huge size_t.
        std::vector<uint8_t> buffer(size_t(std::max(size, 0)) + 1, 0);
        const size_t read = size > 0 ? file.Read(buffer.data(), 1, size_t(size), __FILE__, __LINE__) : 0;
        file.Close(__FILE__, __LINE__);
        CCrc16 crc;
        crc.Update(buffer.data(), read);
        const uint32_t sum = crc.GetSwappedValue();
        TraceF("InstallationInfo: CRC of file '%s' = %x!", name, sum);
        return sum;
    }
    catch (const CVHFileException&)
    {
        if (!quiet)
            TraceF("InstallationInfo: Could not CRC file '%s'!", name);
        return 0;
    }
}

std::vector<std::string> GetConfigChecksumFiles()
{
    std::vector<std::string> files(JOIN_FILES.begin(), JOIN_FILES.end());
    files.insert(files.end(), GAME_DATA_FILES.begin(), GAME_DATA_FILES.end());
    for (const char* name : LOADED_CONFIG_FILES)
    {
        // MainConfig.cfg already stands in JOIN_FILES as Mainconfig.cfg; comparing without letter
        // case keeps it from counting twice. Only unlisted files are loaded and searched, and one
        // that does not load is left out.
        const bool listed =
            std::any_of(files.begin(), files.end(), [name](const std::string& file) { return SameFile(file, name); });
        CConfigTextBuffer text;
        if (!listed && text.Load(name) && HoldsLogicSection(std::string_view(text.GetText(), text.GetLength())))
            files.emplace_back(name);
    }
    return files;
}

uint32_t CalcConfigChecksum()
{
    uint32_t sum = 0;
    // Each file adds at most 65535, so the sum of these few files cannot wrap, and their order
    // does not change it. An unreadable file adds 0.
    for (const std::string& file : GetConfigChecksumFiles())
        sum += CalcFileCrc(file.c_str(), false);
    return sum;
}
