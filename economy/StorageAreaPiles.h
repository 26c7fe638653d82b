#pragma once
// What the sectors' storage distribution asks of a storage area: its first
// free pile place and the reservation of a place for a good; a building
// that is no storage area has neither.

int GetFreeStoragePile(int buildingId);
void ReserveStoragePile(int buildingId, int pileId, int good);
