/*
 * Tests records that describe their layout once, in a Fields function, and let a visitor write or
 * read them. SSample goes through the text visitors, with a tag, versions and range rules; SPacked
 * goes through the byte visitors at fixed widths. The order of calls in Fields is the stored
 * order, so moving a line changes the format. Values that break a rule raise
 * CKZInvalidMapException, text that cannot be read as numbers raises SerialError, and a too small
 * output buffer raises std::logic_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "BaseLib/ByteFieldReader.h"
#include "BaseLib/ByteFieldWriter.h"
#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/Persistence.h"

namespace
{
// A record in three versions: the level came in version 2 (older ones
// read 7), the old flag left after version 2, the mode is 0..8 and a
// setting above 9 reads as 0.
struct SSample
{
    static constexpr uint32_t VERSION = 3;
    static constexpr uint32_t TAG = 0x2D642B9B;

    uint8_t m_byMode = 0;
    int16_t m_sLevel = 0;
    bool m_bOldFlag = false;
    uint8_t m_bySetting = 0;
    std::vector<uint16_t> m_Ids;

    // TSelf is a const record when writing and a plain one when reading, so one description serves
    // both.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Tag(TAG);
        // The second argument is the oldest version accepted: 1 to 3 load, 0 and 4 are refused.
        v.Version(VERSION, uint32_t(1));
        v.Field(self.m_byMode, FIELD.InRange(0, 8));
        v.Field(self.m_sLevel, FIELD.Since(2, 7));
        v.Field(self.m_bOldFlag, FIELD.Until(2));
        v.Field(self.m_bySetting, FIELD.InRange(0, 9).OutsideReadsAs(0));
        // The range limits the number of elements, not their values: an id of 65535 passes, a
        // fourth id does not.
        v.Sequence(self.m_Ids, FIELD.InRange(0, 3), [](auto& element, auto& id) { element.Field(id); });
    }
};

std::string Store(const SSample& sample)
{
    CPersistOutStream out;
    CFieldWriter writer(out);
    SSample::Fields(sample, writer);
    return out.str();
}

// Starts from a new sample, so a field the text does not set shows its default.
SSample Load(const std::string& text)
{
    CPersistInStream in(text);
    CFieldReader reader(in);
    SSample sample;
    SSample::Fields(sample, reader);
    return sample;
}

// The tag 0x2D642B9B in decimal, with the blank that is written on both sides of each number.
const std::string TAG = " 761539483 ";
}  // namespace

TEST(FieldVisitorTest, WritesTheCurrentVersionAndReadsItBack)
{
    SSample sample;
    sample.m_byMode = 8;
    sample.m_sLevel = -3;
    sample.m_bySetting = 9;
    sample.m_Ids = {4, 65535};
    const std::string text = Store(sample);
    // After the tag come version 3, mode 8, level -3, setting 9, the count 2 and the two ids. The
    // old flag is not written in version 3.
    EXPECT_EQ(text, TAG + " 3  8  -3  9  2  4  65535 ");
    const SSample loaded = Load(text);
    EXPECT_EQ(loaded.m_byMode, 8);
    EXPECT_EQ(loaded.m_sLevel, -3);
    EXPECT_EQ(loaded.m_bySetting, 9);
    EXPECT_EQ(loaded.m_Ids, (std::vector<uint16_t>{4, 65535}));
}

TEST(FieldVisitorTest, OlderVersionsReadTheirFieldsAndDefaults)
{
    // Version 1, mode 5, flag 1, setting 4 and no ids; there is no place for a level.
    const SSample v1 = Load(TAG + " 1  5  1  4  0 ");
    EXPECT_EQ(v1.m_byMode, 5);
    EXPECT_EQ(v1.m_sLevel, 7);  // not stored before version 2
    EXPECT_TRUE(v1.m_bOldFlag);
    EXPECT_EQ(v1.m_bySetting, 4);

    // Version 2 is the one that holds both the level, -1, and the old flag, 0.
    const SSample v2 = Load(TAG + " 2  5  -1  0  4  1  9 ");
    EXPECT_EQ(v2.m_sLevel, -1);
    EXPECT_FALSE(v2.m_bOldFlag);
    EXPECT_EQ(v2.m_Ids, (std::vector<uint16_t>{9}));
}

TEST(FieldVisitorTest, RefusesWhatTheRulesRefuse)
{
    struct SCase
    {
        const char* m_pszWhat;
        std::string m_Text;
        bool m_bAccepted;
    };
    // Mostly pairs on either side of a limit, so that a bound off by one fails. The version 1 text
    // has as many numbers as the others, but its second zero is the flag, not the level.
    const SCase cases[] = {
        {"version 3", TAG + " 3  0  0  0  0 ", true},
        {"version 4", TAG + " 4  0  0  0  0 ", false},
        {"version 1", TAG + " 1  0  0  0  0 ", true},
        {"version 0", TAG + " 0  0  0  0  0 ", false},
        {"mode 8", TAG + " 3  8  0  0  0 ", true},
        {"mode 9", TAG + " 3  9  0  0  0 ", false},
        {"mode -1 as a byte is 255", TAG + " 3  -1  0  0  0 ", false},
        {"3 ids", TAG + " 3  0  0  0  3  1  2  3 ", true},
        {"4 ids", TAG + " 3  0  0  0  4  1  2  3  4 ", false},
        {"wrong tag", " 761539484  3  0  0  0  0 ", false},
    };
    for (const SCase& c : cases)
    {
        if (c.m_bAccepted)
            EXPECT_NO_THROW(Load(c.m_Text)) << c.m_pszWhat;
        else
            EXPECT_THROW(Load(c.m_Text), CKZInvalidMapException) << c.m_pszWhat;
    }
}

TEST(FieldVisitorTest, ByteFieldsAreSixteenBitNumbersOutOfRangeSettingsReadAsDefault)
{
    // A byte is read as a 16-bit number and keeps its low 8 bits.
    EXPECT_EQ(Load(TAG + " 3  264  0  0  0 ").m_byMode, 8);
    // 264 is 0x108 and is cut to 8 before the range is checked. 65536 does not fit in 16 bits and
    // is already refused as text.
    EXPECT_THROW(Load(TAG + " 3  65536  0  0  0 "), CPersistence::SerialError);
    EXPECT_EQ(Load(TAG + " 3  0  0  9  0 ").m_bySetting, 9);
    // Unlike the mode, the setting has a replacement value, so 10 is read as 0 without an
    // exception.
    EXPECT_EQ(Load(TAG + " 3  0  0  10  0 ").m_bySetting, 0);
}

TEST(FieldVisitorTest, ShortOrMalformedTextIsAStreamError)
{
    EXPECT_THROW(Load(TAG + " 3  0  0  0  2  1 "), CPersistence::SerialError);  // one id missing
    EXPECT_THROW(Load(TAG + " 3  0  x  0  0 "), CPersistence::SerialError);
    // Uses version 1 because version 3 has no flag to read.
    EXPECT_THROW(Load(TAG + " 1  0  2  0  0 "), CPersistence::SerialError);   // a flag is 0 or 1
}

namespace
{
// A fixed-width record: a kind 1..4, two spare bytes, a 16-bit count and a
// 32-bit position.
struct SPacked
{
    // 1 for the kind, 2 spare, 2 for the count and 4 for the position. This is the stored size,
    // which sizeof need not match.
    static constexpr size_t SIZE = 9;
    uint8_t m_byKind = 0;
    int16_t m_sCount = 0;
    uint32_t m_uPosition = 0;

    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_byKind, FIELD.InRange(1, 4));
        // Written as zeros; no member receives these bytes on reading.
        v.Padding(2);
        v.Field(self.m_sCount);
        v.Field(self.m_uPosition);
    }
};
}  // namespace

TEST(FieldVisitorTest, BinaryRecordsAreLittleEndianAtTheirOwnWidths)
{
    const SPacked packed{4, -2, 0x00140003};
    uint8_t bytes[SPacked::SIZE];
    CByteFieldWriter writer(bytes, sizeof(bytes));
    SPacked::Fields(packed, writer);
    EXPECT_EQ(writer.GetPosition(), SPacked::SIZE);
    // The count -2 is 0xFFFE and gives FE FF; the position 0x00140003 gives 03 00 14 00.
    const std::vector<uint8_t> expected = {4, 0, 0, 0xFE, 0xFF, 3, 0, 0x14, 0};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof(bytes)), expected);

    SPacked loaded;
    CByteFieldReader reader(bytes, sizeof(bytes));
    SPacked::Fields(loaded, reader);
    EXPECT_EQ(loaded.m_byKind, 4);
    EXPECT_EQ(loaded.m_sCount, -2);
    EXPECT_EQ(loaded.m_uPosition, 0x00140003u);

    // One byte short, or a kind just outside 1..4, is damage.
    CByteFieldReader shortReader(bytes, sizeof(bytes) - 1);
    EXPECT_THROW(SPacked::Fields(loaded, shortReader), CKZInvalidMapException);
    for (uint8_t kind : {0, 5})
    {
        // A copy for each kind, so the first byte is the only damage.
        std::vector<uint8_t> damaged = expected;
        damaged[0] = kind;
        CByteFieldReader kindReader(damaged.data(), damaged.size());
        EXPECT_THROW(SPacked::Fields(loaded, kindReader), CKZInvalidMapException) << int(kind);
    }
    // A description longer than its buffer is a fault of the code.
    uint8_t small[SPacked::SIZE - 1];
    // Eight bytes hold all but the end of the position, so the last field is the one that fails.
    CByteFieldWriter smallWriter(small, sizeof(small));
    EXPECT_THROW(SPacked::Fields(packed, smallWriter), std::logic_error);
}
