// The sprite look-ups of the graphics sets: every index is clamped to its
// table, so an out-of-range type, job, direction or frame draws entry or
// frame 0 instead of reading outside the tables.

#include <cmath>

#include "Main/Gfx/GfxManager.h"
#include "libs/support/Tallowkit.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
// Group-table values are byte offsets that count a 20-byte header before the 4-byte entries;
// FirstAnimationOfGroup takes it off again.
constexpr uint32_t HEADER_SIZE = 20;
// Directions stored per set, indexed by set number: 8 for set 3, 16 for sets 4 to 6, 6 for the
// animal, settler and vehicle sets. A 0 is read as one direction by ClampDirection.
constexpr int SET_DIRECTIONS[CGfxManager::SET_COUNT] = {
    1, 1, 1, 8, 16, 16, 16, 1, 6, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1,
    6, 6, 6, 6, 0, 0, 0, 0, 0, 1, 6, 6, 6, 6, 0, 0, 0, 0, 0, 0,
};

// Falls back to 0 instead of the nearest end: Clamp(5, 3) is 0, not 2. With a count of 0 the
// result is still 0, so a caller must rule out an empty table before indexing with it.
int Clamp(int value, int count) { return value < 0 || value >= count ? 0 : value; }
// The result stays within 20 to 23, which GetFirstSpriteIndex relies on when it subtracts 20 to
// index its four trace marks.
int Settlers(int people) { return 20 + (people < 0 || people > 3 ? 0 : people); }
int Buildings(int people) { return 10 + (people < 0 || people > 3 ? 0 : people); }
// There is no vehicle set for the Dark Tribe.
int Vehicles(int people) { return 30 + (people < 0 || people > 2 ? 0 : people); }

// The wave types in registration order: waves 1 to 16, then the border stone.
constexpr int WAVE_TYPES[17] = {520, 519, 524, 523, 522, 521, 525, 526, 527,
                                512, 513, 514, 515, 516, 517, 518, 528};
}  // namespace

// Unlike Clamp, a direction past the end sticks to the last one: in set 8, with 6 directions, 7
// becomes 5.
int CGfxManager::ClampDirection(int set, int direction) const
{
    const int count = SET_DIRECTIONS[ClampSet(set)] > 0 ? SET_DIRECTIONS[ClampSet(set)] : 1;
    return direction < 0 ? 0 : direction >= count ? count - 1 : direction;
}

// Walks three tables: the animation's entry plus the direction picks a direction entry, and that
// entry's value plus the frame picks the frame entry. With anims[3] = 18 and dirs[20] = 140,
// animation 3, direction 2, frame 4 gives 144. The frame is checked against the whole frame table,
// not the animation's own count, so a frame too high for its animation lands in a neighbour's
// frames unless the caller limits it first.
uint32_t CGfxManager::FrameEntry(const SGfxFileSet& s, int animation, int direction, int frame) const
{
    const std::vector<uint32_t>& anims = s.m_Animations.m_Entries;
    const std::vector<uint32_t>& dirs = s.m_Directions.m_Entries;
    if (animation < 0 || size_t(animation) >= anims.size() || direction < 0 || frame < 0)
        return 0;
    const size_t dirEntry = size_t(anims[size_t(animation)]) + size_t(direction);
    if (dirEntry >= dirs.size())
        return 0;
    // Added in 64 bits so that a large base plus the frame cannot wrap round and pass the bounds
    // check.
    const uint64_t frameEntry = uint64_t(dirs[dirEntry]) + uint64_t(frame);
    return frameEntry < s.m_Frames.GetCount() ? uint32_t(frameEntry) : 0;
}

