#include "BaseLib/PersistStream.h"
#include "BaseLib/Persistence.h"
#include "BaseLib/PersistentClassTable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace
{
// Two classes of the fixed table, entered in the class list the way the
// program's list enters its classes. They stand in for the real classes
// inside this test program only.
class CTestSettler : public CPersistence
{
public:
    static constexpr const char* CLASS_NAME = "CSettler";
    static inline uint32_t s_uClassID = NO_CLASS_ID;

    CTestSettler() = default;
    explicit CTestSettler(std::istream& stream)
    {
        const uint32_t version = ReadUInt32(stream);
        if (version != 1)
            throw CKZInvalidMapException();
        m_iHealth = ReadInt32(stream);
        m_strName = ReadQuotedString(stream);
    }
    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override
    {
        WriteClassID(stream);
        stream << ' ' << 1 << ' ' << m_iHealth << ' ';
        WriteQuotedString(stream, m_strName);
    }

    int32_t m_iHealth = 0;
    std::string m_strName;
};

class CTestSquadLeader : public CPersistence
{
public:
    static constexpr const char* CLASS_NAME = "CSquadLeaderRole";
    static inline uint32_t s_uClassID = NO_CLASS_ID;

    explicit CTestSquadLeader(std::istream& stream)
    {
        m_uRank = ReadUInt16(stream);
        m_aSquad.at(ReadUInt32(stream)) = m_uRank;  // the leader's place in the squad
    }
    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override
    {
        WriteClassID(stream);
        stream << ' ' << m_uRank << ' ';
    }
    uint16_t m_uRank = 0;
    std::vector<uint16_t> m_aSquad = std::vector<uint16_t>(8);
};

// The whole table, every class not built here as its placeholder.
std::vector<CPersistence::SClassEntry> ClassList()
{
    std::vector<CPersistence::SClassEntry> list;
    for (const std::string_view name : PERSISTENT_CLASS_NAMES)
        list.push_back({name, nullptr, &CPersistence::CreateUnbuilt});
    list[GetPersistentClassID(CTestSettler::CLASS_NAME) - 1] = {CTestSettler::CLASS_NAME, &CTestSettler::s_uClassID,
                                                                &CPersistence::Create<CTestSettler>};
    list[GetPersistentClassID(CTestSquadLeader::CLASS_NAME) - 1] = {
        CTestSquadLeader::CLASS_NAME, &CTestSquadLeader::s_uClassID, &CPersistence::Create<CTestSquadLeader>};
    return list;
}

class PersistenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPersistence::ResetRegistry();
        ASSERT_TRUE(CPersistence::RegisterClassList(ClassList()));
    }
    void TearDown() override { CPersistence::ResetRegistry(); }
};
}  // namespace

TEST(PersistentClassTableTest, FixedIds)
{
    struct SCase
    {
        const char* name;
        uint32_t id;
    };
    const SCase cases[] = {{"CBuilding", 1},  {"CSettler", 2},      {"CDecoObject", 9},       {"CWorkUpBuildingRole", 35},
                           {"CCart", 57},     {"CEntityTask", 64},  {"CEcoSector", 66},       {"CDarkMushroomFarmRole", 69},
                           {"CVikingWarShip", 72}, {"CSquadLeaderRole", 73}, {"CUnknownRole", 0}};
    for (const SCase& c : cases)
        EXPECT_EQ(GetPersistentClassID(c.name), c.id) << c.name;
}

TEST_F(PersistenceTest, TheListGivesTheFixedIdsOnce)
{
    EXPECT_EQ(CTestSettler::s_uClassID, 2u);
    EXPECT_EQ(CTestSquadLeader::s_uClassID, 73u);
    // A second registration changes nothing.
    EXPECT_TRUE(CPersistence::RegisterClassList(ClassList()));
    EXPECT_EQ(CTestSettler::s_uClassID, 2u);
    // The next counted id lies behind the table.
    uint32_t next = 0;
    CPersistence::RegisterClass(&next, &CPersistence::CreateUnbuilt, 0);
    EXPECT_EQ(next, PERSISTENT_CLASS_NAMES.size() + 1);
}

