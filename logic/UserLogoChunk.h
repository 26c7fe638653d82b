#pragma once
// Chunk 136 of a saved game: the ten files of the player's logo graphics,
// so that a game loaded on another machine shows the same logo. The files
// lie in the folder Logo of the installation, apart from the packed
// graphics sets, which a file of the same name could otherwise shadow.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BaseLib/IKZChunkObject.h"

class CUserLogoChunk : public IKZChunkObject
{
public:
    static constexpr uint32_t BEGIN_TAG = 0x2E642B9C;
    static constexpr uint32_t END_TAG = 0x2D642B9D;
    static constexpr uint32_t VERSION = 0;
    static constexpr size_t FILE_COUNT = 10;
    // No logo file comes near this; a stored length above it is damage.
    static constexpr uint32_t MAX_FILE_LENGTH = 4u << 20;
    static const std::array<const char*, FILE_COUNT> EXTENSIONS;

    // folder: the installation folder the Logo folder lies in.
    explicit CUserLogoChunk(std::string folder = ".") : m_strFolder(std::move(folder)) {}

    // Writes the ten files; a file that cannot be read raises
    // CVHFileException.
    void Save(IKZChunk& chunk) override;
    // Reads all ten files and the end tag, checks each logo, and only then
    // replaces the machine's files, each through a temporary file. Damage
    // raises CKZInvalidMapException with every file untouched.
    void Load(IKZChunk& chunk) override;

    // Reads the ten files as Save does, writing nothing; a file that
    // cannot be read raises CVHFileException naming it.
    void CheckFiles() const;
    // The host path of logo file i (0 to 9).
    std::string GetFilePath(size_t index) const;

private:
    using TFiles = std::array<std::vector<uint8_t>, FILE_COUNT>;

    // A logo part is empty or a graphics file with its header; all carry
    // the same header value, and the group table points into the data.
    static bool IsUsableLogo(const TFiles& files);
    void Replace(const TFiles& files) const;

    std::string m_strFolder;
};