// Sprite and palette are resolved independently, so either may be null while the other is set. The
// offset check proves that the sprite starts inside the graphics data, not that all of it fits;
// GetObjectScreenBox checks the length again before it reads header bytes.
SGfxSprite CGfxManager::SpriteAt(const SGfxFileSet& s, uint32_t frameEntry, uint32_t paletteEntry) const
{
    SGfxSprite sprite;
    if (s.m_pGraphics && frameEntry < s.m_Frames.GetCount())
    {
        const uint32_t offset = s.m_Frames.m_Entries[frameEntry];
        if (offset < s.m_uGraphicsSize)
            sprite.m_pSprite = s.m_pGraphics + offset;
    }
    sprite.m_pPalette = PaletteAt(s, paletteEntry);
    return sprite;
}

// The palette index holds byte offsets into the palette data. Its entries go by animation or
// building type, not by frame, so all frames of an animation share one palette.
const uint8_t* CGfxManager::PaletteAt(const SGfxFileSet& s, uint32_t paletteEntry) const
{
    if (!s.m_pPalette || paletteEntry >= s.m_PaletteIndex.GetCount())
        return nullptr;
    const uint32_t offset = s.m_PaletteIndex.m_Entries[paletteEntry];
    return offset < s.m_uPaletteSize ? s.m_pPalette + offset : nullptr;
}

SGfxSprite CGfxManager::AnimationSprite(int set, int animation, int direction, int frame) const
{
    const SGfxFileSet& s = m_aSets[size_t(ClampSet(set))];
    // A negative animation gives frame entry 0, but its cast to unsigned makes a huge palette
    // entry, so the palette comes back null.
    return SpriteAt(s, FrameEntry(s, animation, ClampDirection(set, direction), frame), uint32_t(animation));
}

// Settlers, vehicles and animals take their count from direction 2, and the look-ups below apply
// it whichever direction is drawn.
int CGfxManager::GetSettlerFrameCount(int people, int job) { return GetFrameCount(Settlers(people), job, 2); }
int CGfxManager::GetVehicleFrameCount(int people, int type) { return GetFrameCount(Vehicles(people), type, 2); }
int CGfxManager::GetAnimalFrameCount(int animalType) { return GetFrameCount(8, animalType, 2); }
// GetBuildingSprites passes direction-table entries here, not building types.
int CGfxManager::GetBuildingFrameCount(int people, int entry) { return GetFrameCount(Buildings(people), entry, 0); }
int CGfxManager::GetDecoFrameCount(int objectType) { return GetFrameCount(5, objectType, 0); }
int CGfxManager::GetSet3FrameCount(int entry) { return GetFrameCount(3, entry, 0); }
// Uses the same set as GetEffectSprite, so the count and the drawn frames belong together when the
// effect set changes.
int CGfxManager::GetEffectFrameCount(int effectId) { return GetFrameCount(GetEffectSet(), effectId, 0); }

// Turns a group's byte offset into an animation number: 20 gives 0 and 28 gives (28 - 20) / 4 = 2.
// An empty table or an offset inside the header gives 0, and an unknown group is read as group 0.
int CGfxManager::FirstAnimationOfGroup(int set, int group) const
{
    const std::vector<uint32_t>& groups = m_aSets[size_t(ClampSet(set))].m_Groups.m_Entries;
    if (groups.empty())
        return 0;
    const uint32_t value = groups[size_t(Clamp(group, int(groups.size())))];
    return value < HEADER_SIZE ? 0 : int((value - HEADER_SIZE) / 4);
}

// Returns 1 when the settler set has no groups, and 0 when the group's first animation is outside
// the table or its entry is 0.
int CGfxManager::GetFirstSpriteIndex(int people, int group)
{
    const int set = Settlers(people);
    const SGfxFileSet& s = m_aSets[size_t(set)];
    if (!s.m_Groups.m_bLoaded)
    {
        // Warns once per settler set, since this may be asked for repeatedly while the set is
        // missing.
        if (!m_abGroupsTraced[size_t(set - 20)])
        {
            m_abGroupsTraced[size_t(set - 20)] = true;
            TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GfxManager: settler set %d has no groups\n", set);
        }
        return 1;
    }
    const int first = FirstAnimationOfGroup(set, group);
    const std::vector<uint32_t>& anims = s.m_Animations.m_Entries;
    return size_t(first) < anims.size() && anims[size_t(first)] != 0 ? first : 0;
}

