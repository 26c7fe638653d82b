#pragma once
// What the sectors' storage distribution asks of a storage area: its first
// free pile place and the reservation of a place for a good. No storage
// area answers yet: there is nothing there, and the trace says so once.

int GetFreeStoragePile(int buildingId);
void ReserveStoragePile(int buildingId, int pileId, int good);
