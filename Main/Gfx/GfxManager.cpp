/*
 * Loads numbered graphics file sets and answers how many frames an animation has and where a
 * sprite's data lies. LoadFileSet reads the graphics, the frame, direction, animation and group
 * tables, then the palette and its index, checking offsets against the target loaded before.
 * Tolerated damage is noted in the set's m_Fault, which FindIncompleteStandardSet reports later.
 * The look-ups index these tables and fall back to a count of 1 or a zero record. Set 2, the
 * interface graphics, is reloaded through SetGuiGraphics.
 */
#include "Main/Gfx/GfxManager.h"

#include <cerrno>
#include <cstring>

#include "BaseLib/FileMode.h"
#include "libs/support/VHFileException.h"
#include "libs/support/Tallowkit.h"
#include "platform/Lumenforge/ILumenforge.h"
#include "platform/os/Sinks.h"

CGfxManager* g_pGfxManager = nullptr;
bool CGfxManager::s_bLoadErrorShown = false;

namespace
{
// Offsets in the files count from the start of the target file, so 20 names the first entry behind
// the header. The value CheckHeader compares is the header's last word, at byte 16.
constexpr uint32_t HEADER_SIZE = 20;
constexpr int READ_FLAGS = FILE_MODE_READ | FILE_MODE_BINARY;

// Directions per set, by set number.
constexpr int DIRECTIONS[CGfxManager::SET_COUNT] = {
    1, 1, 1, 8, 16, 16, 16, 1, 6, 1,  // 0..9
    1, 1, 1, 1, 0, 0, 0, 0, 1, 1,     // 10..19
    6, 6, 6, 6, 0, 0, 0, 0, 0, 1,     // 20..29
    6, 6, 6, 6, 0, 0, 0, 0, 0, 0,     // 30..39
};

struct SStandardSet
{
    // Set -1 stands for the one GetEffectSet picks. The kind decides through HasTable which files
    // belong to the set, and the header is the value expected in them.
    int m_iSet, m_iKind, m_iHeader;
};
// In load order; the effect set (4 or 6) is chosen at load time.
constexpr SStandardSet STANDARD_SETS[] = {
    {20, 0, 43}, {22, 0, 43}, {21, 0, 43}, {23, 0, 43}, {10, 1, 40}, {12, 1, 40}, {11, 1, 40}, {13, 1, 40},
    {3, 2, 7},   {5, 3, 61},  {7, 6, 25},  {8, 5, 12},  {-1, 7, 33}, {30, 4, 9},  {32, 4, 9},  {31, 4, 9},
};

// The table sizes the simulation reads from these sets: settler jobs
// 0..315 and a group per settler type, landscape sprites 0..546 and object
// types 0..290, animal animations 0..39 and types 0..16, an animation per
// effect id, the vehicle entries 0..52 and a group per vehicle type.
struct SRequiredTables
{
    int m_iFirstSet, m_iLastSet;
    uint32_t m_uAnimations, m_uGroups;
};
constexpr SRequiredTables REQUIRED_TABLES[] = {
    {20, 23, CGfxManager::SETTLER_JOBS, 61}, {5, 5, 547, 291}, {8, 8, 40, 17},
    {4, 4, CGfxManager::EFFECT_IDS, 0},      {6, 6, CGfxManager::EFFECT_IDS, 0},
    {30, 32, CGfxManager::VEHICLE_ENTRIES, 6},
};

// Tells by kind which files LoadFileSet must read and DescribeStandardSetFault must find. Kinds 8
// and 9 have frames and a palette but no directions, animations or groups; kind 2 lacks only
// groups; kind 10 is graphics data alone.
bool HasTable(int kind, int table)
{
    switch (table)
    {
    case 0:  // frame table
        return kind <= 9;
    case 1:  // direction and animation tables
        return kind <= 7;
    case 2:  // group table
        return kind <= 7 && kind != 2;
    default:  // palette and palette index
        return kind <= 9;
    }
}

bool IsBuildingSet(int set) { return set >= 10 && set <= 19; }

// Builds the value byte by byte, lowest first, so it depends neither on the machine's byte order
// nor on alignment: 14 00 00 00 in hex gives 20. The caller must make sure that at + 3 lies inside
// the data.
uint32_t Word(const uint8_t* data, size_t at)
{
    return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
           uint32_t(data[at + 3]) << 24;
}
}  // namespace

