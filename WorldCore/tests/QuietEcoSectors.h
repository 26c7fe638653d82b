/*
 * Holds no state and ignores its arguments: queries return 0, false or a null pointer, and
 * commands have empty bodies. A derived recorder can therefore override a single call and know
 * that the others neither change anything nor remember what they were told.
 */
#pragma once
// Economy sectors for tests that answer every call with "nothing there"
// and say nothing; a recorder derives from it and overrides what it records.

#include "WorldCore/IEcoSectorService.h"

class CQuietEcoSectors : public IEcoSectorService
{
public:
    // Player 0 is the number that unowned cells carry, so a sector asked about here belongs to
    // nobody.
    int GetSectorPlayer(int) override { return 0; }
    void AddPile(int, int, int) override {}
    void RemovePile(int, int, int) override {}
    int GetFirstPileOfGood(int, int) override { return 0; }
    // Adding and removing both report failure, so a caller that continues on success alone stops
    // at this point.
    bool AddFreeStoragePlace(int, int, int) override { return false; }
    bool RemoveFreeStoragePlace(int, int, int) override { return false; }
    bool AddStoragePile(int, int, int, int) override { return false; }
    bool RemoveStoragePile(int, int, int, int) override { return false; }
    bool AddStorageGood(int, int, int) override { return false; }
    bool RemoveStorageGood(int, int, int) override { return false; }
    void AddBuildingNeed(int, int, int) override {}
    void BringPileToStorage(int, int) override {}
    void ChangeGoodAmount(int, int, int) override {}
    void CleanUpBuildingNeed(int, int) override {}
    // 0 stands for no settler, as it does in the null settler service.
    int CallFreeSettler(int, int, int) override { return 0; }
    int RequestWorker(int, int, int) override { return 0; }
    int GetSettlerAmount(int, int) override { return 0; }
    int GetGoodAmountInPiles(int, int) override { return 0; }
    // Code run against this class must be ready for a null pointer. A derived class that overrides
    // it has to keep the counters alive for as long as callers use them.
    SUrgentSiteCounters* GetUrgentSiteCounters(int) override { return nullptr; }
    void AddFreeSettler(int, int, int) override {}
    void RemoveFreeSettler(int, int) override {}
    void DiscardFreeSettlerId(int, int) override {}
    int FindNearestFreeSettler(int, int, int, int) override { return 0; }
    void ChangeSettlerAmount(int, int, int) override {}
    void AddSettler(int, int, int) override {}
    void EndSettlerConversion(int, int) override {}
    // Stays 0 even after SetSoldierOrder, which stores nothing.
    int GetSoldierOrder(int, int) override { return 0; }
    void SetSoldierOrder(int, int, int) override {}
    // Has to agree with GetCarriersAboveReserve, so a derived class that overrides one should
    // override both.
    bool HasCarriersAboveReserve(int) override { return false; }
    int GetCarriersAboveReserve(int) override { return 0; }
    void StartSettlerConversion(int, int, int) override {}
    void ChangeSectorWorkerOrder(int, int, int) override {}
    void ChangeSectorSpecialistOrder(int, int, int) override {}
    void RemoveInactiveSettler(int, int) override {}
    int GetInactiveSettlerCount(int) const override { return 0; }
    void BalanceSettlersToCapacity() override {}
};