TEST_F(PersistenceTest, AListThatDiffersFromTheTableIsRefused)
{
    struct SCase
    {
        const char* name;
        void (*damage)(std::vector<CPersistence::SClassEntry>& list);
    };
    const SCase cases[] = {
        {"two classes swapped", [](auto& list) { std::swap(list[0], list[1]); }},
        {"last class missing", [](auto& list) { list.pop_back(); }},
        {"one class too many", [](auto& list) { list.push_back({"CExtraRole", nullptr, &CPersistence::CreateUnbuilt}); }},
        {"class renamed", [](auto& list) { list[8].m_Name = "CDecoObjekt"; }},
        {"creator missing", [](auto& list) { list[2].m_Creator = nullptr; }},
    };
    for (const SCase& c : cases)
    {
        CPersistence::ResetRegistry();
        std::vector<CPersistence::SClassEntry> list = ClassList();
        c.damage(list);
        EXPECT_FALSE(CPersistence::RegisterClassList(list)) << c.name;
        EXPECT_EQ(CTestSettler::s_uClassID, CPersistence::NO_CLASS_ID) << c.name;
        std::istringstream in(" 2 1 5 \"\" ");
        EXPECT_THROW(CPersistence::CreateFromStream(in), CPersistence::BadClassID) << c.name;
    }
    CPersistence::ResetRegistry();
    EXPECT_TRUE(CPersistence::RegisterClassList(ClassList()));
}

TEST_F(PersistenceTest, ObjectsComeBackFromTheirText)
{
    CTestSettler settler;
    settler.m_iHealth = -17;
    settler.m_strName = "Hans \"der\" Holzf\xe4ller";
    CPersistOutStream out;
    settler.Store(out);
    EXPECT_EQ(out.str().substr(0, 3), " 2 ");

    CPersistInStream in(out.str());
    std::unique_ptr<CPersistence> loaded = CPersistence::CreateFromStream(in);
    auto* copy = dynamic_cast<CTestSettler*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_iHealth, -17);
    EXPECT_EQ(copy->m_strName, settler.m_strName);
    EXPECT_EQ(copy->GetClassID(), 2u);
}

TEST_F(PersistenceTest, BadStreamsThrowTheirErrors)
{
    struct SCase
    {
        const char* name;
        const char* text;
        bool badClass;
    };
    const SCase cases[] = {
        {"empty stream", "", false},
        {"not a number", " x ", false},
        {"id beyond the table", " 74 ", true},
        {"id of a class not built in", " 1 ", true},
        {"id zero", " 0 ", true},
        {"settler cut short", " 2 1 5 \"abc", false},
        {"bad escape", " 2 1 5 \"a\\zz\" ", false},
    };
    for (const SCase& c : cases)
    {
        std::istringstream in(c.text);
        try
        {
            CPersistence::CreateFromStream(in);
            ADD_FAILURE() << c.name << ": no error";
        }
        catch (const CPersistence::BadClassID& e)
        {
            EXPECT_TRUE(c.badClass) << c.name;
            EXPECT_STREQ(e.GetText(), "persistence bad class ID");
        }
        catch (const CPersistence::SerialError& e)
        {
            EXPECT_FALSE(c.badClass) << c.name;
            EXPECT_STREQ(e.GetText(), "persistence (de)-serialisation error");
        }
    }
    // An unknown version is the class's own refusal, also a damaged file.
    std::istringstream unknownVersion(" 2 7 5 \"\" ");
    EXPECT_THROW(CPersistence::CreateFromStream(unknownVersion), CKZInvalidMapException);
}

TEST_F(PersistenceTest, ErrorsAreDamagedFileErrors)
{
    std::istringstream in(" 74 ");
    EXPECT_THROW(CPersistence::CreateFromStream(in), CKZInvalidMapException);
}

TEST_F(PersistenceTest, RegisterClassWithRequestedAndCountedIds)
{
    CPersistence::ResetRegistry();
    uint32_t a = 0, b = 0, c = 0;
    CPersistence::RegisterClass(&a, &CPersistence::Create<CTestSquadLeader>, 0);
    CPersistence::RegisterClass(&b, &CPersistence::Create<CTestSquadLeader>, 40);
    CPersistence::RegisterClass(&c, &CPersistence::Create<CTestSquadLeader>, 0);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 40u);
    EXPECT_EQ(c, 2u);
    std::istringstream in(" 40 9 3 ");
    std::unique_ptr<CPersistence> loaded = CPersistence::CreateFromStream(in);
    ASSERT_NE(dynamic_cast<CTestSquadLeader*>(loaded.get()), nullptr);
    EXPECT_EQ(static_cast<CTestSquadLeader*>(loaded.get())->m_uRank, 9);
    // An index beyond the loader's container is a damaged stream.
    std::istringstream huge(" 40 9 8 ");
    EXPECT_THROW(CPersistence::CreateFromStream(huge), CPersistence::SerialError);
}
