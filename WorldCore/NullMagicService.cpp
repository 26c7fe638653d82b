// The named null of the magic: no mana (so no war machine shot is paid),
// every spell costs 1, none can be cast, no spell reaches beyond its
// caster's cell, and temples give nothing.

#include "BaseLib/TraceOnce.h"
#include "WorldCore/IMagicService.h"

namespace
{
class CNullMagicService final : public IMagicService
{
public:
    void ExecuteSpellEffect(int, int, int) override { m_Trace(); }
    int GetCurrentManaAmount(int) override { return Answer(0); }
    int GetSpellCost(int, int) override { return Answer(1); }
    int GetCastableSpellCount(int, int) override { return Answer(0); }
    bool CastSpell(int, int, int, int, uint32_t, int) override { return Answer(0) != 0; }
    int GetSpellRange(int, int) override { return Answer(0); }
    bool SpendManaForWarMachineShot(int) override { return Answer(0) != 0; }
    void AddManaForDonation(int) override { m_Trace(); }
    void AddManaForBigTemple(int) override { m_Trace(); }
    bool TrySpendMana(int, int) override { return Answer(0) != 0; }

private:
    int Answer(int value)
    {
        m_Trace();
        return value;
    }
    CTraceOnce m_Trace{"no magic installed: nothing there"};
};
}  // namespace

IMagicService& IMagicService::Null()
{
    static CNullMagicService s_Null;
    return s_Null;
}
