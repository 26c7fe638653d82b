#include "BaseLib/PeSection.h"

#include <gtest/gtest.h>

#include <vector>

#include "SyntheticPe.h"

namespace
{
uint32_t Find(const SSyntheticPe& pe, const char* name = "qormap")
{
    // The image is exactly as long as it says, so a read past it shows under
    // the sanitizers.
    const std::vector<uint8_t> image = pe.Build();
    return FindPeSection(image.data(), image.size(), name);
}

struct SPeCase
{
    const char* m_pWhat;
    SSyntheticPe m_Pe;
    const char* m_pName;
    uint32_t m_uExpected;
};

SSyntheticPe With(SSyntheticPe pe, void (*change)(SSyntheticPe&))
{
    change(pe);
    return pe;
}

TEST(PeSectionTest, FindsOnlyAWholeSectionOfTheExactNameInsideTheImage)
{
    const SPeCase cases[] = {
        {"the stub's layout", StubLikePe(), "qormap", 2560},
        {"another section", StubLikePe(), ".rsrc", 3072},
        {"no such section", StubLikePe(), "qormapX", 0},
        {"upper case", StubLikePe(), "QORMAP", 0},
        {"a longer name in the table",
         With(StubLikePe(), [](SSyntheticPe& p) { p.m_Sections[2].m_Name = "qormapXY"; }), "qormap", 0},
        {"a name of eight bytes without terminator",
         With(StubLikePe(), [](SSyntheticPe& p) { p.m_Sections[2].m_Name = "qormapXY"; }), "qormapXY", 2560},
        {"a name longer than eight bytes", StubLikePe(), "qormap12345", 0},
        {"raw position 0", With(StubLikePe(), [](SSyntheticPe& p) { p.m_Sections[2].m_uRawPosition = 0; }),
         "qormap", 0},
        {"raw data of 3 bytes", With(StubLikePe(), [](SSyntheticPe& p) { p.m_Sections[2].m_uRawSize = 3; }),
         "qormap", 0},
        {"raw data of 4 bytes", With(StubLikePe(), [](SSyntheticPe& p) { p.m_Sections[2].m_uRawSize = 4; }),
         "qormap", 2560},
        {"raw data ending at the file's end",
         With(StubLikePe(), [](SSyntheticPe& p) { p.m_Sections[2].m_uRawPosition = 6652; }), "qormap", 6652},
        {"raw data one byte past the end",
         With(StubLikePe(), [](SSyntheticPe& p) { p.m_Sections[2].m_uRawPosition = 6653; }), "qormap", 0},
        {"raw data far past the end",
         With(StubLikePe(), [](SSyntheticPe& p) { p.m_Sections[2].m_uRawPosition = 0xFFFFFFF0u; }), "qormap", 0},
        {"a larger optional header",
         With(StubLikePe(), [](SSyntheticPe& p) { p.m_uOptionalSize = 240; }), "qormap", 2560},
        {"a huge section count",
         With(StubLikePe(), [](SSyntheticPe& p) { p.m_uCountOverride = 65535; }), "qormap", 2560},
        {"a huge count, the name not in the file",
         With(StubLikePe(), [](SSyntheticPe& p) { p.m_uCountOverride = 65535; }), "nothere", 0},
        {"PE header 248 bytes before the end, its table beyond",
         With(StubLikePe(), [](SSyntheticPe& p) { p.m_uPeOffset = p.m_uSize - 248; }), "qormap", 0},
        {"PE header 247 bytes before the end",
         With(StubLikePe(), [](SSyntheticPe& p) { p.m_uPeOffset = p.m_uSize - 247; }), "qormap", 0},
        {"PE header position past the end",
         With(StubLikePe(), [](SSyntheticPe& p) { p.m_uPeOffset = 0xFFFFFFF0u; }), "qormap", 0},
    };
    for (const SPeCase& c : cases)
        EXPECT_EQ(Find(c.m_Pe, c.m_pName), c.m_uExpected) << c.m_pWhat;
}

TEST(PeSectionTest, AnImageCutAtAnyHeaderBoundaryHasNoSection)
{
    const std::vector<uint8_t> whole = StubLikePe().Build();
    // The DOS header, the PE position's word, the PE headers and each
    // section entry: cut just before each one ends.
    const std::vector<size_t> cuts = {0, 1, 2, 63, 0x3F, 0x80, 0x80 + 247, 0x80 + 248, 0x80 + 248 + 40 * 2,
                                      0x80 + 248 + 40 * 3 - 1};
    for (const size_t cut : cuts)
    {
        const std::vector<uint8_t> image(whole.begin(), whole.begin() + ptrdiff_t(cut));
        EXPECT_EQ(FindPeSection(image.data(), image.size(), "qormap"), 0u) << "cut at " << cut;
    }
    EXPECT_EQ(FindPeSection(nullptr, 0, "qormap"), 0u);
    std::vector<uint8_t> noDos = whole;
    noDos[0] = 'N';
    EXPECT_EQ(FindPeSection(noDos.data(), noDos.size(), "qormap"), 0u);
    std::vector<uint8_t> noPe = whole;
    noPe[0x80] = 'Q';
    EXPECT_EQ(FindPeSection(noPe.data(), noPe.size(), "qormap"), 0u);
}
}  // namespace