CGfxManager::CGfxManager(bool bitMode2, std::string folder)
    : m_bNameFlagA(bitMode2), m_Folder(std::move(folder)), m_FrameCounts(*this), m_SpriteIndex(*this)
{
}

CGfxManager::~CGfxManager() { UnloadFileSet(-1); }

std::string CGfxManager::FileName(int set, const char* extension) const
{
    return m_Folder + std::to_string(set) + extension;
}

// Only set 2 has variants: with both flags its name is "2ab.gfx", with B alone "2b.gfx".
std::string CGfxManager::GraphicsName(int set) const
{
    if (set != 2)
        return FileName(set, ".gfx");
    return FileName(set, m_bNameFlagA ? (m_bNameFlagB ? "ab.gfx" : "a.gfx") : (m_bNameFlagB ? "b.gfx" : ".gfx"));
}

std::string CGfxManager::PaletteName(int set, bool secondVariant) const
{
    return FileName(set, secondVariant ? (m_bNameFlagA ? ".q15" : ".q16") : (m_bNameFlagA ? ".p15" : ".p16"));
}

void CGfxManager::ShowLoadError()
{
    if (s_bLoadErrorShown)
        return;
    s_bLoadErrorShown = true;
    ksos::ShowMessageBox("Graphics error",
                         "The graphics files do not match this version of the game. "
                         "Please reinstall the game.",
                         ksos::EMessageBoxButtons::Ok, ksos::EMessageBoxIcon::Warning, ksos::EMessageBoxAnswer::Ok);
}

// The first fault stays until UnloadFileSet clears it and later ones are dropped. Without the
// unloading at the start of LoadFileSet, an old fault would be reported for new files.
void CGfxManager::NoteFault(int set, const std::string& text)
{
    std::string& fault = m_aSets[size_t(set)].m_Fault;
    if (fault.empty())
        fault = text;
}

// A wrong value is reported but does not stop the load, so callers go on with the data. A file
// shorter than the header counts as value -1, which avoids reading past its end.
void CGfxManager::CheckHeader(int set, const std::string& name, const uint8_t* data, size_t size, int headerValue)
{
    if (headerValue == NO_HEADER_CHECK)
        return;
    const int found = size >= HEADER_SIZE ? int(Word(data, 16)) : -1;
    if (found == headerValue)
        return;
    TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GfxManager: %s has header value %d, expected %d\n", name.c_str(),
                         found, headerValue);
    NoteFault(set, name + " has the header value " + std::to_string(found) + " where this version reads " +
                       std::to_string(headerValue));
    ShowLoadError();
}

// Answers false without a trace when the file cannot be opened, which lets LoadPalette try a
// second name. The outputs change only on success, and data points into the mapping that file
// owns, so it is valid only while that object stays open.
bool CGfxManager::MapGraphicsFile(int set, const std::string& name, int headerValue, std::unique_ptr<CFileEx>& file,
                                  const uint8_t*& data, size_t& size)
{
    auto opened = std::make_unique<CFileEx>();
    try
    {
        opened->Open(name, READ_FLAGS, 1, __FILE__, __LINE__);
    }
    catch (const CVHFileException&)
    {
        return false;
    }
    if (!opened->GetImageData())
    {
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GfxManager: cannot map %s (error %d)\n", name.c_str(), errno);
        opened->Close(__FILE__, __LINE__);
        ShowLoadError();
        return false;
    }
    data = opened->GetImageData();
    size = size_t(opened->GetSize());
    file = std::move(opened);
    CheckHeader(set, name, data, size, headerValue);
    return true;
}

bool CGfxManager::LoadGraphicsData(int set, bool mapped, int headerValue)
{
    SGfxFileSet& s = m_aSets[size_t(set)];
    const std::string name = GraphicsName(set);
    if (mapped)
        return MapGraphicsFile(set, name, headerValue, s.m_pGraphicsFile, s.m_pGraphics, s.m_uGraphicsSize);
    try
    {
        CFileEx file(name, READ_FLAGS, 0);
        const int32_t size = file.GetSize();
        if (size <= 0)
            return false;
        s.m_GraphicsBuffer.resize(size_t(size));
        if (file.Read(s.m_GraphicsBuffer.data(), 1, size_t(size), __FILE__, __LINE__) != size_t(size))
            return false;
        file.Close(__FILE__, __LINE__);
    }
    catch (const CVHFileException&)
    {
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GfxManager: cannot read %s\n", name.c_str());
        s.m_GraphicsBuffer.clear();
        return false;
    }
    s.m_pGraphics = s.m_GraphicsBuffer.data();
    s.m_uGraphicsSize = s.m_GraphicsBuffer.size();
    CheckHeader(set, name, s.m_pGraphics, s.m_uGraphicsSize, headerValue);
    return true;
}

