#pragma once
// The member ids of a building or vehicle (inhabitants, workers,
// passengers), in order; adding and removing keeps each member's home
// link (link 0) in step with membership.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <list>

class CEntityEvent;

class CEntityIdList
{
public:
    static constexpr uint32_t VERSION = 1;

    // Appends the member and makes the owner its home.
    void Add(int ownerId, int memberId);
    // Removes the first occurrence of the id; true.
    bool Remove(int id);
    // Removes the id and clears the member's home link.
    void RemoveAndUnlink(int id);
    bool Contains(int id) const;
    // Clears the home link of every member that still exists, then empties the list.
    void ClearAndUnlink();
    // Removes (and unlinks) every existing member that is not a pile.
    void RemoveAllButPiles();
    void PostEventToAll(const CEntityEvent& event) const;

    void Store(std::ostream& stream) const;
    // Empties the list and reads it; throws CKZInvalidMapException on a
    // version other than 1 or a count the list cannot hold.
    void Load(std::istream& stream);

    std::size_t GetCount() const { return m_Ids.size(); }
    const std::list<uint16_t>& GetIds() const { return m_Ids; }

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);

    std::list<uint16_t> m_Ids;
};
