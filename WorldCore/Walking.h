#pragma once
// The walker interface: the small object every moving entity owns and asks
// once per walk step for the direction of its next step. The operations are
// declared in the order of the walker's operation table; CWalkingBase holds
// the shared behaviour and the kinds override what differs.

#include <cstdint>
#include <iosfwd>

struct SDirPath;
class CWalkingBase;

class CWalking
{
public:
    virtual void Save(std::ostream& stream) const = 0;
    virtual void JoinGroup(CWalking* leader, uint32_t flags) = 0;
    virtual void SetTarget(int32_t position, uint32_t flags) = 0;
    // One walk step from the owner's current cell; returns the walk result.
    virtual uint8_t Walk(int32_t position) = 0;
    // A direction 0..5 to step aside, or 8 to stay.
    virtual int StepAside(int32_t position, uint32_t mode) = 0;
    virtual bool IsCellPassable(int cell) const = 0;
    virtual bool IsCellUnoccupied(int cell) const = 0;
    virtual int GetCellSector(int cell) const = 0;
    virtual int32_t GetWaypoint() const = 0;
    virtual int32_t FindReachable(int32_t from, int32_t to) = 0;
    virtual void RequestTarget(int32_t position, uint32_t flags) = 0;
    virtual int32_t GetTarget() const = 0;
    virtual void LeaveGroup() = 0;
    virtual int GetProgress() const = 0;
    virtual ~CWalking() = default;
    virtual int GetKind() const = 0;
    virtual int GetCellTile(int cell) const = 0;
    virtual bool FindCellPath(int32_t from, int32_t to, SDirPath& dirPath) = 0;

    // The walker with the shared state, null for a walker of another make;
    // the walk step asks this of its neighbours, so it must be cheap.
    virtual CWalkingBase* AsWalkingBase() { return nullptr; }
};