// Turns the 32-bit offsets of a table file into entry numbers or byte offsets. The target must be
// loaded first, since its size bounds the offsets: frames need the graphics data, directions the
// frames, animations the directions and the palette index the palette.
bool CGfxManager::LoadIndexFile(int set, ETable table, bool secondVariant, int headerValue)
{
    static const char* const EXTENSIONS[] = {".sil", ".dil", ".jil", ".gil", nullptr};
    SGfxFileSet& s = m_aSets[size_t(set)];
    const std::string name = FileName(set, table == TABLE_PALETTE_INDEX ? (secondVariant ? ".pi4" : ".pi2")
                                                                        : EXTENSIONS[table]);
    std::vector<uint8_t> bytes;
    try
    {
        CFileEx file(name, READ_FLAGS, 0);
        const int32_t size = file.GetSize();
        // A file shorter than its header holds no table, not a negative count.
        if (size < int32_t(HEADER_SIZE))
        {
            TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GfxManager: %s is too short\n", name.c_str());
            return false;
        }
        bytes.resize(size_t(size));
        if (file.Read(bytes.data(), 1, bytes.size(), __FILE__, __LINE__) != bytes.size())
            return false;
        file.Close(__FILE__, __LINE__);
    }
    catch (const CVHFileException&)
    {
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GfxManager: cannot open %s\n", name.c_str());
        return false;
    }
    CheckHeader(set, name, bytes.data(), bytes.size(), headerValue);
    // Whole entries are still used: a file of 30 bytes has 10 behind the header, which gives 2
    // entries and a noted fault for the 2 bytes left over.
    if ((bytes.size() - HEADER_SIZE) % 4 != 0)
        NoteFault(set, name + " is cut short: it ends inside an entry");

    // Target size in bytes and the width of one target entry (1: byte offsets).
    size_t targetSize = 0;
    uint32_t unit = 4;
    SGfxTable* out = nullptr;
    switch (table)
    {
    case TABLE_FRAMES:
        out = &s.m_Frames;
        targetSize = s.m_uGraphicsSize;
        unit = 1;
        break;
    case TABLE_DIRECTIONS:
        out = &s.m_Directions;
        targetSize = HEADER_SIZE + 4 * size_t(s.m_Frames.GetCount());
        break;
    case TABLE_ANIMATIONS:
        out = &s.m_Animations;
        targetSize = HEADER_SIZE + 4 * size_t(s.m_Directions.GetCount());
        break;
    case TABLE_GROUPS:
        out = &s.m_Groups;
        break;
    case TABLE_PALETTE_INDEX:
        out = &s.m_PaletteIndex;
        targetSize = s.m_uPaletteSize;
        unit = 1;
        break;
    }
    const size_t count = (bytes.size() - HEADER_SIZE) / 4;
    out->m_Entries.resize(count);
    int outside = 0;
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t e = Word(bytes.data(), HEADER_SIZE + 4 * i);
        if (table == TABLE_GROUPS)
        {
            out->m_Entries[i] = e;
            continue;
        }
        if (e == 0)
            e = HEADER_SIZE;
        // An entry that points outside its target (or between two of its
        // entries) is empty.
        if (e < HEADER_SIZE || e >= targetSize || (unit == 4 && (e - HEADER_SIZE) % 4 != 0))
        {
            ++outside;
            e = HEADER_SIZE;
        }
        // Example for directions over 3 frames: the target ends at 20 + 12 = 32, so offset 28
        // becomes entry 2, while 32 or 26 becomes entry 0 and is counted as outside.
        out->m_Entries[i] = unit == 4 ? (e - HEADER_SIZE) / 4 : e;
    }
    if (outside > 0)
    {
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GfxManager: %s has %d entries outside their target\n",
                             name.c_str(), outside);
        NoteFault(set, name + " has " + std::to_string(outside) + " entries that point past their target");
    }
    out->m_bLoaded = true;
    return true;
}