int CGfxManager::GetDecoFirstSprite(int objectType) { return FirstAnimationOfGroup(5, objectType); }
int CGfxManager::GetAnimalFirstSprite(int animalType) { return FirstAnimationOfGroup(8, animalType); }
int CGfxManager::GetVehicleFirstSprite(int people, int type) { return FirstAnimationOfGroup(Vehicles(people), type); }

int CGfxManager::GetBuildingFirstSprite(int people, int buildingType)
{
    int first = 0, last = 0;
    // The result can be ignored because GetEntryRange zeroes both outputs before it can fail.
    GetEntryRange(Buildings(people), buildingType, first, last);
    return first;
}

// Finds the first and last table entries belonging to one entry and tells whether the range holds
// anything. In building sets the range lies in the direction table, bounded by the animation
// entries; in other sets it lies in the animation table, bounded by the groups. Both outputs stay
// filled in when a range is found but the answer is false.
bool CGfxManager::GetEntryRange(int set, int entry, int& first, int& last)
{
    const SGfxFileSet& s = m_aSets[size_t(ClampSet(set))];
    const std::vector<uint32_t>& anims = s.m_Animations.m_Entries;
    const std::vector<uint32_t>& dirs = s.m_Directions.m_Entries;
    const std::vector<uint32_t>* scanned = nullptr;
    first = last = 0;
    if (IsBuildingSetNumber(set))
    {
        if (anims.empty() || dirs.empty())
            return false;
        const size_t e = size_t(Clamp(entry, int(anims.size())));
        first = int(anims[e]);
        // A range ends just before the next one starts: starts 12 and 15 give 12 to 14. The last
        // building has no successor and runs to the end of the table. Two equal starts give a last
        // below first, an empty range that returns false.
        last = e + 1 < anims.size() ? int(anims[e + 1]) - 1 : int(dirs.size()) - 1;
        scanned = &dirs;
    }
    else
    {
        const std::vector<uint32_t>& groups = s.m_Groups.m_Entries;
        if (groups.empty() || anims.empty())
            return false;
        const int e = Clamp(entry, int(groups.size()));
        first = FirstAnimationOfGroup(set, e);
        last = size_t(e) + 1 < groups.size() ? FirstAnimationOfGroup(set, e + 1) - 1 : int(anims.size()) - 1;
        scanned = &anims;
    }
    // An entry equal to the table's entry 0 counts as unused, so one differing value makes the
    // range valid. The size test keeps the scan inside the table when the stored starts are too
    // large.
    for (int i = first < 0 ? 0 : first; i <= last && size_t(i) < scanned->size(); ++i)
        if ((*scanned)[size_t(i)] != (*scanned)[0])
            return true;
    return false;
}

SGfxSprite CGfxManager::GetSettlerSprite(int people, int job, int frame, int direction)
{
    if (job < 0 || job >= SETTLER_JOBS)
        job = 0;
    // The job has to be corrected first, because the frame limit is that job's own count.
    if (frame < 0 || frame >= GetSettlerFrameCount(people, job))
        frame = 0;
    return AnimationSprite(Settlers(people), job, direction, frame);
}

// Reports a bad job but passes the frame on as given; the caller must supply one below the job's
// frame count, since FrameEntry checks it against the whole table alone.
SGfxSprite CGfxManager::GetSettlerSpriteChecked(int people, int job, int frame, int direction)
{
    if (job < 0 || job >= SETTLER_JOBS)
    {
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "GfxManager: settler job %d outside the sets\n", job);
        job = 0;
    }
    return AnimationSprite(Settlers(people), job, direction, frame);
}

