// A stored walker's walk state must be one of the states 0 to 9; anything
// else is a damaged saved game.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "Pathing/WalkingBase.h"
#include "PathEntityFixture.h"
#include "PathMapFixture.h"

namespace
{
std::string Stored(const CWalkingBase& walker)
{
    CPersistOutStream out;
    walker.Save(out);
    return out.str();
}

// The stored text with its fifth number (start tag, version, kind, walk
// flags, walk state) replaced.
std::string WithWalkState(const std::string& text, int state)
{
    std::istringstream in(text);
    std::vector<std::string> numbers;
    for (std::string number; in >> number;)
        numbers.push_back(number);
    numbers.at(4) = std::to_string(state);
    std::string result;
    for (const std::string& number : numbers)
        result += " " + number + " ";
    return result;
}

TEST(WalkerLoadBoundaryTest, WalkStatesZeroToNineLoadAndOthersAreRefused)
{
    CPathGame game;
    CPathMap map(64);
    auto walker = CreateWalking(WalkKind::NORMAL, 1);
    const std::string good = Stored(*walker);
    ASSERT_EQ(WithWalkState(good, walker->GetWalkState()), good) << "the state is the fifth number";
    struct SCase
    {
        int state;
        bool loads;
    };
    const SCase cases[] = {{WalkState::IDLE, true},  {WalkState::CELL_SEARCH, true}, {-1, false},
                           {WalkState::CELL_SEARCH + 1, false}, {99, false}};
    for (const SCase& c : cases)
    {
        CPersistInStream in(WithWalkState(good, c.state));
        if (c.loads)
        {
            auto loaded = LoadWalking(in);
            ASSERT_TRUE(loaded) << c.state;
            EXPECT_EQ(loaded->GetWalkState(), c.state);
        }
        else
        {
            EXPECT_THROW(LoadWalking(in), CKZInvalidMapException) << c.state;
        }
    }
}
}  // namespace