bool CGfxManager::LoadPalette(int set, bool secondVariant, int headerValue)
{
    SGfxFileSet& s = m_aSets[size_t(set)];
    // Set 1 in interface mode skips the 4444 palette. Elsewhere a .p44 file that cannot be used is
    // traced and the 15 or 16 palette takes its place.
    const bool interfaceIcons = g_pLumenforge && g_pLumenforge->IsGuiMode() && set == 1;
    if (!interfaceIcons && g_pLumenforge && g_pLumenforge->Uses4444Palettes())
    {
        const std::string name = FileName(set, ".p44");
        if (MapGraphicsFile(set, name, headerValue, s.m_pPaletteFile, s.m_pPalette, s.m_uPaletteSize))
            return true;
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GfxManager: no 4444 palette %s\n", name.c_str());
    }
    return MapGraphicsFile(set, PaletteName(set, secondVariant), headerValue, s.m_pPaletteFile, s.m_pPalette,
                           s.m_uPaletteSize);
}

// Replaces whatever the set held. The order of the steps matters, as LoadIndexFile checks a table
// against the one loaded before it. The first failure ends the load and leaves the earlier parts
// in place, so a set can be partly filled after false.
bool CGfxManager::LoadFileSet(int set, int kind, bool mapped, int headerValue)
{
    if (set < 0 || set >= SET_COUNT || kind < 0 || kind > 10)
        return false;
    TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GfxManager: loading set %d\n", set);
    // UnloadFileSet forgets the special set when it unloads that number, so the value is kept and
    // put back; reloading the special set leaves it special.
    const int special = m_iSpecialSet;
    UnloadFileSet(set);
    m_iSpecialSet = special;
    const bool second = kind == 9;
    if (second)
        m_iSpecialSet = set;
    if (!LoadGraphicsData(set, mapped, headerValue))
        return false;
    if (HasTable(kind, 0) && !LoadIndexFile(set, TABLE_FRAMES, false, headerValue))
        return false;
    if (HasTable(kind, 1) && !LoadIndexFile(set, TABLE_DIRECTIONS, false, headerValue))
        return false;
    if (HasTable(kind, 1) && !LoadIndexFile(set, TABLE_ANIMATIONS, false, headerValue))
        return false;
    if (HasTable(kind, 2) && !LoadIndexFile(set, TABLE_GROUPS, false, headerValue))
        return false;
    if (HasTable(kind, 3) && !LoadPalette(set, second, headerValue))
        return false;
    return !HasTable(kind, 3) || LoadIndexFile(set, TABLE_PALETTE_INDEX, second, headerValue);
}

// -1 unloads every set; a number outside the table does nothing and still answers true. Pointers
// into the set's graphics or palette are invalid afterwards, as the mappings are closed and the
// buffer is freed.
bool CGfxManager::UnloadFileSet(int set)
{
    const int first = set == -1 ? 0 : set;
    const int last = set == -1 ? SET_COUNT - 1 : set;
    if (first < 0 || last >= SET_COUNT)
        return true;
    for (int i = first; i <= last; ++i)
    {
        SGfxFileSet& s = m_aSets[size_t(i)];
        if (s.m_pGraphicsFile)
            s.m_pGraphicsFile->Close(__FILE__, __LINE__);
        s.m_pGraphicsFile.reset();
        s.m_GraphicsBuffer.clear();
        s.m_GraphicsBuffer.shrink_to_fit();
        s.m_pGraphics = nullptr;
        s.m_uGraphicsSize = 0;
        if (s.m_pPaletteFile)
            s.m_pPaletteFile->Close(__FILE__, __LINE__);
        s.m_pPaletteFile.reset();
        s.m_pPalette = nullptr;
        s.m_uPaletteSize = 0;
        for (SGfxTable* t : {&s.m_Frames, &s.m_Directions, &s.m_Animations, &s.m_Groups, &s.m_PaletteIndex})
            t->Clear();
        s.m_Fault.clear();
    }
    if (set != -1 && set == m_iSpecialSet)
        m_iSpecialSet = -1;
    return true;
}

int CGfxManager::GetEffectSet() const { return g_pLumenforge && g_pLumenforge->Uses4444Palettes() ? 4 : 6; }

// The result of each load is ignored and the answer is always true; FindIncompleteStandardSet
// finds the sets that failed.
bool CGfxManager::LoadStandardSets()
{
    for (const SStandardSet& s : STANDARD_SETS)
        LoadFileSet(s.m_iSet < 0 ? GetEffectSet() : s.m_iSet, s.m_iKind, true, s.m_iHeader);
    // The third argument is inverted, since 0 sets flag A. The call keeps flag A and turns flag B
    // on, so set 2 comes from "2ab.gfx" or "2b.gfx".
    SetGuiGraphics(1, 1, m_bNameFlagA ? 0 : 1);
    return true;
}