SGfxSprite CGfxManager::GetVehicleSprite(int people, int type, int direction, int frame, int secondType,
                                         int secondFrame, SGfxSprite* second)
{
    const int set = Vehicles(people);
    const int count = int(m_aSets[size_t(set)].m_Animations.GetCount());
    type = Clamp(type, count);
    if (frame < 0 || frame >= GetVehicleFrameCount(people, type))
        frame = 0;
    // A secondType of 0 means no second sprite and leaves the caller's record untouched.
    // secondFrame is not compared with the second type's frame count.
    if (secondType != 0 && second)
        *second = AnimationSprite(set, Clamp(secondType, count), direction, secondFrame);
    return AnimationSprite(set, type, direction, frame);
}

SGfxSprite CGfxManager::GetAnimalSprite(int animalType, int direction, int frame)
{
    animalType = Clamp(animalType, int(m_aSets[8].m_Animations.GetCount()));
    if (frame < 0 || frame >= GetAnimalFrameCount(animalType))
        frame = 0;
    return AnimationSprite(8, animalType, direction, frame);
}

SGfxSprite CGfxManager::GetEffectSprite(int effectId, int direction, int frame)
{
    // Limited by the fixed number of effect ids, not by the loaded table; FrameEntry handles a
    // table that is shorter.
    effectId = Clamp(effectId, EFFECT_IDS);
    if (frame < 0 || frame >= GetEffectFrameCount(effectId))
        frame = 0;
    return AnimationSprite(GetEffectSet(), effectId, direction, frame);
}

SGfxSprite CGfxManager::GetObjectSprite(int objectType, int frame, int directionFrom1)
{
    objectType = Clamp(objectType, OBJECT_TYPES);
    if (frame < 0 || frame >= GetDecoFrameCount(objectType))
        frame = 0;
    // Directions count from 1 here. A 0 becomes -1, which ClampDirection turns into the first
    // direction, so 0 and 1 draw the same.
    return AnimationSprite(OBJECT_SET, objectType, directionFrom1 - 1, frame);
}

SGfxSprite CGfxManager::GetSpriteB(int entry, int directionFrom1, int frame)
{
    // Direction 1 is the first; direction 0 wraps round to the sixteenth.
    const int direction = ((directionFrom1 - 1) % 16 + 16) % 16;
    if (frame < 0 || frame >= GetSet3FrameCount(entry))
        frame = 0;
    // ClampDirection still applies after the wrap: set 3 has 8 directions, so a wrapped 15 is
    // drawn as 7.
    return AnimationSprite(SPRITE_B_SET, entry, direction, frame);
}

SGfxSprite CGfxManager::GetSpriteC(int entry, int directionFrom1, int frame)
{
    if (frame < 0 || frame >= GetSet3FrameCount(entry))
        frame = 0;
    // No wrap here, unlike GetSpriteB: direction 0 gives the first direction and anything above 8
    // the eighth.
    return AnimationSprite(SPRITE_C_SET, entry, directionFrom1 - 1, frame);
}

SGfxSprite CGfxManager::GetSpriteD(int entry)
{
    return AnimationSprite(SPRITE_D_SET, Clamp(entry, ACCESSORY_ICONS), 0, 0);
}

