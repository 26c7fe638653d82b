/*
 * Turns a text description of a graphics set into the set's files with generated pictures, then
 * reads the tables back to check them. ParseGfxSource fills an SGfxSource, BuildGfxSet makes the
 * files in memory from it, and CheckGfxSet follows their pointers down to the pictures. The tables
 * form a chain: group to animation, animation to direction, direction to frame, frame to a byte in
 * the graphics data. Each link is a byte offset in the next file, header included, so the first
 * entry is at 20. BuildGfxSet relies on limits that ParseGfxSource has checked, and a refusal
 * throws CGfxSourceError.
 */
#include "tools/gfxtool/GfxSource.h"

#include <algorithm>
#include <sstream>

namespace
{
constexpr uint32_t HEADER_SIZE = 20;
constexpr uint32_t PALETTE_SIZE = 32;  // 16 colours of 16 bits
// The loader takes a file's size as a signed 32-bit count.
constexpr uint64_t MAX_FILE_BYTES = INT32_MAX;

// The sets and table sizes the game reads; a source that builds one of
// these sets must at least provide them.
struct SRequired
{
    int m_iFirstSet, m_iLastSet, m_iAnimations, m_iGroups, m_iFrames;
};
constexpr SRequired REQUIRED[] = {
    {20, 23, 316, 61, 0},  // settlers: jobs 0..315, one group per settler type
    {5, 5, 547, 291, 0},   // landscape objects: sprites 0..546, object types 0..290
    {8, 8, 40, 17, 0},     // animals: animations 0..39, animal types 0..16
    {4, 4, 86, 0, 0},      // effects: one animation per effect id
    {6, 6, 86, 0, 0},
    {7, 7, 94, 0, 94},     // accessory icons 0..93
};

// Kinds nest: 0 to 7 have direction, animation and frame tables, 8 and 9 the frame table alone of
// these, and 10 just the graphics data. Kind 2 differs from its neighbours in having no group
// table.
bool HasDirectionTables(int kind) { return kind >= 0 && kind <= 7; }
bool HasGroupTable(int kind) { return HasDirectionTables(kind) && kind != 2; }
bool HasFrameTable(int kind) { return kind >= 0 && kind <= 9; }
bool IsBuildingSet(int set) { return set >= 10 && set <= 19; }
bool IsSettlerSet(int set) { return set >= 20 && set <= 23; }

[[noreturn]] void Fail(const std::string& text) { throw CGfxSourceError(text); }

void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
{
    // The caller must make sure that four bytes can be read from at. Each byte is widened before
    // the shift, since a byte of 128 or more shifted by 24 would not fit a signed int.
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

std::vector<uint8_t> Header(char kind, int32_t value)
{
    std::vector<uint8_t> bytes = {'K', 'S', 'G', 'F', uint8_t(kind)};
    // The four letters and the kind take 5 bytes, zeros fill up to 16, and the value ends the
    // header at 20, which is HEADER_SIZE. CheckGfxSet reads the value back from byte 16.
    bytes.resize(16, 0);
    Put32(bytes, uint32_t(value));
    return bytes;
}

SGfxFile IndexFile(const std::string& name, char kind, int32_t header, const std::vector<uint32_t>& entries)
{
    SGfxFile file{name, Header(kind, header)};
    for (uint32_t e : entries)
        Put32(file.m_Bytes, e);
    return file;
}

int ParseInt(std::istringstream& in, int line, const char* what)
{
    long long value = 0;
    if (!(in >> value) || value < INT32_MIN || value > INT32_MAX)
        Fail("line " + std::to_string(line) + ": " + what + " expected");
    return int(value);
}

// A count of a table or of directions, at most what the game can address.
int ParseCount(std::istringstream& in, int line, const char* what, int max)
{
    const int value = ParseInt(in, line, what);
    if (value < 0 || value > max)
        Fail("line " + std::to_string(line) + ": " + what + " outside 0.." + std::to_string(max));
    return value;
}

// The frames one animation adds to the frame table.
int64_t FramesOf(const SGfxSourceAnim& anim, int directions)
{
    int64_t frames = 0;
    for (int count : anim.m_Frames)
        frames += count;
    // A single count is repeated for each direction, as BuildGfxSet does: one count of 12 with 6
    // directions adds 72 frames, while counts 3 and 4 add 7.
    return anim.m_Frames.size() == 1 && directions > 1 ? frames * directions : frames;
}

// Picture offsets as the picture header stores them: bytes in the settler
// sets, signed 16-bit words elsewhere.
void CheckOffsets(const SGfxSource& source, int x, int y, int line)
{
    const bool bytes = IsSettlerSet(source.m_Sets.front());
    const int min = bytes ? 0 : INT16_MIN, max = bytes ? UINT8_MAX : INT16_MAX;
    if (x < min || x > max || y < min || y > max)
        Fail("line " + std::to_string(line) + ": picture offsets outside " + std::to_string(min) + ".." +
             std::to_string(max) + " for set " + std::to_string(source.m_Sets.front()));
}

// A small picture: an ellipse of palette indices whose stripes move with
// the frame and the direction, so that frames differ from one another.
std::vector<uint8_t> Picture(bool byteHeader, const SGfxSourceAnim& anim, int direction, int frame)
{
    std::vector<uint8_t> bytes;
    const int w = anim.m_iWidth, h = anim.m_iHeight;
    if (byteHeader)
        bytes = {uint8_t(w), uint8_t(h), uint8_t(anim.m_iOffsetX), uint8_t(anim.m_iOffsetY)};
    else
        for (int v : {w, h, anim.m_iOffsetX, anim.m_iOffsetY})
        {
            bytes.push_back(uint8_t(v));
            bytes.push_back(uint8_t(uint16_t(v) >> 8));
        }
    // Two pixels share a byte, rounded up: 3 by 3 pixels are 9 and take 5 bytes. The zeros are
    // colour index 0, which stays outside the ellipse.
    std::vector<uint8_t> pixels(size_t(w * h + 1) / 2, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Distances are doubled so that the centre of an even size falls between two pixels:
            // with a width of 8, dx runs from -7 to 7 in steps of 2.
            const int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
            if (dx * dx * h * h + dy * dy * w * w > w * w * h * h)
                continue;
            // Gives 1 to 15, never the 0 of the background. Frame and direction are simply added,
            // so frame 1 of direction 0 looks like frame 0 of direction 1 and CGraphicsData stores
            // the two once.
            const int colour = 1 + (x + y + frame + direction) % 15;
            const int i = y * w + x;
            // The even pixel goes in the low four bits, the odd one in the high: pixel 11 is the
            // high half of byte 5.
            pixels[size_t(i / 2)] |= uint8_t(colour << (4 * (i % 2)));
        }
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// Collects the pictures behind one header and hands out their byte offsets. The map is keyed by
// the full bytes of a picture, its header included, so pictures that differ in an offset alone are
// kept apart.
class CGraphicsData
{
public:
    explicit CGraphicsData(int32_t header) : m_Bytes(Header('G', header)) {}
    // The offset of the picture, shared with an identical earlier one.
    uint32_t Add(const std::vector<uint8_t>& picture)
    {
        auto it = m_Offsets.find(picture);
        if (it != m_Offsets.end())
            return it->second;
        if (m_Bytes.size() + picture.size() > MAX_FILE_BYTES)
            Fail("the graphics data would grow past the " + std::to_string(MAX_FILE_BYTES) +
                 " bytes the loader reads");
        const uint32_t offset = uint32_t(m_Bytes.size());
        m_Bytes.insert(m_Bytes.end(), picture.begin(), picture.end());
        m_Offsets.emplace(picture, offset);
        return offset;
    }
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
    std::map<std::vector<uint8_t>, uint32_t> m_Offsets;
};

std::vector<uint8_t> PaletteData(int32_t header, size_t count, bool format4444)
{
    std::vector<uint8_t> bytes = Header('P', header);
    for (size_t p = 0; p < count; ++p)
        for (uint32_t c = 0; c < PALETTE_SIZE / 2; ++c)
        {
            const uint32_t r = (p * 7 + c * 3) & 15, g = (p * 5 + c * 11) & 15, b = (p * 3 + c * 13) & 15;
            // For p 0 and c 1 the channels are 3, 11 and 13: the first form gives 0xF3BD with the
            // top four bits set, the second 0x359A with red from bit 12, green from bit 7 and blue
            // from bit 1.
            const uint16_t value = format4444 ? uint16_t(0xF000 | r << 8 | g << 4 | b)
                                              : uint16_t(r << 12 | g << 7 | b << 1);
            bytes.push_back(uint8_t(value));
            bytes.push_back(uint8_t(value >> 8));
        }
    return bytes;
}

const SGfxFile* FindFile(const std::vector<SGfxFile>& files, const std::string& name)
{
    for (const SGfxFile& f : files)
        if (f.m_Name == name)
            return &f;
    return nullptr;
}

// An index table read back as the loader reads it: entry numbers of the
// target (0 = empty), refusing entries outside the target.
std::vector<uint32_t> ReadTable(const SGfxFile& file, size_t targetSize, uint32_t unit, const std::string& what)
{
    // The size is compared first because the subtraction is unsigned and would wrap for a short
    // file.
    if (file.m_Bytes.size() < HEADER_SIZE || (file.m_Bytes.size() - HEADER_SIZE) % 4 != 0)
        Fail(file.m_Name + ": not a table of 32-bit entries");
    std::vector<uint32_t> entries;
    for (size_t at = HEADER_SIZE; at < file.m_Bytes.size(); at += 4)
    {
        // A stored 0 counts as the target's first entry, offset 20. With a unit of 4 an offset of
        // 28 becomes entry 2; with a unit of 1 the byte offset itself is returned, which is what
        // the frame table needs.
        uint32_t e = Get32(file.m_Bytes, at);
        if (e == 0)
            e = HEADER_SIZE;
        if (e < HEADER_SIZE || e >= targetSize || (unit > 1 && (e - HEADER_SIZE) % unit != 0))
            Fail(file.m_Name + ": " + what + " entry " + std::to_string(entries.size()) + " outside its target");
        entries.push_back(unit > 1 ? (e - HEADER_SIZE) / unit : e);
    }
    return entries;
}
}  // namespace

SGfxSource ParseGfxSource(const std::string& text)
{
    SGfxSource source;
    std::istringstream lines(text);
    std::string raw;
    int line = 0;
    int width = 8, height = 8, offsetX = 0, offsetY = 0;
    int spriteLine = 0;
    // Points at the animation that dir lines extend; a line with any other word ends it, whereas
    // blank lines and comments do not.
    SGfxSourceAnim* building = nullptr;
    std::map<std::string, int> countLines;  // a table size or setting given once, by its word
    while (std::getline(lines, raw))
    {
        ++line;
        raw = raw.substr(0, raw.find('#'));
        std::istringstream in(raw);
        std::string word;
        if (!(in >> word))
            continue;
        const std::string at = "line " + std::to_string(line) + ": ";
        if (word != "dir")
            building = nullptr;
        if (word == "kind" || word == "header" || word == "directions" || word == "animations" || word == "groups" ||
            word == "icons")
        {
            const auto [first, fresh] = countLines.emplace(word, line);
            if (!fresh)
                Fail(at + word + " given twice (first on line " + std::to_string(first->second) + ")");
        }
        if (word == "set")
        {
            int n = 0;
            while (in >> n)
            {
                if (n < 0 || n > 39)
                    Fail(at + "set number outside 0..39");
                source.m_Sets.push_back(n);
            }
        }
        else if (word == "kind")
            source.m_iKind = ParseInt(in, line, "kind");
        else if (word == "header")
            source.m_iHeader = ParseInt(in, line, "header value");
        else if (word == "directions")
            source.m_iDirections = ParseCount(in, line, "direction count", GFX_MAX_DIRECTIONS);
        else if (word == "animations")
            source.m_iAnimations = ParseCount(in, line, "animation count", GFX_MAX_ENTRIES);
        else if (word == "groups")
            source.m_iGroups = ParseCount(in, line, "group count", GFX_MAX_ENTRIES);
        else if (word == "icons")
        {
            // Icons take the size of the sprite line in force here, or 8 by 8 without one; a later
            // sprite line does not change them.
            source.m_iIcons = ParseCount(in, line, "icon count", GFX_MAX_ENTRIES);
            source.m_iIconWidth = width;
            source.m_iIconHeight = height;
        }
        else if (word == "sprite")
        {
            width = ParseInt(in, line, "width");
            height = ParseInt(in, line, "height");
            offsetX = ParseInt(in, line, "x offset");
            offsetY = ParseInt(in, line, "y offset");
            if (width < 1 || height < 1 || width > 255 || height > 255)
                Fail(at + "picture size outside 1..255");
            spriteLine = line;
        }
        else if (word == "anim")
        {
            const int index = ParseInt(in, line, "animation number");
            SGfxSourceAnim anim;
            if (!(in >> anim.m_Name))
                Fail(at + "animation name expected");
            int frames = 0;
            while (in >> frames)
                anim.m_Frames.push_back(frames);
            anim.m_iWidth = width;
            anim.m_iHeight = height;
            anim.m_iOffsetX = offsetX;
            anim.m_iOffsetY = offsetY;
            anim.m_iLine = line;
            anim.m_iSpriteLine = spriteLine;
            // Compared with the count read so far, so the animations line has to come first.
            // Number 0 is refused because entry 0 of the table stays empty.
            if (index < 1 || index >= source.m_iAnimations)
                Fail(at + "animation number outside 1.." + std::to_string(source.m_iAnimations - 1));
            if (!source.m_Anims.emplace(index, anim).second)
                Fail(at + "animation " + std::to_string(index) + " given twice");
            // No counts on the line means a building entry whose counts come from dir lines. The
            // pointer is to the stored copy, not to the local anim.
            if (anim.m_Frames.empty())
                building = &source.m_Anims[index];
        }
        else if (word == "dir")
        {
            if (!building)
                Fail(at + "dir outside a building entry");
            building->m_Frames.push_back(ParseInt(in, line, "frame count"));
        }
        else if (word == "group")
        {
            const int index = ParseInt(in, line, "group number");
            const int anim = ParseInt(in, line, "animation number");
            if (index < 0 || index >= source.m_iGroups || anim < 0 || anim >= source.m_iAnimations)
                Fail(at + "group or animation number outside its table");
            // A later line for the same group replaces the earlier one; animation 0 stands for no
            // animation.
            source.m_Groups[index] = anim;
        }
        else if (word == "variants")
        {
            // A word read from the stream is never empty, so a dash stands for the empty suffix.
            std::string suffix;
            while (in >> suffix)
                source.m_Variants.push_back(suffix == "-" ? "" : suffix);
        }
        else
            Fail(at + "unknown word '" + word + "'");
    }
    // Comes before the loop below, as CheckOffsets reads the first set.
    if (source.m_Sets.empty() || source.m_iKind < 0 || source.m_iKind > 10)
        Fail("a source needs its set and a kind 0..10");
    // The frame table is a file the loader reads whole: its entries must
    // stay within the size it can take.
    int64_t frames = 1 + int64_t(source.m_iIcons);
    // These checks wait until the whole text is read, because directions and set may be given
    // below the animations. The sum starts with the dummy frame 0 and the icons, just as
    // BuildGfxSet lays them out.
    for (const auto& [index, anim] : source.m_Anims)
    {
        const std::string at = "line " + std::to_string(anim.m_iLine) + ": ";
        for (int count : anim.m_Frames)
            if (count < 1 || count > 255)
                Fail(at + "a frame count outside 1..255");
        if (source.m_iDirections > 0 && anim.m_Frames.size() != 1 &&
            anim.m_Frames.size() != size_t(source.m_iDirections))
            Fail(at + std::to_string(anim.m_Frames.size()) + " frame counts for " +
                 std::to_string(source.m_iDirections) + " directions");
        CheckOffsets(source, anim.m_iOffsetX, anim.m_iOffsetY, anim.m_iSpriteLine);
        frames += FramesOf(anim, source.m_iDirections);
        if (HEADER_SIZE + 4 * uint64_t(frames) > MAX_FILE_BYTES)
            Fail(at + "the frame table would grow past the " + std::to_string(MAX_FILE_BYTES) +
                 " bytes the loader reads");
    }
    return source;
}

std::vector<SGfxFile> BuildGfxSet(const SGfxSource& source)
{
    std::vector<SGfxFile> files;
    const int set = source.m_Sets.front();
    const int32_t header = source.m_iHeader;
    const std::string base = std::to_string(set);
    CGraphicsData graphics(header);
    SGfxSourceAnim dummy;
    const bool byteHeader = IsSettlerSet(set);
    // Frame 0 is a dummy picture at offset 20, so a table entry read as empty still leads to a
    // picture.
    std::vector<uint32_t> frames = {graphics.Add(Picture(byteHeader, dummy, 0, 0))};
    std::vector<uint32_t> directions = {0};
    std::vector<uint32_t> animations(size_t(std::max(source.m_iAnimations, 0)), 0);
    size_t paletteCount = animations.size();

    if (source.m_iIcons > 0)
    {
        SGfxSourceAnim icon;
        icon.m_iWidth = source.m_iIconWidth;
        icon.m_iHeight = source.m_iIconHeight;
        for (int i = 1; i <= source.m_iIcons; ++i)
            frames.push_back(graphics.Add(Picture(byteHeader, icon, i % 16, i)));
        paletteCount = std::max(paletteCount, frames.size());
    }
    for (const auto& [index, anim] : source.m_Anims)
    {
        // Pointers are taken before their targets are appended. Without icons, a first animation
        // of 2 directions with 3 frames each gets 24, its directions get 24 and 36, and the next
        // animation gets 32.
        animations[size_t(index)] = HEADER_SIZE + 4 * uint32_t(directions.size());
        for (size_t d = 0; d < anim.m_Frames.size(); ++d)
        {
            directions.push_back(HEADER_SIZE + 4 * uint32_t(frames.size()));
            for (int f = 0; f < anim.m_Frames[d]; ++f)
                frames.push_back(graphics.Add(Picture(byteHeader, anim, int(d), f)));
        }
        // A source with one count stands for every direction of the set.
        for (int d = int(anim.m_Frames.size()); anim.m_Frames.size() == 1 && d < source.m_iDirections; ++d)
        {
            // Direction 0 was written by the loop above, so d starts at 1: a single count of 4
            // with 6 directions ends as six entries with 4 frames each.
            directions.push_back(HEADER_SIZE + 4 * uint32_t(frames.size()));
            for (int f = 0; f < anim.m_Frames[0]; ++f)
                frames.push_back(graphics.Add(Picture(byteHeader, anim, d, f)));
        }
    }

    if (source.m_Variants.empty())
        files.push_back({base + ".gfx", graphics.GetBytes()});
    // The variants hold the same bytes. CheckGfxSet looks for the name without a suffix in kinds 0
    // to 7, so there one variant must be the empty one.
    for (const std::string& suffix : source.m_Variants)
        files.push_back({base + suffix + ".gfx", graphics.GetBytes()});
    if (!HasFrameTable(source.m_iKind))
        return files;
    files.push_back(IndexFile(base + ".sil", 'S', header, frames));
    if (HasDirectionTables(source.m_iKind))
    {
        files.push_back(IndexFile(base + ".dil", 'D', header, directions));
        files.push_back(IndexFile(base + ".jil", 'J', header, animations));
    }
    if (HasGroupTable(source.m_iKind))
    {
        // Unused groups hold 20, the offset of animation 0, and not 0, which CheckGfxSet refuses
        // in this table.
        std::vector<uint32_t> groups(size_t(std::max(source.m_iGroups, 0)), HEADER_SIZE);
        for (const auto& [index, anim] : source.m_Groups)
            groups[size_t(index)] = HEADER_SIZE + 4 * uint32_t(anim);
        files.push_back(IndexFile(base + ".gil", 'G', header, groups));
    }
    const bool second = source.m_iKind == 9;
    files.push_back({base + ".p44", PaletteData(header, paletteCount, true)});
    files.push_back({base + (second ? ".q16" : ".p16"), PaletteData(header, paletteCount, false)});
    files.push_back({base + (second ? ".q15" : ".p15"), PaletteData(header, paletteCount, false)});
    // Entry 0 stays 0, the empty one; entry 1 is 20 + 32 = 52 and entry 2 is 84.
    std::vector<uint32_t> paletteIndex(paletteCount, 0);
    for (size_t i = 1; i < paletteCount; ++i)
        paletteIndex[i] = HEADER_SIZE + PALETTE_SIZE * uint32_t(i);
    files.push_back(IndexFile(base + (second ? ".pi4" : ".pi2"), 'I', header, paletteIndex));
    return files;
}

// The files must be named after the set passed in, which need not be the source's first one. The
// order of the steps matters: ReadTable bounds the entries before they serve as indices further
// down.
void CheckGfxSet(int set, const SGfxSource& source, const std::vector<SGfxFile>& files)
{
    const std::string name = "set " + std::to_string(set) + ": ";
    for (const SGfxFile& f : files)
        if (f.m_Bytes.size() < HEADER_SIZE || int32_t(Get32(f.m_Bytes, 16)) != source.m_iHeader)
            Fail(name + f.m_Name + " lacks the header value " + std::to_string(source.m_iHeader));
    for (const SRequired& r : REQUIRED)
        if (set >= r.m_iFirstSet && set <= r.m_iLastSet &&
            (source.m_iAnimations < r.m_iAnimations || source.m_iGroups < r.m_iGroups ||
             (r.m_iFrames > 0 && source.m_iIcons + int(source.m_Anims.size()) + 1 < r.m_iFrames)))
            Fail(name + "fewer animations, groups or pictures than the game reads");
    if (!HasDirectionTables(source.m_iKind))
        return;

    const std::string base = std::to_string(set);
    const SGfxFile* gfx = FindFile(files, base + ".gfx");
    const SGfxFile* sil = FindFile(files, base + ".sil");
    const SGfxFile* dil = FindFile(files, base + ".dil");
    const SGfxFile* jil = FindFile(files, base + ".jil");
    if (!gfx || !sil || !dil || !jil)
        Fail(name + "a table of its kind is missing");
    const std::vector<uint32_t> frames = ReadTable(*sil, gfx->m_Bytes.size(), 1, "frame");
    const std::vector<uint32_t> dirs = ReadTable(*dil, sil->m_Bytes.size(), 4, "direction");
    const std::vector<uint32_t> anims = ReadTable(*jil, dil->m_Bytes.size(), 4, "animation");
    const size_t headerBytes = IsSettlerSet(set) ? 4 : 8;
    // Makes sure the picture header, 4 bytes in settler sets and 8 elsewhere, can be read at each
    // offset.
    for (uint32_t offset : frames)
        if (offset + headerBytes > gfx->m_Bytes.size())
            Fail(name + "a picture runs past the graphics data");
    if (anims.empty() || anims[0] != 0 || dirs.empty() || dirs[0] != 0)
        Fail(name + "entry 0 must be empty");

    // Pointers increase in animation-direction order, and every direction
    // entry belongs to exactly one animation.
    uint32_t previous = 0;
    // Empty entries are skipped. The comparison starts from 0, so the first animation in use
    // cannot claim direction entry 0.
    for (size_t a = 1; a < anims.size(); ++a)
    {
        if (anims[a] == 0)
            continue;
        if (anims[a] <= previous)
            Fail(name + "animation " + std::to_string(a) + " does not follow the one before");
        previous = anims[a];
    }
    for (size_t d = 2; d < dirs.size(); ++d)
        if (dirs[d] <= dirs[d - 1])
            Fail(name + "direction entry " + std::to_string(d) + " does not follow the one before");

    std::map<int, int> firstFrames;  // animation -> frames of its first direction
    for (size_t a = 1; a < anims.size(); ++a)
    {
        if (anims[a] == 0)
            continue;
        // An animation's directions reach to the first direction of the next one in use, or to the
        // end of the table. With animations 0, 1, 0, 7 and 13 direction entries, animation 1 has 1
        // to 6 and animation 3 has 7 to 12.
        size_t end = dirs.size();
        for (size_t b = a + 1; b < anims.size(); ++b)
            if (anims[b] != 0)
            {
                end = anims[b];
                break;
            }
        const std::string what = name + "animation " + std::to_string(a) + " ";
        if (!IsBuildingSet(set) && end - anims[a] != size_t(source.m_iDirections))
            Fail(what + "does not have " + std::to_string(source.m_iDirections) + " directions");
        // Holds the count of the first direction, -1 until it is known. The others must match it
        // except in building sets.
        int count0 = -1;
        for (size_t d = anims[a]; d < end; ++d)
        {
            // A direction's frames end where the next one's begin, even across animations; the
            // last runs to the end of the frame table.
            const size_t next = d + 1 < dirs.size() ? dirs[d + 1] : frames.size();
            const int count = int(next) - int(dirs[d]);
            if (count < 1 || count > 255)
                Fail(what + "has a frame count outside 1..255");
            if (count0 >= 0 && count != count0 && !IsBuildingSet(set))
                Fail(what + "has unequal frame counts across its directions");
            if (count0 < 0)
                count0 = count;
        }
        firstFrames[int(a)] = count0;
    }

    if (!HasGroupTable(source.m_iKind))
        return;
    const SGfxFile* gil = FindFile(files, base + ".gil");
    if (!gil)
        Fail(name + "the group table is missing");
    std::vector<int> groups;
    for (size_t at = HEADER_SIZE; at + 4 <= gil->m_Bytes.size(); at += 4)
    {
        // Read directly and not by ReadTable, which would accept 0; here an unused group must hold
        // 20.
        const uint32_t g = Get32(gil->m_Bytes, at);
        if (g < HEADER_SIZE || (g - HEADER_SIZE) % 4 != 0 || (g - HEADER_SIZE) / 4 >= anims.size())
            Fail(name + "group " + std::to_string(groups.size()) + " points outside the animations");
        groups.push_back(int((g - HEADER_SIZE) / 4));
    }
    if (set != 5)
        return;
    // The decoration manager keeps one shared object per frame of a type's
    // first sprite (of the grown stage for trees, plants and mushrooms), in
    // a record of 25 slots.
    for (size_t type = 1; type < groups.size(); ++type)
    {
        const bool staged = (type >= 1 && type <= 22) || type == 162 || (type >= 209 && type <= 214);
        // Staged types are looked up three sprites further on: a type whose group is 40 is judged
        // by animation 43. A sprite missing from firstFrames is passed over.
        const int sprite = groups[type] + (staged ? 3 : 0);
        auto it = firstFrames.find(sprite);
        if (groups[type] != 0 && it != firstFrames.end() && it->second > 25)
            Fail(name + "object type " + std::to_string(type) + " has more than 25 frames");
    }
}

// Files are matched by the end of their names, so the set numbers in front may differ, and
// compared byte for byte with their headers. A table absent from both sets is accepted, one absent
// from a single set is refused.
void CheckIdenticalTables(const std::vector<SGfxFile>& a, const std::vector<SGfxFile>& b)
{
    for (const char* ext : {".sil", ".dil", ".jil", ".gil", ".pi2"})
    {
        const SGfxFile* fa = nullptr;
        const SGfxFile* fb = nullptr;
        for (const SGfxFile& f : a)
            if (f.m_Name.ends_with(ext))
                fa = &f;
        for (const SGfxFile& f : b)
            if (f.m_Name.ends_with(ext))
                fb = &f;
        if ((fa == nullptr) != (fb == nullptr) || (fa && fa->m_Bytes != fb->m_Bytes))
            Fail(std::string("the two sets differ in their ") + ext + " table");
    }
}
