/*
 * Tests how events and tasks are written as text and read back. RoundTrip stores an object and
 * rebuilds it through the CPersistence factory, and the tests compare both the object and the
 * exact text. Damaged texts go straight to the factory and must throw.
 */
#include <gtest/gtest.h>

#include "BaseLib/PersistStream.h"
#include "BaseLib/Persistence.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityTask.h"
#include "logic/PersistentClassList.h"

namespace
{
// Returns null if the factory built another type; that object is then destroyed with loaded.
template <typename T>
std::unique_ptr<T> RoundTrip(const T& object, std::string* text = nullptr)
{
    CPersistOutStream out;
    object.Store(out);
    if (text)
        *text = out.str();
    CPersistInStream in(out.str());
    std::unique_ptr<CPersistence> loaded = CPersistence::CreateFromStream(in);
    T* typed = dynamic_cast<T*>(loaded.get());
    // Ownership moves only after a successful cast; without the release, two unique_ptrs would
    // delete one object.
    if (typed)
        loaded.release();
    return std::unique_ptr<T>(typed);
}

class EntityEventTest : public testing::Test
{
protected:
    // The factory needs the classes registered. This runs before each test, so registration is
    // repeated.
    void SetUp() override { RegisterPersistentClasses(); }
};

TEST_F(EntityEventTest, EventSurvivesStoreAndLoad)
{
    // Negative, zero and beyond 16 bits: a field stored too narrowly would change 70000.
    const CEntityEvent event(17, 1, -1, 0, 70000);
    std::string text;
    const auto loaded = RoundTrip(event, &text);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, event);
    EXPECT_EQ(event.GetClassID(), 65u);
    EXPECT_EQ(text, " 65  1  17  1  -1  0  70000 ");
}

TEST_F(EntityEventTest, TaskKeepsAllTwelveFields)
{
    CEntityTask task;
    task.m_byTask = CEntityTask::WAIT;
    task.m_byEntity = 200;
    task.m_byDirection = CEntityTask::NO_DIRECTION;
    task.m_byDuration = 12;
    task.m_byFrameCount = 250;
    task.m_byTrigger = 3;
    task.m_sX = -7;
    task.m_sY = 32000;
    // Written as an unsigned 16-bit number, 65536 - 2 = 65534, while m_sX keeps its minus sign in
    // the text.
    task.m_sJob = -2;
    task.m_awWords[0] = 65535;
    task.m_awWords[1] = 9;
    task.m_bVisible = true;
    task.m_bForward = false;
    std::string text;
    const auto loaded = RoundTrip(task, &text);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, task);
    EXPECT_EQ(loaded->m_byDirection, 255);
    EXPECT_EQ(task.GetClassID(), 64u);
    EXPECT_EQ(text, " 64  1  17  200  255  12  250  3  -7  32000  65534  65535  9  1  0 ");
}

TEST_F(EntityEventTest, UnknownVersionsAndBadValuesAreDamagedData)
{
    const char* texts[] = {
        " 65  2  17  1  2  3  4 ",                            // event version 2
        " 65  1  17  1  2 ",                                  // event cut short
        " 64  0  1  2  3  4  5  6  7  8  9  10  11  1  1 ",   // task version 0
        " 64  1  1  2  3  4  5  6  7  8  9  10  11  2  1 ",   // boolean 2
        " 64  1  1  2  3  4  5  6  7  8  9  10  11  1 ",      // task cut short
    };
    for (const char* text : texts)
    {
        CPersistInStream in(text);
        EXPECT_THROW(CPersistence::CreateFromStream(in), CKZInvalidMapException) << text;
    }
}
}  // namespace
