#pragma once
// The unit groups as the map objects reach them: an entity that dies or is
// removed leaves every group. The group manager implements it.

class IEntityGroups
{
public:
    virtual ~IEntityGroups() = default;
    virtual void RemoveFromAllGroups(int entityId) = 0;

    // No group manager: there is no group to leave.
    static IEntityGroups& Null();
};
