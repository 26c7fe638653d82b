/*
 * Tests the text table in two ways. Hand-made file images go through ExtractStrings and ImportFile
 * to fix how records are numbered, where reading stops and what is traced; then the language file
 * in the built game.lib is compared with its readable source and with the text numbers the game
 * uses. An image is a header word followed by records of a length word and that many bytes, and a
 * record's place gives its number. Texts read before a fault stay available although the call
 * reports failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/ArchiveManager.h"
#include "BaseLib/tests/TraceCapture.h"
#include "Main/StringEngine.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingRole.h"
#include "Units/Building/MilitaryBuildingRole.h"
#include "WorldCore/IGameMessages.h"
#include "Units/Settler/PioneerRole.h"
#include "Units/Vehicle/Cart.h"
#include "logic/TextKeys.h"
#include "logic/TextMsgHandler.h"
#include "tools/texttool/TextSource.h"

namespace
{
// A language file image written record by record, so that a case can cut
// it or plant a bad length anywhere.
class CImage
{
public:
    // The header word comes before the records in each image, so the smallest one is 4 bytes and
    // Records(2) has 4 + 6 + 6 = 16.
    CImage() { Word(0x12345678); }
    // Each builder call returns the image itself, so a case can be written as one chain. The
    // length counts the bytes alone; no terminator is stored.
    CImage& Text(const std::string& text)
    {
        Word(uint32_t(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return *this;
    }
    CImage& Word(uint32_t value)
    {
        // The lowest byte goes first whatever the host's byte order: a length of 5 becomes 05 00
        // 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            m_Bytes.push_back(uint8_t(value >> shift));
        return *this;
    }
    // Adds bytes without a length in front, either as strays behind the last record or as a body
    // shorter than its length word promised.
    CImage& Bytes(size_t count)
    {
        m_Bytes.insert(m_Bytes.end(), count, uint8_t('x'));
        return *this;
    }
    const std::vector<uint8_t>& Get() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

// These are parts of the engine's trace lines, looked up with find, so a changed wording there has
// to be changed here as well.
const char* const BORDER = "Length byte exceed border.";
const char* const NOT_ENOUGH = "Error in text file. Not enough data.";
const char* const TOO_MANY = "Index is bigger than STRINGID_MAX.";

// One image with the result expected of ExtractStrings, the trace line it must cause and the
// look-ups to try afterwards.
struct SExtractCase
{
    const char* name;
    CImage image;
    bool complete;
    const char* trace;                     // nullptr: no trace line
    std::vector<std::pair<int, const char*>> texts;  // nullptr: no text
};

// Each text carries its own number, so a table shifted by one place shows up at once:
// Records(2309) puts t2308 at 2308, the last valid number.
CImage Records(int count)
{
    CImage image;
    for (int i = 0; i < count; ++i)
        image.Text("t" + std::to_string(i));
    return image;
}
}  // namespace

TEST(StringEngineTest, ExtractsRecordsAndStopsAtTheFirstFault)
{
    // An empty record uses up its number but reads back as nullptr. One to three bytes left over
    // cannot hold a length word and give BORDER; a length that is negative or larger than the
    // rest, such as 5 with 4 bytes left, gives NOT_ENOUGH. With 0x7FFFFFFF, adding the length to
    // the read position would overflow 32 bits. The literal after \xDF is split because the
    // following e would otherwise count as a hex digit.
    const SExtractCase cases[] = {
        {"only the header word", CImage(), true, nullptr, {{0, nullptr}, {2308, nullptr}}},
        {"an empty record between two texts", CImage().Text("zero").Text("").Text("two"), true, nullptr,
         {{0, "zero"}, {1, nullptr}, {2, "two"}, {3, nullptr}}},
        {"a text with bytes above 127", CImage().Text("Stra\xDF" "e"), true, nullptr, {{0, "Stra\xDF" "e"}}},
        {"every number used", Records(2309), true, nullptr, {{0, "t0"}, {2308, "t2308"}}},
        {"one record more than there are numbers", Records(2310), false, TOO_MANY, {{0, "t0"}, {2308, "t2308"}}},
        {"one stray byte after the last record", CImage().Text("a").Bytes(1), false, BORDER, {{0, "a"}}},
        {"three stray bytes after the last record", CImage().Text("a").Bytes(3), false, BORDER, {{0, "a"}}},
        {"a length one past the end", CImage().Text("a").Word(5).Bytes(4), false, NOT_ENOUGH,
         {{0, "a"}, {1, nullptr}}},
        {"a negative length", CImage().Text("a").Word(uint32_t(-3)).Bytes(8), false, NOT_ENOUGH,
         {{0, "a"}, {1, nullptr}}},
        {"the most negative length", CImage().Word(0x80000000u).Bytes(8), false, NOT_ENOUGH, {{0, nullptr}}},
        {"a length near the largest", CImage().Text("a").Word(0x7FFFFFFFu), false, NOT_ENOUGH,
         {{0, "a"}, {1, nullptr}}},
    };
    for (const SExtractCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTraceCapture trace;
        // A new engine for each case, so no text of an earlier image can answer a look-up.
        CStringEngine engine;
        const std::vector<uint8_t>& bytes = c.image.Get();
        EXPECT_EQ(engine.ExtractStrings(bytes.data(), int32_t(bytes.size())), c.complete);
        const std::string written = trace.GetText();
        // Where no line is expected the trace must be entirely empty, which also catches warnings
        // that do no harm to the result.
        if (c.trace)
            EXPECT_NE(written.find(c.trace), std::string::npos) << written;
        else
            EXPECT_EQ(written, "");
        for (const auto& [number, text] : c.texts)
        {
            // A missing text is a null pointer and not an empty string, so the two expectations
            // need different comparisons.
            if (text)
                EXPECT_STREQ(engine.GetString(number), text) << number;
            else
                EXPECT_EQ(engine.GetString(number), nullptr) << number;
        }
    }
}

// Two kinds of miss are kept apart: asking before anything is loaded is traced, while a number
// outside a loaded table quietly gives nullptr.
TEST(StringEngineTest, LookUpsOutsideTheTableAndBeforeLoading)
{
    CStringEngine absent;
    {
        CTraceCapture trace;
        EXPECT_EQ(absent.GetString(0), nullptr);
        EXPECT_NE(trace.GetText().find("StringEngine : CStringEngine::GetString : No strings loaded."),
                  std::string::npos);
    }
    // The bytes are copied into a vector of their own. A reference would dangle, because the image
    // that Records returns is gone at the end of this statement.
    const std::vector<uint8_t> bytes = Records(2309).Get();
    CStringEngine loaded;
    ASSERT_TRUE(loaded.ExtractStrings(bytes.data(), int32_t(bytes.size())));
    CTraceCapture trace;
    // -1 and 2309 are the direct neighbours of the valid range 0 to 2308; the two extremes would
    // show up arithmetic done on the number before it is checked.
    for (int number : {-1, 2309, INT32_MIN, INT32_MAX})
        EXPECT_EQ(loaded.GetString(number), nullptr) << number;
    EXPECT_EQ(trace.GetText(), "");
}

TEST(StringEngineTest, FileNamesAndImport)
{
    EXPECT_EQ(CStringEngine::FileName(0), "Txt\\KZ_Texts.dat0");
    EXPECT_EQ(CStringEngine::FileName(1), "Txt\\KZ_Texts.dat1");

    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ks-texts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is closed when the lambda returns, so the file is complete by the time the caller
    // imports the path.
    const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return (folder / name).string();
    };

    {
        // A missing file: no table and no trace of the import itself.
        CTraceCapture trace;
        CStringEngine engine;
        EXPECT_FALSE(engine.ImportFile((folder / "none.dat").string()));
        // False alone does not tell whether there are texts: a missing file leaves no table, while
        // the damaged file below also gives false and keeps what was read.
        EXPECT_FALSE(engine.IsLoaded());
        EXPECT_EQ(trace.GetText(), "");
    }
    {
        const std::string path = write("good.dat", CImage().Text("one").Text("").Text("three").Get());
        CStringEngine engine;
        EXPECT_TRUE(engine.ImportFile(path));
        EXPECT_STREQ(engine.GetString(0), "one");
        EXPECT_EQ(engine.GetString(1), nullptr);
        EXPECT_STREQ(engine.GetString(2), "three");
    }
    {
        // A damaged file keeps the texts before the fault and is named.
        const std::string path = write("damaged.dat", CImage().Text("one").Word(uint32_t(-1)).Get());
        CTraceCapture trace;
        CStringEngine engine;
        EXPECT_FALSE(engine.ImportFile(path));
        EXPECT_STREQ(engine.GetString(0), "one");
        const std::string written = trace.GetText();
        EXPECT_NE(written.find(NOT_ENOUGH), std::string::npos) << written;
        // ExtractStrings sees bytes without a name, so the path in the trace has to come from the
        // import.
        EXPECT_NE(written.find(path), std::string::npos) << written;
    }
    {
        // An empty file (not even the header word) is a file without texts.
        const std::string path = write("empty.dat", {});
        CStringEngine engine;
        EXPECT_TRUE(engine.ImportFile(path));
        // An empty file counts as loaded, in contrast to a missing one.
        EXPECT_TRUE(engine.IsLoaded());
        EXPECT_EQ(engine.GetString(0), nullptr);
    }
    std::filesystem::remove_all(folder);
}

// The bundled language file, read from the built game.lib by the engine as
// the game creates it, against its readable source.
class StringEngineDataTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The mount must come before any engine is built with a language number, as that
        // constructor loads its file at once.
        ASSERT_EQ(CArchiveManager::GetInstance().MountArchive(KS_GAME_DIR "/game.lib", 0), ARCHIVE_MOUNTED);
    }
    // Left mounted, as the other data suites leave theirs: unmounting every
    // archive would take away what the program's other suites mounted.

    static STextSource ReadSource()
    {
        std::ifstream in(KS_SOURCE_DIR "/data/Txt/Texts0.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return ParseTextSource(text.str());
    }
};

TEST_F(StringEngineDataTest, TheBuiltFileHoldsEveryTextOfItsSource)
{
    const STextSource source = ReadSource();
    ASSERT_EQ(source.m_Error, "");
    // Without entries the walk below would compare nothing but gaps and prove little about the
    // file.
    ASSERT_FALSE(source.m_Entries.empty());
    CTraceCapture trace;
    const CStringEngine engine(0);
    ASSERT_TRUE(engine.IsLoaded());
    EXPECT_EQ(trace.GetText(), "");
    // The walk relies on entries in rising order. With entries 3 and 7, next is 4 after the first,
    // so 4, 5 and 6 must be null before 7 is compared.
    int next = 0;
    for (const STextEntry& entry : source.m_Entries)
    {
        for (; next < entry.m_iNumber; ++next)
            EXPECT_EQ(engine.GetString(next), nullptr) << next;
        EXPECT_STREQ(engine.GetString(entry.m_iNumber), entry.m_Text.c_str()) << entry.m_iNumber;
        next = entry.m_iNumber + 1;
    }
    // The numbers behind the last entry must be empty too, up to the end of the table.
    for (; next < CStringEngine::STRINGID_MAX; ++next)
        EXPECT_EQ(engine.GetString(next), nullptr) << next;
}

TEST_F(StringEngineDataTest, EveryTextTheGameShowsIsThereAndFitsAMessage)
{
    // Numbers held as constants in the classes are listed by hand, so a new one has to be added
    // here to be covered; those in the key table come in through GetTextKeys.
    std::vector<int> numbers = {CPioneerRole::TEXT_LAND_TAKEN, IGameMessages::UNDER_ATTACK,
                                IGameMessages::SABOTAGE, CCart::TEXT_NO_HAMMERS, CCart::TEXT_NO_BOARDS,
                                CCart::TEXT_NO_STONES, CMilitaryBuildingRole::TEXT_UNDER_THREAT,
                                CMilitaryBuildingRole::TEXT_NO_SOLDIERS, CMilitaryBuildingRole::TEXT_CAPTURED,
                                CBuilding::TEXT_DESTROYED, IBuildingRole::TEXT_NO_TREES, IBuildingRole::TEXT_NO_STONE,
                                CTextMsgHandler::WAIT_FOR_PLAYER_TEXT};
    // A geologist's first small find of each of the five kinds of signs.
    for (int number = 1256; number <= 1260; ++number)
        numbers.push_back(number);
    for (const STextKey& key : GetTextKeys())
        numbers.push_back(key.m_iNumber);

    const CStringEngine engine(0);
    for (int number : numbers)
    {
        SCOPED_TRACE(number);
        const char* text = engine.GetString(number);
        // This has to stop the test, since building a std::string from a null pointer in the next
        // checks would be undefined.
        ASSERT_NE(text, nullptr);
        // The messages format their texts without arguments into a buffer
        // of their own.
        EXPECT_LT(std::string(text).size(), CTextMsgHandler::TEXT_CAPACITY);
        // A percent sign would be taken for a conversion that has no argument to fill it.
        EXPECT_EQ(std::string(text).find('%'), std::string::npos);
    }
}
