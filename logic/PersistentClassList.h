#pragma once
// The program's persistent classes, registered once per process in the
// class registry's fixed order.

#include <span>

#include "BaseLib/Persistence.h"

std::span<const CPersistence::SClassEntry> GetPersistentClassList();

// Registers the list; later calls do nothing.
void RegisterPersistentClasses();
