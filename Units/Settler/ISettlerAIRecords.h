#pragma once
// The computer players' records of the buildings as the settler manager
// reads them: the soldier that a computer player linked to one of its
// buildings. The computer players define the record and install this
// reader; without them the named null knows no soldier and says so once.

class IEntityAIRecord;

class ISettlerAIRecords
{
public:
    virtual ~ISettlerAIRecords() = default;
    // The soldier id of a building's record (its second 16-bit word), 0
    // for none.
    virtual int GetLinkedSoldier(const IEntityAIRecord& record) = 0;

    static ISettlerAIRecords& Null();
};
