#pragma once
// One step of a job list: what a settler, vehicle or animal does for a
// while (task code), which animation it plays in which direction and for
// how long, and where. Job lists are built at start-up and never change.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "BaseLib/Persistence.h"

class CEntityTask : public CPersistence
{
public:
    static constexpr const char* CLASS_NAME = "CEntityTask";
    static constexpr uint32_t VERSION = 1;
    static constexpr uint8_t WAIT = 17;           // the step that ends a list
    static constexpr uint8_t NO_DIRECTION = 255;  // the step has no direction of its own
    static uint32_t s_uClassID;

    CEntityTask() = default;
    CEntityTask(const CEntityTask&) = default;
    CEntityTask& operator=(const CEntityTask&) = default;
    explicit CEntityTask(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;

    bool operator==(const CEntityTask& other) const;

    uint8_t m_byTask = 0;
    uint8_t m_byEntity = 0;
    uint8_t m_byDirection = 0;
    uint8_t m_byDuration = 0;
    uint8_t m_byFrameCount = 0;
    uint8_t m_byTrigger = 0;
    int16_t m_sX = 0;
    int16_t m_sY = 0;
    int16_t m_sJob = 0;
    uint16_t m_awWords[2] = {};
    bool m_bVisible = false;
    bool m_bForward = false;

private:
    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
};

// A job list: the steps in order.
using CJobList = std::vector<CEntityTask>;
