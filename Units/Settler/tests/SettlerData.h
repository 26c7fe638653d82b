#pragma once
// The bundled settler data as the tests and benchmarks read it: the files
// from the source tree, the symbol families they name, and the job table
// and settler values built from them.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/SymbolTables.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerSymbols.h"

inline std::string ReadDataFile(const char* name)
{
    std::ifstream in(std::string(KS_SOURCE_DIR "/data/GameData/") + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The symbol families the settler data names.
inline IConfigManager& SettlerSymbols()
{
    static CConfigManager* s_pManager = [] {
        auto* manager = new CConfigManager();
        manager->AddDefines(g_aGoodDefines, GOOD_DEFINE_COUNT);
        manager->AddDefines(g_aSoundDefines, SOUND_DEFINE_COUNT);
        AddSettlerDefines(*manager);
        return manager;
    }();
    return *s_pManager;
}

// The bundled job lists and job sounds as the world's job table, and the
// bundled settler values loaded; the caller keeps the table and clears
// g_pJobInfoMgr before it drops it.
inline std::unique_ptr<CJobInfoMgr> LoadBundledJobData()
{
    const std::string jobs = ReadDataFile("JobInfo.xml");
    const std::string sounds = ReadDataFile("jobSoundList.xml");
    const std::string values = ReadDataFile("settlerValues.xml");
    auto table = std::make_unique<CJobInfoMgr>(SettlerSymbols(), jobs.data(), jobs.size(), sounds.data(), sounds.size());
    g_pJobInfoMgr = table.get();
    CSettlerMgr::LoadSettlerValues(SettlerSymbols(), values.data(), values.size());
    return table;
}