int CGfxManager::FindIncompleteStandardSet(std::string* why)
{
    // The simulation's effect set is part of what a game needs.
    m_FrameCounts.GetEffectFrameCount(0);
    for (const SStandardSet& standard : STANDARD_SETS)
    {
        // The -1 row is checked for two sets, the one GetEffectSet picks and the simulation's. For
        // other rows both numbers are the same and the second check repeats the first.
        for (int set : {standard.m_iSet < 0 ? GetEffectSet() : standard.m_iSet,
                        standard.m_iSet < 0 ? int(SIMULATION_EFFECT_SET) : standard.m_iSet})
        {
            const std::string fault = DescribeStandardSetFault(set, standard.m_iKind);
            if (fault.empty())
                continue;
            if (why)
                *why = fault;
            return set;
        }
    }
    return -1;
}

// An empty text means no fault was found. Missing parts are tested first, then the noted fault,
// then the table sizes, because a file that loads without a fault can still be too short for the
// indexes the game reads.
std::string CGfxManager::DescribeStandardSetFault(int set, int kind) const
{
    const SGfxFileSet& s = m_aSets[size_t(set)];
    if (!s.m_pGraphics || !s.m_Frames.m_bLoaded || !s.m_pPalette || !s.m_PaletteIndex.m_bLoaded ||
        (HasTable(kind, 1) && (!s.m_Directions.m_bLoaded || !s.m_Animations.m_bLoaded)) ||
        (HasTable(kind, 2) && !s.m_Groups.m_bLoaded))
        return "is incomplete: a file or table of it is missing or damaged";
    if (!s.m_Fault.empty())
        return "is damaged: " + s.m_Fault;
    for (const SRequiredTables& r : REQUIRED_TABLES)
    {
        if (set < r.m_iFirstSet || set > r.m_iLastSet)
            continue;
        if (s.m_Animations.GetCount() < r.m_uAnimations)
            return "is damaged: its animation table has " + std::to_string(s.m_Animations.GetCount()) +
                   " entries where the game reads " + std::to_string(r.m_uAnimations);
        if (s.m_Groups.GetCount() < r.m_uGroups)
            return "is damaged: its group table has " + std::to_string(s.m_Groups.GetCount()) + " entries where the game reads " +
                   std::to_string(r.m_uGroups);
    }
    return {};
}

// The flags are set before the load because GraphicsName builds set 2's name from them. The answer
// points past the header into the mapped file and stays valid until set 2 is unloaded or loaded
// again.
const uint8_t* CGfxManager::SetGuiGraphics(int load, int nameFlagB, int nameFlagC)
{
    m_bNameFlagA = nameFlagC == 0;
    m_bNameFlagB = nameFlagB != 0;
    if (m_aSets[7].m_Frames.m_bLoaded)
        RegisterAccessoryIcons();
    if (m_aSets[5].m_Animations.m_bLoaded)
        SetWaveIndexRanges();
    if (load != 1)
    {
        UnloadFileSet(2);
        return nullptr;
    }
    if (!LoadFileSet(2, 10, true, NO_HEADER_CHECK) || m_aSets[2].m_uGraphicsSize < HEADER_SIZE)
    {
        TALLOWKIT_DBG_REPORT(TALLOWKIT_REPORT_ERROR, "GfxManager: the interface graphics could not be loaded");
        return nullptr;
    }
    return m_aSets[2].m_pGraphics + HEADER_SIZE;
}

const uint8_t* CGfxManager::ReloadCallback(int load, int nameFlagB, int nameFlagC)
{
    return g_pGfxManager ? g_pGfxManager->SetGuiGraphics(load, nameFlagB, nameFlagC) : nullptr;
}

