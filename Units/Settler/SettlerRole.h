#pragma once
// The base of every settler role: the role decides what its settler does.
// It turns the events posted to the settler into job lists, starts each
// job part, advances it tick by tick and frame by frame, and gives the
// settler back to its economy sector when the work ends. A role holds no
// pointers to other objects, only entity ids and positions, and receives
// its settler as an argument of every operation.

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "BaseLib/Persistence.h"
#include "WorldCore/EntityTask.h"
#include "WorldCore/Walking.h"

class CEntityEvent;
class CSettler;
class CWarriorBehavior;

namespace RoleKind
{
constexpr int CARRIER = 1;
constexpr int DIGGER = 2;
constexpr int BUILDER = 3;
constexpr int HOUSE_WORKER = 4;
constexpr int FREE_WORKER = 5;
constexpr int HUNTER = 8;
constexpr int SOLDIER = 7;
constexpr int PRIEST = 9;
constexpr int SABOTEUR = 10;
constexpr int PIONEER = 11;
constexpr int GEOLOGIST = 12;
constexpr int GARDENER = 13;
constexpr int DARK_GARDENER = 14;
constexpr int MUSHROOMFARMER = 15;
constexpr int SHAMAN = 16;
constexpr int SLAVE = 17;
constexpr int FLEE = 18;
constexpr int THIEF = 19;
constexpr int DONKEY = 20;
constexpr int DOOR = 21;
constexpr int TOWER_SOLDIER = 22;
constexpr int SQUAD_LEADER = 23;
constexpr int LAST = 23;
}  // namespace RoleKind

namespace TaskCode
{
constexpr uint8_t GO = 6;
constexpr uint8_t GO_TO_POS = 7;
constexpr uint8_t GO_TO_DESTINATION = 8;
constexpr uint8_t GUARD_DESTINATION = 9;
constexpr uint8_t WAIT = 17;
constexpr uint8_t IDLE = 27;
constexpr uint8_t SEARCH = 31;
constexpr uint8_t HEAL_ENTITY = 34;
constexpr uint8_t GO_TO_TARGET_ROUGHLY = 37;
}  // namespace TaskCode

// The frame and step remainder that a frame advance gives; the logic
// applies them to the settler, the drawing only shows them.
struct SFrameAdvance
{
    uint8_t m_byFrame = 0;
    uint8_t m_byStepRemainder = 0;
    bool m_bInPlace = false;  // an in-place animation: the job sound may play
    bool m_bRoleUpdate = false;  // a task code the role's UpdateJob handles
};

class ISettlerRole : public CPersistence
{
public:
    static constexpr uint32_t VERSION = 2;
    static constexpr uint8_t STEP_STARTED = 72;
    static constexpr uint8_t STEP_WAITING_EVENTS = 136;

    ISettlerRole() = default;
    // Reads the stored base part (versions 1 and 2).
    explicit ISettlerRole(std::istream& stream);
    ~ISettlerRole() override = default;
    ISettlerRole(const ISettlerRole&) = delete;
    ISettlerRole& operator=(const ISettlerRole&) = delete;

    void Store(std::ostream& stream) const override;
    // Reads a stored base part into this role: a role of a kind that a
    // saving build kept in the stand-in's form, which stores no more.
    void LoadBasePart(std::istream& stream);

