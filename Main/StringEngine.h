#pragma once
// The language file's texts by number. The file is read once, whole, and
// split into one zero-terminated copy per text; a look-up is a bounds test
// and a table access.
//
// The file, all integers little-endian 32-bit: a header word that is not
// read, then one (length, bytes) record per text number from 0 upwards to
// the end of the file. A length of 0 marks a number without a text.

#include "logic/IStringEngine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CStringEngine final : public IStringEngine
{
public:
    static constexpr int STRINGID_MAX = HIGHEST_TEXT + 1;

    // Absent until ImportFile or ExtractStrings builds the table.
    CStringEngine() = default;
    // Loads "Txt\KZ_Texts.dat<language>"; a failure leaves empty texts.
    explicit CStringEngine(int language);
    ~CStringEngine() override = default;

    static std::string FileName(int language);

    // True when every record of the file was taken over. A file that
    // cannot be opened leaves the table absent and traces nothing; a short
    // read or a damaged file is traced with the path.
    bool ImportFile(const std::string& path);
    // Fills the table from a file image; texts before a fault stay loaded.
    bool ExtractStrings(const uint8_t* image, int32_t size);

    // Null for an empty text or a number outside 0..2308; before any load,
    // null with a trace line.
    const char* GetString(int number) const override;

    bool IsLoaded() const { return m_bLoaded; }

private:
    void CreateTable();

    std::vector<std::unique_ptr<char[]>> m_Table;
    bool m_bLoaded = false;
};
