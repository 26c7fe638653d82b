#pragma once
// The game statistics as the map objects feed them: kills and losses from
// the entity table, goods stock and production from the piles, settlers
// made by conversion. Every call goes straight into g_cStatistic.

#include "WorldCore/IKillStatistics.h"
#include "WorldCore/IStatisticService.h"
#include "Units/Settler/SettlerRoleServices.h"

class CGameStatisticService final : public IKillStatistics, public IStatisticService, public ISettlerStatisticService
{
public:
    void AddSettlerKill(int player, int settlerType) override;
    void AddSettlerLoss(int player, int settlerType) override;
    void AddVehicleKill(int player, int vehicleType) override;
    void AddVehicleLoss(int player, int vehicleType) override;

    void AddGoodStock(int player, int good, int amount) override;
    void RemoveGoodStock(int player, int good, int amount) override;
    void AddGoodsProduced(int player, int good, int amount) override;

    void CountSettlerMade(int player, int settlerType) override;
};

CGameStatisticService& GetGameStatisticService();
