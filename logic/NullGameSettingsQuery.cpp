// The named null of the shell's settings.

#include "logic/IGameSettingsQuery.h"

#include "BaseLib/TraceOnce.h"

namespace
{
class CNullGameSettingsQuery final : public IGameSettingsQuery
{
public:
    bool IsFirstLanguage() const override
    {
        Trace();
        return true;
    }
    std::u16string GetDefaultComputerName(int) const override
    {
        Trace();
        // The argument is ignored: any number gets the empty name.
        return {};
    }
    bool UsesOwnMusicFolder() const override { return false; }
    uint32_t GetMessageSettings() const override
    {
        Trace();
        return 0;
    }
    bool IsMessagesOptionOn() const override { return false; }

private:
    // The three traced queries share one CTraceOnce, so whichever is asked first brings out the
    // message and the others add nothing. UsesOwnMusicFolder and IsMessagesOptionOn answer false
    // without a trace.
    void Trace() const
    {
        m_Trace();
    }
    CTraceOnce m_Trace{"no game settings: first language, computer players without names"};
};
}  // namespace

IGameSettingsQuery& IGameSettingsQuery::Null()
{
    static CNullGameSettingsQuery s_Null;
    return s_Null;
}
