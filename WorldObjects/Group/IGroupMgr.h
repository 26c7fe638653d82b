/*
 * Callers edit, query and command numbered unit groups through this abstract interface, without
 * depending on the class that holds the tables.
 */
#pragma once
// The players' numbered unit groups as the rest of the game uses them.

#include <cstdint>

class IKZChunk;

class IGroupMgr
{
public:
    virtual ~IGroupMgr() = default;

    virtual void Load(IKZChunk& chunk) = 0;
    virtual void Save(IKZChunk& chunk) = 0;
    virtual void Clear() = 0;
    virtual int GetGroupCount(int player, int group) const = 0;
    // May be null for a player or group outside the tables, so test it before reading;
    // GetGroupCount bounds the valid entries.
    virtual const uint16_t* GetGroupIds(int player, int group) const = 0;
    virtual bool AddToGroup(int player, int group, int id) = 0;
    virtual bool RemoveFromGroup(int player, int group, int id) = 0;
    virtual void RemoveFromAllGroups(int id) = 0;
    virtual void ClearGroup(int player, int group) = 0;
    virtual bool IsGroupLed(int player, int group) const = 0;
    virtual void CommandUnits(int count, const uint16_t* ids, int x, int y, int flags) = 0;
};
