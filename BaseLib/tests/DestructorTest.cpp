/*
 * Checks the list that tears singletons down in a set order. An owner adopts an instance, a
 * TDestructor ties that owner to an order value, and RunDestructors walks the list. The list is
 * shared by the process, so a run also reaches singletons that other tests have built.
 */
#include "BaseLib/DefineTranslator.h"
#include "BaseLib/Destructor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Filled by the destructors below, so it shows the order as well as the number of calls.
std::vector<std::string> g_vecDestroyed;

struct SSingletonA
{
    ~SSingletonA() { g_vecDestroyed.push_back("A"); }
};
struct SSingletonB
{
    ~SSingletonB() { g_vecDestroyed.push_back("B"); }
};

TSingletonOwner<SSingletonA> g_ownerA;
TSingletonOwner<SSingletonB> g_ownerB;

TEST(DestructorTest, HighestOrderValueIsDestroyedFirstAndOnlyOnce)
{
    g_ownerA.Adopt(new SSingletonA());
    g_ownerB.Adopt(new SSingletonB());
    // The pointer is not kept: the object stays reachable through the destructor list. A gets the
    // lower value and must go last.
    new TDestructor<SSingletonA>(1, g_ownerA);
    new TDestructor<SSingletonB>(2, g_ownerB);
    g_vecDestroyed.clear();
    RunDestructors();
    EXPECT_EQ(g_vecDestroyed, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(g_ownerA.pInstance, nullptr);
    EXPECT_FALSE(g_ownerB.bOwns);
    RunDestructors();
    EXPECT_EQ(g_vecDestroyed.size(), 2u) << "a destroyed singleton is not destroyed again";
}

TEST(DestructorTest, TheTranslatorIsDestroyedByTheListAndBuiltAgainOnUse)
{
    CDefineTranslator* pFirst = CDefineTranslator::GetInstance();
    EXPECT_EQ(pFirst, CDefineTranslator::GetInstance());
    // Taken after the first GetInstance, so the translator's own entry is already counted.
    const size_t iBefore = GetDestructorList().size();
    RunDestructors();
    EXPECT_EQ(GetDestructorList().size(), iBefore) << "the destructor objects stay in the list";
    // pFirst is dead by now; a new GetInstance call is needed to get a usable translator.
    EXPECT_EQ(CDefineTranslator::GetInstance()->Translate("RACE_VIKING"), 1);
}
} // namespace
