#pragma once
// The selection category of an entity, the key a selection box filters by.

#include <cstdint>

class IEntity;

// 0 for none, 0x10000 for a building, else by the settler category (state
// bits 0..3).
uint32_t GetSelectionCategory(const IEntity* entity);
