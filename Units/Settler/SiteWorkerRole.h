#pragma once
// The base of the roles whose settlers work on a building site (builders
// and diggers): a site calls them with event 1, they walk to their spot and
// work there part by part, round and round, until the site lets them go.

#include "Units/Settler/WorkerRole.h"

class CEntityEvent;

class ISiteWorkerRole : public IWorkerRole
{
public:
    // The parts of the list run round: the first follows the last.
    void NextJobPart(CSettler& settler) override;

protected:
    ISiteWorkerRole() = default;
    explicit ISiteWorkerRole(std::istream& stream) : IWorkerRole(stream) {}

    // Events other than the site's call: 7 and 9 release the settler with
    // argument 3 as the reason, any other wakes it.
    void AnswerOtherEvent(CSettler& settler, const CEntityEvent& event);
    // The settler is no longer one of its building site's workers.
    void LeaveSite(CSettler& settler);
    // The walk to the target position, in its first walking frame.
    void WalkToTarget(CSettler& settler);
};
