#pragma once
// Our graphics sets from their readable sources: a text per set that lists
// each animation by name with its directions and frame counts. The build
// lays out the index tables the game's loader reads (frame, direction,
// animation and group tables, palette index), generates a small picture per
// frame and checks the layout before anything is written.
//
// Source lines ('#' starts a comment):
//   set <n> [<n>]                 the set (or two sets built from one source)
//   kind <0..10>                  which files the loader reads for the set
//   header <value>                the word at offset 16 of every file
//   directions <n>                directions of every animation (not buildings)
//   animations <n>                size of the animation table
//   groups <n>                    size of the group table
//   sprite <w> <h> <x> <y>        picture size and offsets for what follows
//   anim <i> <name> <frames>...   animation i: one count for every direction,
//                                 or one count per direction
//   anim <i> <name>               a building entry, followed by its lines
//   dir <frames>                    one direction entry of that building entry
//   group <i> <animation>         group i starts at that animation
//   icons <n>                     a plain frame table of n pictures
//   variants <suffix>...          graphics data name variants (set 2)

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SGfxSourceAnim
{
    std::string m_Name;
    std::vector<int> m_Frames;  // one count per direction entry
    int m_iWidth = 8, m_iHeight = 8, m_iOffsetX = 0, m_iOffsetY = 0;
    int m_iLine = 0;
    int m_iSpriteLine = 0;  // the sprite line its picture size and offsets come from
};

struct SGfxSource
{
    std::vector<int> m_Sets;
    int m_iKind = -1;
    int32_t m_iHeader = 0;
    int m_iDirections = 0;  // 0: building entries with their own dir lines
    int m_iAnimations = 0;
    int m_iGroups = 0;
    int m_iIcons = 0;
    int m_iIconWidth = 8, m_iIconHeight = 8;
    std::map<int, SGfxSourceAnim> m_Anims;
    std::map<int, int> m_Groups;
    std::vector<std::string> m_Variants;
};

// The most directions an animation has in any set the loader reads.
constexpr int GFX_MAX_DIRECTIONS = 16;
// Animations, groups and icons are numbered by 16-bit words in the game's
// draw records, 0xFFFF standing for none.
constexpr int GFX_MAX_ENTRIES = 65535;

// One built file: its name within the graphics folder and its bytes.
struct SGfxFile
{
    std::string m_Name;
    std::vector<uint8_t> m_Bytes;
};

class CGfxSourceError
{
public:
    explicit CGfxSourceError(std::string text) : m_Text(std::move(text)) {}
    const std::string& GetText() const { return m_Text; }

private:
    std::string m_Text;
};

// Throw CGfxSourceError naming the line or the rule that fails.
SGfxSource ParseGfxSource(const std::string& text);
std::vector<SGfxFile> BuildGfxSet(const SGfxSource& source);
// The loader's view of a built set: every table resolved, every rule of the
// layout checked (entry 0 empty, pointers increasing in animation-direction
// order, equal counts across an animation's directions, counts 1 to 255,
// capacities of the landscape objects at most 25, the table sizes the game
// reads). Throws CGfxSourceError.
void CheckGfxSet(int set, const SGfxSource& source, const std::vector<SGfxFile>& files);
// Two sets that must carry identical tables (the effect sets).
void CheckIdenticalTables(const std::vector<SGfxFile>& a, const std::vector<SGfxFile>& b);