// A building's animation entry is the start of its run in the direction table: start is the second
// image, start + 1 the main one and start + 2 the strip of the third. Words not selected by the
// flags or the accessory list keep what the caller had in them.
const uint8_t* CGfxManager::GetBuildingSprites(SBuildingDrawRecord& out, int people, int buildingType, int flags,
                                               SAccessoryList* accessories, int thirdImageFrame)
{
    const int set = Buildings(people);
    const SGfxFileSet& s = m_aSets[size_t(set)];
    const int type = Clamp(buildingType, int(s.m_Animations.GetCount()));
    const uint32_t start = s.m_Animations.GetCount() > 0 ? s.m_Animations.m_Entries[size_t(type)] : 0;
    // The first frame of a direction-table entry (plus a frame).
    auto entrySprite = [&](uint64_t dirEntry, uint64_t frame) -> const uint8_t* {
        // An entry outside the table draws frame-table entry 0 instead of giving null.
        if (dirEntry >= s.m_Directions.GetCount())
            return SpriteAt(s, 0, 0).m_pSprite;
        const uint64_t f = uint64_t(s.m_Directions.m_Entries[size_t(dirEntry)]) + frame;
        return SpriteAt(s, f < s.m_Frames.GetCount() ? uint32_t(f) : 0, 0).m_pSprite;
    };
    // With both flags the main image takes word 0 and the second goes to word 22. With flag 2
    // alone the second image takes word 0 itself.
    if ((flags & 3) == 3)
    {
        out.m_apWords[0] = entrySprite(start + 1, 0);
        out.m_apWords[22] = entrySprite(start, 0);
    }
    else if (flags & 1)
        out.m_apWords[0] = entrySprite(start + 1, 0);
    else if (flags & 2)
        out.m_apWords[0] = entrySprite(start, 0);
    if (accessories)
        for (size_t i = 0; i < 10; ++i)
        {
            // Entry 0 marks an empty slot, and its output word is left alone.
            if (accessories->m_aiEntry[i] == 0)
                continue;
            const int entry = Clamp(accessories->m_aiEntry[i], int(s.m_Directions.GetCount()));
            const int frame = accessories->m_aiFrame[i] >= 0 && accessories->m_aiFrame[i] <
                                                                     GetBuildingFrameCount(people, entry)
                                  ? accessories->m_aiFrame[i]
                                  : 0;
            // The corrected values are written back, so the caller's list matches what was drawn.
            accessories->m_aiEntry[i] = entry;
            accessories->m_aiFrame[i] = frame;
            out.m_apWords[8 + i] = entrySprite(uint64_t(entry), uint64_t(frame));
        }
    // Has to follow the accessories: slot 5 also writes word 8 + 5 = 13, and the third image must
    // replace it.
    if (flags & 8)
    {
        const int frames = GetBuildingFrameCount(people, int(start) + 2);
        const int frame = thirdImageFrame >= 0 && thirdImageFrame < frames ? thirdImageFrame : 0;
        out.m_apWords[13] = entrySprite(start + 2, uint64_t(frame));
    }
    out.m_apWords[1] = PaletteAt(s, uint32_t(type));
    return out.m_apWords[1];
}

// Measures an object from the header of its sprite, scaled by the current zoom, or by 1 without a
// graphics library. A known kind whose sprite is missing still returns true, with its header
// values as 0.
bool CGfxManager::GetObjectScreenBox(SScreenRect& out, int entityKind, int people, int type)
{
    const float zoom = g_pLumenforge ? g_pLumenforge->GetCurrentZoomFactor() : 1.0f;
    // Rounds toward zero, for negative offsets too: -7 at zoom 0.5 is -3.5 and becomes -3.
    auto scaled = [zoom](float value) { return int32_t(std::trunc(value * zoom)); };
    // The sprite's header bytes, or none when they run past its set's data.
    auto header = [this](int set, const uint8_t* sprite, size_t count) -> const uint8_t* {
        const SGfxFileSet& s = m_aSets[size_t(set)];
        // The set must be the one the sprite came from, because the subtraction yields its offset
        // within that set's data.
        return sprite && size_t(sprite - s.m_pGraphics) + count <= s.m_uGraphicsSize ? sprite : nullptr;
    };
    if (entityKind == 1)
    {
        // Settler headers are read as single bytes, height at 1 and vertical offset at 3, while
        // width and horizontal offset are fixed. Frame 1 falls back to 0 for a job with one frame.
        const uint8_t* h = header(Settlers(people), GetSettlerSprite(people, type, 1, 0).m_pSprite, 4);
        out.m_iWidth = scaled(25.0f);
        out.m_iHeight = scaled(h ? float(h[1]) : 0.0f);
        out.m_iOffsetX = scaled(12.5f);
        out.m_iOffsetY = scaled(h ? float(h[3]) : 0.0f);
        return true;
    }
    const uint8_t* h = nullptr;
    if (entityKind == 2 || entityKind == 4)
        h = header(Vehicles(people), GetVehicleSprite(people, type, 0, 0, 0, 0).m_pSprite, 8);
    else if (entityKind == 8)
    {
        SBuildingDrawRecord record;
        // Flag 1 asks for the main image alone, which arrives in word 0.
        GetBuildingSprites(record, people, type, 1, nullptr);
        h = header(Buildings(people), record.m_apWords[0], 8);
    }
    else
        return false;
    // Joins two bytes, low byte first, so the data needs no alignment: 0x2C, 0x01 is 300.
    auto word = [h](int i) { return h ? uint16_t(h[2 * i] | h[2 * i + 1] << 8) : uint16_t(0); };
    out.m_iWidth = scaled(float(word(0)));
    out.m_iHeight = scaled(float(word(1)));
    // Offsets are signed, unlike the sizes: 0xFFF6 becomes -10.
    out.m_iOffsetX = scaled(float(int16_t(word(2))));
    out.m_iOffsetY = scaled(float(int16_t(word(3))));
    return true;
}

