#pragma once
// The computer players' record attached to an entity, as the entity sees
// it: something it owns and must release before it drops or replaces it, so
// that the owning computer player forgets it. The computer players define
// the record itself.

class IEntityAIRecord
{
public:
    virtual ~IEntityAIRecord() = default;
    // Tells the record's owner to forget it and frees what it owns.
    virtual void Release() = 0;
};