// Counts frames as the distance from the animation's first frame to the next different one in
// table order, or to the end of the frame table. The special set, an unknown set, missing tables
// and an empty animation give 1, and no path gives less.
int CGfxManager::GetFrameCount(int set, int animation, int direction)
{
    if (set == m_iSpecialSet || set < 0 || set >= SET_COUNT)
        return 1;
    const SGfxFileSet& s = m_aSets[size_t(set)];
    if (!s.m_Animations.m_bLoaded || !s.m_Directions.m_bLoaded || !s.m_Frames.m_bLoaded)
    {
        if (!m_abMissingTraced[size_t(set)])
        {
            m_abMissingTraced[size_t(set)] = true;
            TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GfxManager: set %d has no tables\n", set);
        }
        return 1;
    }
    const std::vector<uint32_t>& dirs = s.m_Directions.m_Entries;
    const std::vector<uint32_t>& anims = s.m_Animations.m_Entries;
    const int64_t frameCount = s.m_Frames.GetCount();
    // A later frame pointer behind P counts as one frame, never less.
    auto distance = [](int64_t from, int64_t to) { return int(to - from < 1 ? 1 : to - from); };
    auto untilEnd = [&](int64_t from) { return distance(from, frameCount); };

    if (IsBuildingSet(set))
    {
        if (dirs.empty())
            return 1;
        if (animation < 0 || size_t(animation) >= dirs.size())
        {
            TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GfxManager: entry %d outside set %d\n", animation, set);
            animation = 0;
        }
        const int64_t p = dirs[size_t(animation)];
        // Entries that are empty or share this frame are passed over. With entries 0, 5, 5, 9 and
        // 12 frames, entry 1 gives 9 - 5 = 4 and entry 3 gives 12 - 9 = 3.
        for (size_t next = size_t(animation) + 1; next < dirs.size(); ++next)
            if (dirs[next] != 0 && dirs[next] != p)
                return distance(p, dirs[next]);
        return untilEnd(p);
    }

    if (anims.empty())
        return 1;
    if (animation < 0 || size_t(animation) >= anims.size())
    {
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GfxManager: animation %d outside set %d\n", animation, set);
        animation = 0;
    }
    const int directions = DIRECTIONS[set] > 0 ? DIRECTIONS[set] : 1;
    direction = direction < 0 ? 0 : direction >= directions ? directions - 1 : direction;
    auto framePointer = [&](size_t a, int d) -> uint32_t {
        const size_t entry = size_t(anims[a]) + size_t(d);
        return anims[a] == 0 || entry >= dirs.size() ? 0 : dirs[entry];
    };
    const int64_t p = framePointer(size_t(animation), direction);
    if (anims[size_t(animation)] == 0 || p == 0)
        return 1;
    size_t a = size_t(animation);
    int d = direction + 1;
    // Tries the remaining directions, then the following non-empty animations from direction 0,
    // until a different frame turns up. With one direction, animations 0, 3, 4 and direction
    // entries 3 and 4 holding 10 and 16, animation 1 gives 16 - 10 = 6, and animation 2 counts to
    // the end of the frame table.
    while (true)
    {
        if (d >= directions)
        {
            d = 0;
            do
                ++a;
            while (a < anims.size() && anims[a] == 0);
            if (a >= anims.size())
                return untilEnd(p);
        }
        const int64_t f = framePointer(a, d);
        if (f != 0 && f != p)
            return distance(p, f);
        ++d;
    }
}

// A set loaded as kind 9 has no direction or animation table, so entry numbers the frame table
// directly. The record is zeroed first, so a missing special set or an entry out of range leaves
// null pointers.
void CGfxManager::GetSpecialSetSprite(SDialogSprite& out, int entry)
{
    std::memset(&out, 0, sizeof(out));
    if (m_iSpecialSet < 0)
        return;
    const SGfxFileSet& s = m_aSets[size_t(m_iSpecialSet)];
    if (entry < 0 || uint32_t(entry) >= s.m_Frames.GetCount())
        return;
    const SGfxSprite sprite = SpriteAt(s, uint32_t(entry), uint32_t(entry));
    out.m_pSprite = sprite.m_pSprite;
    out.m_pPalette = sprite.m_pPalette;
}

void CGfxManager::GetGuiSetSprite(SDialogSprite& out, int entry, int)
{
    std::memset(&out, 0, sizeof(out));
    const SGfxFileSet& s = m_aSets[1];
    // Entries count from 1 and take set 1's entries in pairs; entry 0 or one
    // past the tables gives the zero record.
    const int64_t index = 2 * (int64_t(entry) - 1);
    // Entry 1 gives index 0 and entry 3 index 4; with 6 frames, entry 4 would give 6 and is
    // refused. The 64-bit index keeps the doubling from overflowing for a large entry.
    if (entry < 1 || index >= int64_t(s.m_Frames.GetCount()))
        return;
    const SGfxSprite sprite = SpriteAt(s, uint32_t(index), uint32_t(index));
    out.m_pSprite = sprite.m_pSprite;
    out.m_pPalette = sprite.m_pPalette;
}