void CGfxManager::RegisterAccessoryIcons()
{
    if (!g_pLumenforge)
        return;
    for (int i = 0; i < ACCESSORY_ICONS; ++i)
    {
        // The icon number is used directly as frame and palette entry, bypassing the animation and
        // direction tables that GetSpriteD goes through.
        const SGfxSprite icon = SpriteAt(m_aSets[7], uint32_t(i), uint32_t(i));
        g_pLumenforge->PutAccessoryIcon(i, icon.m_pSprite, icon.m_pPalette);
    }
}

void CGfxManager::SetWaveIndexRanges()
{
    if (!g_pLumenforge)
        return;
    using TSetter = void (ILumenforge::*)(int, int);
    // Runs parallel to WAVE_TYPES: the setter at an index receives the range of the object type at
    // that index, so both lists must be reordered together.
    static constexpr TSetter SETTERS[17] = {
        &ILumenforge::SetIndexWave1,  &ILumenforge::SetIndexWave2,  &ILumenforge::SetIndexWave3,
        &ILumenforge::SetIndexWave4,  &ILumenforge::SetIndexWave5,  &ILumenforge::SetIndexWave6,
        &ILumenforge::SetIndexWave7,  &ILumenforge::SetIndexWave8,  &ILumenforge::SetIndexWave9,
        &ILumenforge::SetIndexWave10, &ILumenforge::SetIndexWave11, &ILumenforge::SetIndexWave12,
        &ILumenforge::SetIndexWave13, &ILumenforge::SetIndexWave14, &ILumenforge::SetIndexWave15,
        &ILumenforge::SetIndexWave16, &ILumenforge::SetIndexBorderstone,
    };
    int first[17] = {};
    int counts[17] = {};
    int next = 4096;
    // Packs the ranges end to end from 4096: if the first wave has 8 frames it takes 4096 to 4103,
    // and the second starts at 4104.
    for (size_t i = 0; i < 17; ++i)
    {
        counts[i] = GetDecoFrameCount(WAVE_TYPES[i]);
        first[i] = next;
        next += counts[i];
    }
    for (size_t i = 0; i < 17; ++i)
        (g_pLumenforge->*SETTERS[i])(first[i], counts[i]);
    for (size_t i = 0; i < 17; ++i)
        for (int f = 0; f < counts[i]; ++f)
        {
            // Each frame goes into the slot its setter was told about, first plus frame. Direction
            // 1 is the first, counted from 1.
            const SGfxSprite sprite = GetObjectSprite(WAVE_TYPES[i], f, 1);
            g_pLumenforge->PutLandscapeObject(first[i] + f, sprite.m_pSprite, sprite.m_pPalette);
        }
}
