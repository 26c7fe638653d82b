#pragma once
// The kinds of link one entity holds to another (IEntity::SetLink,
// GetLink): the home every member of an id list is linked to, and the
// piles a carrier is booked at. The values are stored with the requests of
// the piles.

namespace LinkKind
{
enum Kind : int
{
    HOME = 0,         // the building (or the pile's building) it belongs to
    DESTINATION = 1,  // the pile a good is delivered to
    PICKUP = 2,       // the pile a good is taken from (a tool pile too)
    GOOD_2 = 3,       // the second good's pile of a change of type at the barracks
    GOOD_3 = 4,       // the third good's pile of a change of type at the barracks
};
}
