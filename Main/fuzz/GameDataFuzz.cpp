// The readers of the installation's data and of the program's own input on
// arbitrary text, one per value of the first byte: the GameData tables
// (BuildingInfo, BuildingTrigger, JobInfo, jobSoundList, settlerValues,
// ObjectInfo, VehicleInfo), the values of Config\Animals.cfg, the command
// line (one word a line) and the logo chunk with its ten files. With bit 7
// of the first byte the rest of the input edits the bundled file of that
// reader (see Edited), so that small inputs reach deep into each reader. A reader
// refuses what it cannot use with an exception of the program's family, or
// takes it; a crash, a sanitizer report or any other exception is a fault.
// The files of the other table of a pair are the bundled ones.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/KZMemChunk.h"
#include "Main/HeadlessOptions.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingSymbols.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Vehicle/VehicleInfoMgr.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "libs/support/VHException.h"
#include "logic/UserLogoChunk.h"

namespace
{
namespace fs = std::filesystem;

constexpr size_t SLOTS = 10;
constexpr const char* COMMAND_LINE = "--map\nTestSmall\n--ticks\n20\n--save-at\n20\n--save-as\nA.exe\n--record\nr.txt";

std::string Bundled(const char* name)
{
    std::ifstream in(std::string(KS_SOURCE_DIR "/data/") + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The logo chunk of the installation's logo files, as a save stores it.
std::string StoredLogo()
{
    CUserLogoChunk logo(KS_GAME_DIR);
    uint32_t size = 0;
    const auto bytes = SaveChunkObjectToMemory(logo, size);
    return std::string(reinterpret_cast<const char*>(bytes.get()), size);
}

// The bundled text with the input's edits: four bytes each, a position
// (three bytes, taken modulo the length) and the byte put there.
std::string Edited(std::string text, const uint8_t* edits, size_t size)
{
    for (size_t at = 0; at + 4 <= size && !text.empty(); at += 4)
        text[(size_t(edits[at]) | size_t(edits[at + 1]) << 8 | size_t(edits[at + 2]) << 16) % text.size()] =
            char(edits[at + 3]);
    return text;
}

fs::path& LogoFolder()
{
    static fs::path folder;
    return folder;
}

void RemoveLogoFolder()
{
    std::error_code ignored;
    if (!LogoFolder().empty())
        fs::remove_all(LogoFolder(), ignored);
}

void ReadAnimals(const std::string& text)
{
    std::string problem;
    if (CAnimalMgr::CheckAnimalData(text, problem) != problem.empty())
        std::abort();
    CConfigManager config;
    config.ParseText(text.c_str(), text.size());
    // Every value the animal manager reads of a file it took.
    for (const char* key : {"MAX_ANIMALS", "LAND_POP", "HUNT_PERCENT", "SEARCH_RAD", "FISH_MIN"})
        (void)config.PeekInt("ANIMAL_DATA", key, 0);
}

void ReadCommandLine(const std::string& text)
{
    std::vector<std::string> words = {"Keystead"};
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line) && words.size() < 64;)
        words.push_back(line);
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    SHeadlessOptions options;
    std::string problem;
    const SHeadlessOptions::EResult result = SHeadlessOptions::Parse(int(argv.size()), argv.data(), options, problem);
    // What a run relies on of accepted options.
    if (result == SHeadlessOptions::WRONG && problem.empty())
        std::abort();
    if (result == SHeadlessOptions::RUN &&
        (options.m_uTicks > SHeadlessOptions::MAX_TICKS || (options.m_uSaveAt != 0) == options.m_SaveAs.empty() ||
         (options.m_uSaveAt != 0 && options.m_Load.empty() && options.m_uSaveAt > options.m_uTicks)))
        std::abort();
}

void ReadLogo(const uint8_t* data, size_t size)
{
    CUserLogoChunk logo(LogoFolder().string());
    LoadChunkObjectFromMemory(data, uint32_t(size), logo);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterGameDataSymbols();
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/ks-game-data-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    LogoFolder() = pattern;
    std::atexit(RemoveLogoFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const std::string info = Bundled("GameData/BuildingInfo.xml");
    static const std::string triggers = Bundled("GameData/BuildingTrigger.xml");
    static const std::string jobs = Bundled("GameData/JobInfo.xml");
    static const std::string sounds = Bundled("GameData/jobSoundList.xml");
    static const std::string bundled[SLOTS] = {
        info, triggers, jobs, sounds, Bundled("GameData/settlerValues.xml"), Bundled("GameData/ObjectInfo.xml"),
        Bundled("GameData/VehicleInfo.xml"), Bundled("Config/Animals.cfg"), COMMAND_LINE, StoredLogo()};
    const size_t slot = (data[0] & 0x7F) % SLOTS;
    const std::string whole = (data[0] & 0x80) ? Edited(bundled[slot], data + 1, size - 1)
                                               : std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* text = whole.data();
    const size_t length = whole.size();
    IConfigManager& symbols = *CConfigManager::GetInstance();
    try
    {
        switch (slot)
        {
        case 0: BuildingInfoTable::Get().LoadFromText(whole, triggers); break;
        case 1: BuildingInfoTable::Get().LoadFromText(info, whole); break;
        case 2: CJobInfoMgr(symbols, text, length, sounds.c_str(), sounds.size()); break;
        case 3: CJobInfoMgr(symbols, jobs.c_str(), jobs.size(), text, length); break;
        case 4: CSettlerMgr::LoadSettlerValues(symbols, text, length); break;
        case 5: DecoObjMgr::Get().LoadObjectInfoText(text, length, symbols); break;
        case 6: CVehicleInfoMgr::GetInstance().ReadFileText(text, length, symbols); break;
        case 7: ReadAnimals(whole); break;
        case 8: ReadCommandLine(whole); break;
        default: ReadLogo(reinterpret_cast<const uint8_t*>(text), length); break;
        }
    }
    catch (CVHException&)
    {
    }
    return 0;
}
