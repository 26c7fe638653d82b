#pragma once
// What carriers ask of the vehicles they load and board: where to stand,
// the goods they announce, bring or cancel, and their own arrival.

#include "Units/Settler/SettlerRoleServices.h"

class CSettlerCargoService final : public ISettlerCargoService
{
public:
    static CSettlerCargoService& GetInstance();

    int32_t GetBoardingPosition(int vehicleId, int entityKind, int entityId) override;
    void AnnounceGood(int vehicleId, int good, int amount) override;
    void CancelAnnouncedGood(int vehicleId, int good, int amount) override;
    void ReceiveLoad(int vehicleId, int good, int amount) override;
    void AddPassenger(int vehicleId, int settlerId) override;
    void OnPassengerArrived(int vehicleId, int settlerId) override;
    void AddConstructionGood(int vehicleId, int good) override;
};
