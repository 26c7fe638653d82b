#include <gtest/gtest.h>

#include <string>

#include "BaseLib/ServiceInstallations.h"

namespace
{
class IGreeter
{
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
    static IGreeter& Null();
};

class CGreeter final : public IGreeter
{
public:
    explicit CGreeter(std::string text) : m_Text(std::move(text)) {}
    std::string Greet() const override { return m_Text; }

private:
    std::string m_Text;
};

IGreeter& IGreeter::Null()
{
    static CGreeter s_Null("nobody");
    return s_Null;
}

class ICounter
{
public:
    virtual ~ICounter() = default;
    virtual int Count() const = 0;
    static ICounter& Null();
};

class CCounter final : public ICounter
{
public:
    explicit CCounter(int count) : m_iCount(count) {}
    int Count() const override { return m_iCount; }

private:
    int m_iCount;
};

ICounter& ICounter::Null()
{
    static CCounter s_Null(0);
    return s_Null;
}

std::string Greeting() { return Service<IGreeter>().Greet(); }
}  // namespace

// Installing one slot twice and emptying the list walks back through both:
// the newest goes first, so the slot ends as it began.
TEST(ServiceInstallationsTest, ClearingPutsEverySlotBackNewestFirst)
{
    CGreeter first("first"), second("second");
    CCounter seven(7);
    {
        CServiceInstallations installed;
        installed.Install<IGreeter>(first);
        installed.Install<ICounter>(seven);
        installed.Install<IGreeter>(second);
        EXPECT_EQ(Greeting(), "second");
        EXPECT_EQ(Service<ICounter>().Count(), 7);
        installed.Clear();
        EXPECT_TRUE(installed.IsEmpty());
        EXPECT_FALSE(TServiceSlot<IGreeter>::IsInstalled());
        EXPECT_FALSE(TServiceSlot<ICounter>::IsInstalled());
        EXPECT_EQ(Greeting(), "nobody");

        installed.Install<IGreeter>(first);
    }
    EXPECT_FALSE(TServiceSlot<IGreeter>::IsInstalled());
}

// A recorder a test installed before the list stays in its slot; one the
// list installed over it gives the slot back to it.
TEST(ServiceInstallationsTest, ARecorderInstalledFirstStays)
{
    CGreeter recorder("recorder"), game("game");
    TScopedService<IGreeter> recording(&recorder);
    CServiceInstallations installed;
    installed.InstallUnlessPresent<IGreeter>(game);
    EXPECT_EQ(Greeting(), "recorder");
    EXPECT_TRUE(installed.IsEmpty());

    installed.Install<IGreeter>(game);
    EXPECT_EQ(Greeting(), "game");
    installed.Clear();
    EXPECT_EQ(Greeting(), "recorder");
}

// A slot given to another object after the list filled it is not taken
// back by the list's end.
TEST(ServiceInstallationsTest, ASlotGivenAwaySinceIsLeftAlone)
{
    CGreeter game("game"), later("later");
    {
        CServiceInstallations installed;
        installed.Install<IGreeter>(game);
        TServiceSlot<IGreeter>::Install(&later);
    }
    EXPECT_EQ(Greeting(), "later");
    TServiceSlot<IGreeter>::Remove(&later);

    // And an emptied slot stays empty while a scope that emptied it lives.
    TScopedService<IGreeter> outer(&game);
    {
        TScopedService<IGreeter> none(nullptr);
        EXPECT_EQ(Greeting(), "nobody");
    }
    EXPECT_EQ(Greeting(), "game");
}