    virtual void AfterLoad(CSettler& settler) = 0;
    virtual void WalkStep(CSettler& settler);
    virtual std::unique_ptr<CWalking> CreateWalker(CSettler& settler) = 0;
    virtual void LogicUpdate(CSettler& settler);
    virtual void LogicUpdateJob(CSettler& settler) = 0;
    virtual void UpdateJob(CSettler& settler);
    virtual void NextJobPart(CSettler& settler) = 0;
    virtual void TakeJob(CSettler& settler) = 0;
    virtual void Init(CSettler& settler) = 0;
    virtual void SetHomeBuilding(int id) { m_wHomeBuilding = uint16_t(id); }
    virtual void SetTarget(int id) { m_wTargetEntity = uint16_t(id); }
    virtual void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) = 0;
    virtual bool ReRegister(CSettler& settler);
    // True when the role was replaced: the caller must not touch this role
    // afterwards except to return (the settler keeps it until its own
    // update or event handling has returned).
    virtual bool Release(CSettler& settler, int reason);
    virtual int ModifyDamage(int amount) { return amount; }
    virtual int GetRoleType() const = 0;
    virtual bool IsAwaitingWork() const { return false; }
    virtual void SetLink(int kind, int id);
    virtual int GetLink(int kind) const;
    virtual CWarriorBehavior* GetWarriorBehavior() { return nullptr; }
    virtual uint32_t GetGroupMask() const { return 0; }
    virtual uint32_t SetGroupMask(uint32_t) { return 0; }
    virtual uint32_t AddGroupBits(uint32_t) { return 0; }
    virtual uint32_t ClearGroupBits(uint32_t) { return 0; }
    virtual int GetBadgeIcon() const { return 1; }
    virtual int GetConversionType() const { return 0; }
    virtual bool SetConversionType(int) { return false; }
    virtual bool FindFreeSpotNear(CSettler& settler, int ring);
    virtual bool CheckHome(CSettler& settler);
    // Walks to (x, y) through the caller's own list; flag 2 queues the walk
    // behind the running one, flag 1 goes into the closing WAIT.
    virtual void GoTo(CSettler& settler, CJobList& list, int x, int y, uint32_t flags);

    void CopyJobPart(CSettler& settler, const CEntityTask& part);
    // The logic's frame advance: moves the settler's saved frame fields on.
    void AdvanceFrame(CSettler& settler);
    // What a frame advance by `elapsed` ticks gives, without changing
    // anything: the drawing shows this.
    SFrameAdvance ComputeFrameAdvance(const CSettler& settler, int elapsed) const;
    void SetTargetPos(CSettler& settler, int32_t position);
    int32_t SetTargetXY(CSettler& settler, int x, int y);
    void ReleaseLink(CSettler& settler, int kind, bool completed);
    void ClearLink(int kind);

    uint8_t GetTaskCode() const { return m_byTaskCode; }
    uint8_t GetStepResult() const { return m_byStepResult; }
    int8_t GetCountdown() const { return m_cCountdown; }
    uint8_t GetFrameCount() const { return m_byFrameCount; }
    int GetHomeBuilding() const { return m_wHomeBuilding; }
    int GetTargetEntity() const { return m_wTargetEntity; }
    int32_t GetTargetPosition() const { return m_iTargetPosition; }
    int32_t GetSavedPosition() const { return m_iSavedPosition; }
    int GetOwnerId() const { return m_wOwnerId; }
    uint8_t GetEntityValue() const { return m_byEntityValue; }
    float GetDrawOffsetX() const { return m_fDrawOffsetX; }
    float GetDrawOffsetY() const { return m_fDrawOffsetY; }
    // Where a building that takes the settler in draws it, pixels from its cell.
    void SetDrawOffsets(float x, float y)
    {
        m_fDrawOffsetX = x;
        m_fDrawOffsetY = y;
    }

    // Roles retired while their own code ran, chained until the settler's
    // update returns. Not saved.
    std::unique_ptr<ISettlerRole> m_pNextRetired;

    // Plays the job sound of the settler's animation when the frame is its
    // frame, with its chance drawn from the local generator (presentation).
    static void PlayJobSoundFor(const CSettler& settler, uint8_t frame);

protected:
    // Parts in which a good changes hands halfway (taking it up, putting it
    // down) count their countdown off in half steps of half their frames.
    // A part of fewer than two frames (a graphics table without the
    // animation) would step by nothing and repeat its exchange forever: it
    // takes two half steps of one tick instead, whatever its duration, so
    // the good changes hands once and the part ends.
    int HalfStep() const { return m_byFrameCount < 2 ? 1 : m_byFrameCount / 2; }
    // Called when such a part starts, before its first wake-up is set.
    void StartHalfSteps();
    // One half step off the countdown: true while another one is left (the
    // exchange happens now, once: the rest is cut below a half step), false
    // when the part is over.
    bool NextHalfStep();

    uint8_t m_byTaskCode = 0;
    uint8_t m_byStepResult = 0;
    int8_t m_cCountdown = 1;
    uint8_t m_byFrameCount = 1;
    uint16_t m_wElapsedTicks = 0;
    uint8_t m_byForward = 1;
    uint8_t m_byEntityValue = 0;
    uint8_t m_byExtra = 0;
    int16_t m_sPartX = 0;
    int16_t m_sPartY = 0;
    uint16_t m_wOwnerId = 0;
    uint16_t m_wSecondLink = 0;
    int32_t m_iTargetPosition = 0;
    int32_t m_iSavedPosition = 0;
    uint16_t m_wHomeBuilding = 0;
    uint16_t m_wTargetEntity = 0;
    float m_fDrawOffsetX = 0;
    float m_fDrawOffsetY = 0;

private:
    // The stored fields from the task code to the target entity, walked by
    // CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void HeadFields(TSelf& self, TVisitor& v);
};
