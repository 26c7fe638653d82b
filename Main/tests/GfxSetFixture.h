/*
 * Builds small graphics files on disk for tests to load, and deletes them when the object goes.
 * WriteSet lays out one set from lists of frame counts: animations point at direction entries,
 * directions at frame entries and frames at sprites, by absolute byte offsets. The tables, the
 * graphics data and the palettes start with the same 20-byte header, so offsets count from 20, and
 * WriteBytes puts the finished bytes on disk. Single files can then be overwritten or removed to
 * change a set.
 */
#pragma once
// Tiny hand-made graphics sets in a temporary folder. Frame-table entry i
// points at an 8-byte sprite at offset 20 + 8 i whose words are
// (i, 10 + i, -i, -2 i); palette-index entry i points at offset 20 + 32 i.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

class CGfxSetFixture
{
public:
    // The process id keeps test programs that run side by side apart, the counter keeps apart the
    // objects of one program.
    CGfxSetFixture()
        : m_Folder(std::filesystem::temp_directory_path() / ("ks-gfx-" + std::to_string(::getpid()) + "-" +
                                                             std::to_string(s_iCounter++)))
    {
        std::filesystem::create_directories(m_Folder);
    }
    ~CGfxSetFixture()
    {
        // The error code overload keeps a failed clean-up from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }

    // The folder as the manager's graphics folder text.
    std::string GetFolder() const { return m_Folder.string() + "/"; }

    static std::vector<uint8_t> Header(int32_t value)
    {
        // Sixteen zero bytes and the four of the value make 20, the base of the offsets in the
        // tables.
        std::vector<uint8_t> bytes(16, 0);
        Put(bytes, uint32_t(value));
        return bytes;
    }
    static void Put(std::vector<uint8_t>& bytes, uint32_t value)
    {
        // Low byte first whatever the host: 300 becomes 44, 1, 0, 0.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    }

    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(m_Folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void WriteTable(const std::string& name, int32_t header, const std::vector<uint32_t>& entries) const
    {
        std::vector<uint8_t> bytes = Header(header);
        for (uint32_t e : entries)
            Put(bytes, e);
        WriteBytes(name, bytes);
    }

    // A set whose animations list their frame counts per direction entry
    // (an empty list: an empty animation). Writes the files of kinds 0 to 7.
    void WriteSet(int set, int32_t header, const std::vector<std::vector<int>>& animations,
                  const std::vector<uint32_t>& groupAnimations = {}) const
    {
        const std::string base = std::to_string(set);
        std::vector<uint32_t> frames = {0};  // entry 0: the first sprite
        std::vector<uint32_t> dirs = {0};
        std::vector<uint32_t> anims;
        for (const std::vector<int>& anim : animations)
        {
            if (anim.empty())
            {
                anims.push_back(0);
                continue;
            }
            // Each offset is taken before the entry it points at is pushed. For {{2, 1}, {}} the
            // animations are 24 and 0, the directions 0, 24 and 32, and there are four frames.
            anims.push_back(20 + 4 * uint32_t(dirs.size()));
            for (int count : anim)
            {
                dirs.push_back(20 + 4 * uint32_t(frames.size()));
                for (int f = 0; f < count; ++f)
                    frames.push_back(0);
            }
        }
        WriteGraphics(base + ".gfx", header, frames.size());
        // The zeros only counted the frames; now each gets its sprite's offset, entry 3 for
        // example 44.
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = 20 + 8 * uint32_t(i);
        WriteTable(base + ".sil", header, frames);
        WriteTable(base + ".dil", header, dirs);
        WriteTable(base + ".jil", header, anims);
        std::vector<uint32_t> groups;
        // A group names an animation by index and points at its table entry: animation 2 is at 28.
        for (uint32_t a : groupAnimations)
            groups.push_back(20 + 4 * a);
        WriteTable(base + ".gil", header, groups);
        WritePalettes(set, header, std::max(frames.size(), anims.size()), false);
    }

    void WriteGraphics(const std::string& name, int32_t header, size_t sprites) const
    {
        std::vector<uint8_t> bytes = Header(header);
        for (size_t i = 0; i < sprites; ++i)
            for (int v : {int(i), 10 + int(i), -int(i), -2 * int(i)})
            {
                bytes.push_back(uint8_t(v));
                bytes.push_back(uint8_t(uint16_t(v) >> 8));
            }
        WriteBytes(name, bytes);
    }

    void WritePalettes(int set, int32_t header, size_t count, bool secondVariant) const
    {
        const std::string base = std::to_string(set);
        std::vector<uint8_t> palette = Header(header);
        palette.resize(20 + 32 * count, 0);
        WriteBytes(base + (secondVariant ? ".q16" : ".p16"), palette);
        WriteBytes(base + ".p44", palette);
        std::vector<uint32_t> index;
        // Entry 0 is written as 0, entry 3 as 116.
        for (size_t i = 0; i < count; ++i)
            index.push_back(i == 0 ? 0 : 20 + 32 * uint32_t(i));
        WriteTable(base + (secondVariant ? ".pi4" : ".pi2"), header, index);
    }

    void Remove(const std::string& name) const { std::filesystem::remove(m_Folder / name); }

private:
    static inline int s_iCounter = 0;
    std::filesystem::path m_Folder;
};
