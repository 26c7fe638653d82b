// The named null of the shell's settings.

#include "logic/IGameSettingsQuery.h"

#include "BaseLib/TraceF.h"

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
    void Trace() const
    {
        if (!m_bTraced)
        {
            m_bTraced = true;
            TraceF("no game settings: first language, computer players without names\n");
        }
    }
    mutable bool m_bTraced = false;
};
}  // namespace

IGameSettingsQuery& IGameSettingsQuery::Null()
{
    static CNullGameSettingsQuery s_Null;
    return s_Null;
}
