#pragma once
// Tiles together with their link lists: the operations that keep links
// symmetric (when tile a lists b, b lists a) as tiles come and go.

#include "Pathing/Links.h"
#include "Pathing/Tiles.h"

class CTilesAndLinks : public CTilesEx, public CLinks
{
public:
    uint32_t GetLinkList(uint16_t tile) const { return m_aTiles[tile].m_uLinks; }
    bool AreLinked(uint16_t a, uint16_t b) const { return HasLink(m_aTiles[a].m_uLinks, b); }

    // Adds `other` to the tile's list; false when the list is full or no
    // room could be found (the list is then left as it was).
    bool AddLink(uint16_t tile, uint16_t other);
    // Both directions, or neither.
    bool LinkBoth(uint16_t a, uint16_t b);
    void UnlinkBoth(uint16_t a, uint16_t b);
    bool RemoveLinkFromTile(uint16_t tile, uint16_t other);
    void ReplaceOrAddLink(uint16_t tile, uint16_t oldId, uint16_t newId);
    void UnlinkAll(uint32_t list);
    void LinkBack(uint32_t list);
    void MergeLinks(uint16_t a, uint16_t b);
    void DeleteTile(uint16_t id);
    // Gives the tile a list of its own with the given ids and links them
    // back; the old list is unlinked and freed first.
    void SetLinks(uint16_t tile, const STempList& temp);

protected:
    void OnLinkListMoved(uint16_t owner, uint32_t list) override;
};
