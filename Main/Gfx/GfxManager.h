#pragma once
// The graphics file sets: 40 numbered sets of graphics data, palettes and
// index tables, loaded from the graphics folder (on disk or in gfx.lib),
// and the sprite look-ups the map objects, effects and dialogs use. The
// shell creates one instance after the graphics library; the simulation
// reads frame counts through IGfxFrameCounts (see CGfxFrameCounts), never
// through the drawing look-ups here, which follow the local palette format.

#include <array>
#include <cstdint>
#include <string>

#include "Main/Gfx/GfxFileSet.h"
#include "Main/Gfx/GfxFrameCounts.h"
#include "Main/Gfx/GfxSpriteIndex.h"

// A sprite and its palette, or nulls when the set is not loaded.
struct SGfxSprite
{
    const uint8_t* m_pSprite = nullptr;
    const uint8_t* m_pPalette = nullptr;
};

// GetBuildingSprites' output: word 0 the main sprite, 1 the palette, 8..17
// the accessories, 13 the third image (over accessory 5), 22 the second image.
struct SBuildingDrawRecord
{
    static constexpr int WORDS = 23;
    std::array<const uint8_t*, WORDS> m_apWords{};
};

// Ten (direction-table entry, frame) pairs of a building's accessories.
struct SAccessoryList
{
    std::array<int32_t, 10> m_aiEntry{};
    std::array<int32_t, 10> m_aiFrame{};
};

struct SScreenRect
{
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    int32_t m_iOffsetX = 0;
    int32_t m_iOffsetY = 0;
};

// The dialog library's 704-byte sprite record: word 0 the sprite, word 1
// its palette, the rest cleared.
struct SDialogSprite
{
    const uint8_t* m_pSprite;
    const uint8_t* m_pPalette;
    uint8_t m_abyRest[704 - 2 * sizeof(const uint8_t*)];
};
static_assert(sizeof(SDialogSprite) == 704);

class CGfxManager
{
public:
    static constexpr int SET_COUNT = 40;
    static constexpr int NO_HEADER_CHECK = -1;
    static constexpr int SETTLER_JOBS = 316;
    static constexpr int EFFECT_IDS = 86;
    // The entries of a vehicle set: VEHICLE_NO_VEHICLE_NOTHING to the cart's last turn.
    static constexpr int VEHICLE_ENTRIES = 53;
    static constexpr int OBJECT_TYPES = 547;
    static constexpr int ACCESSORY_ICONS = 94;
    // The landscape-object set and the three constant sets of the sprite
    // look-ups: piles (B and C, frame counts from set 3) and the lobby's
    // pictures (D).
    static constexpr int OBJECT_SET = 5;
    static constexpr int SPRITE_B_SET = 3;
    static constexpr int SPRITE_C_SET = 3;
    static constexpr int SPRITE_D_SET = 7;
    // The effect set whose tables the simulation reads, whatever the
    // palette format (the data build guarantees sets 4 and 6 are identical).
    static constexpr int SIMULATION_EFFECT_SET = 6;

    // bitMode2: the graphics library reports bit mode 2. folder: the
    // graphics folder as a game path ending in a backslash.
    explicit CGfxManager(bool bitMode2, std::string folder = "Gfx\\");
    CGfxManager(const CGfxManager&) = delete;
    CGfxManager& operator=(const CGfxManager&) = delete;

    // The dialog library's two operations, in this slot order (slots 0
    // and 1; the destructor follows them).
    virtual void GetSpecialSetSprite(SDialogSprite& out, int entry);
    virtual void GetGuiSetSprite(SDialogSprite& out, int entry, int unused);
    virtual ~CGfxManager();

    bool LoadStandardSets();
    bool LoadFileSet(int set, int kind, bool mapped, int headerValue);
    bool UnloadFileSet(int set);
    const uint8_t* SetGuiGraphics(int load, int nameFlagB, int nameFlagC);
    int GetFrameCount(int set, int animation, int direction);

    // The first standard set (or the simulation's effect set) that lacks a
    // file of its kind, holds fewer animations or groups than the game
    // reads or was damaged when it loaded, or -1; a game must not start
    // while one does, since its frame counts would differ. why, when
    // given, receives what is wrong with that set, in words ("is damaged: ...").
    int FindIncompleteStandardSet(std::string* why = nullptr);

    // Frame counts (at least 1).
    int GetSettlerFrameCount(int people, int job);
    int GetVehicleFrameCount(int people, int vehicleType);
    int GetAnimalFrameCount(int animalType);
    int GetBuildingFrameCount(int people, int entry);
    int GetDecoFrameCount(int objectType);
    int GetSet3FrameCount(int entry);
    int GetEffectFrameCount(int effectId);

    // First sprites from the group tables.
    int GetFirstSpriteIndex(int people, int group);
    int GetDecoFirstSprite(int objectType);
    int GetAnimalFirstSprite(int animalType);
    int GetVehicleFirstSprite(int people, int vehicleType);
    int GetBuildingFirstSprite(int people, int buildingType);
    bool GetEntryRange(int set, int entry, int& first, int& last);

