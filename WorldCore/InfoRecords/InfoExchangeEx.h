#pragma once
// A record of the kind alone; never filled.

#include <cstdint>

#include "WorldCore/InfoRecords/InfoExchange.h"

class CInfoExchangeEx final : public CInfoExchange
{
};