    SGfxSprite GetSettlerSprite(int people, int job, int frame, int direction);
    SGfxSprite GetSettlerSpriteChecked(int people, int job, int frame, int direction);
    // Fills second only when secondType is nonzero.
    SGfxSprite GetVehicleSprite(int people, int type, int direction, int frame, int secondType, int secondFrame,
                                SGfxSprite* second = nullptr);
    SGfxSprite GetAnimalSprite(int animalType, int direction, int frame);
    SGfxSprite GetEffectSprite(int effectId, int direction, int frame);
    SGfxSprite GetObjectSprite(int objectType, int frame, int directionFrom1);
    SGfxSprite GetSpriteB(int entry, int directionFrom1, int frame);
    SGfxSprite GetSpriteC(int entry, int directionFrom1, int frame);
    SGfxSprite GetSpriteD(int entry);
    // Flag 8 adds the third image at the frame given; a frame outside its
    // strip draws the first.
    const uint8_t* GetBuildingSprites(SBuildingDrawRecord& out, int people, int buildingType, int flags,
                                      SAccessoryList* accessories, int thirdImageFrame = 0);
    // Kinds 1 (settler), 2 and 4 (vehicles) and 8 (building); false for others.
    bool GetObjectScreenBox(SScreenRect& out, int entityKind, int people, int type);

    void RegisterAccessoryIcons();
    void SetWaveIndexRanges();

    int GetSpecialSet() const { return m_iSpecialSet; }
    bool GetNameFlagA() const { return m_bNameFlagA; }
    bool GetNameFlagB() const { return m_bNameFlagB; }
    const SGfxFileSet& GetSet(int set) const { return m_aSets[size_t(ClampSet(set))]; }
    int GetEffectSet() const;
    // The frame counts and the settlers' first sprites the simulation reads
    // (both installed by the owner, together).
    IGfxFrameCounts& GetFrameCounts() { return m_FrameCounts; }
    IGfxSpriteIndex& GetSpriteIndex() { return m_SpriteIndex; }

    // The header-value box is shown once per program run; a test that
    // stands for a fresh run clears the mark.
    static void ClearLoadErrorShown() { s_bLoadErrorShown = false; }
    // The reload callback of the graphics library: SetGuiGraphics of the
    // program's manager (g_pGfxManager).
    static const uint8_t* ReloadCallback(int load, int nameFlagB, int nameFlagC);

private:
    enum ETable
    {
        TABLE_FRAMES,
        TABLE_DIRECTIONS,
        TABLE_ANIMATIONS,
        TABLE_GROUPS,
        TABLE_PALETTE_INDEX,
    };

    static int ClampSet(int set) { return set < 0 ? 0 : set >= SET_COUNT ? SET_COUNT - 1 : set; }
    static bool IsBuildingSetNumber(int set) { return set >= 10 && set <= 19; }
    std::string FileName(int set, const char* extension) const;
    std::string GraphicsName(int set) const;
    std::string PaletteName(int set, bool secondVariant) const;

    bool LoadGraphicsData(int set, bool mapped, int headerValue);
    bool LoadIndexFile(int set, ETable table, bool secondVariant, int headerValue);
    bool LoadPalette(int set, bool secondVariant, int headerValue);
    // A mapped file (graphics data or palette) with its header checked.
    bool MapGraphicsFile(int set, const std::string& name, int headerValue, std::unique_ptr<CFileEx>& file,
                         const uint8_t*& data, size_t& size);
    void CheckHeader(int set, const std::string& name, const uint8_t* data, size_t size, int headerValue);
    // What keeps a loaded standard set of this kind from a game, or empty.
    std::string DescribeStandardSetFault(int set, int kind) const;
    // Keeps the first fault of a set.
    void NoteFault(int set, const std::string& text);
    void ShowLoadError();

    // Frame-table entry of (animation, direction, frame), 0 when any step is
    // outside its table.
    uint32_t FrameEntry(const SGfxFileSet& set, int animation, int direction, int frame) const;
    SGfxSprite SpriteAt(const SGfxFileSet& set, uint32_t frameEntry, uint32_t paletteEntry) const;
    const uint8_t* PaletteAt(const SGfxFileSet& set, uint32_t paletteEntry) const;
    SGfxSprite AnimationSprite(int set, int animation, int direction, int frame) const;
    int FirstAnimationOfGroup(int set, int group) const;
    int ClampDirection(int set, int direction) const;

    std::array<SGfxFileSet, SET_COUNT> m_aSets;
    std::array<bool, SET_COUNT> m_abMissingTraced{};
    std::array<bool, 4> m_abGroupsTraced{};
    int m_iSpecialSet = -1;
    bool m_bNameFlagA = false;
    bool m_bNameFlagB = false;
    std::string m_Folder;
    CGfxFrameCounts m_FrameCounts;
    CGfxSpriteIndex m_SpriteIndex;

    static bool s_bLoadErrorShown;
};

// The program's graphics-set manager; null when there is none.
extern CGfxManager* g_pGfxManager;
