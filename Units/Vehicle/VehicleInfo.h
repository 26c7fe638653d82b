#pragma once
// The fixed properties of one vehicle type of one people: what building it
// costs, its health, armour and weapon, its graphics entries and its speed.
// Every field is a signed 32-bit value, in the order the data define.

#include <cstdint>

struct SVehicleInfo
{
    int32_t Boards;
    int32_t Ironbars;
    int32_t EntityKind;         // 2 ship, 4 land vehicle
    int32_t VehicleType;        // 1..5
    int32_t CategoryFlags;      // OR-ed into the state flags at creation; the low bits are the category
    int32_t WalkerType;         // 3 catapult walker (carts too), 4 ship walker
    int32_t MoveAnimation;      // entry shown while moving or in the default action
    int32_t StandSprite;        // hull or body when not turning
    int32_t FirstTurnSprite;    // the first of six turn entries
    int32_t WalkAction;         // action while driving to a target: 6, or 0 where the warrior behaviour walks
    int32_t ReadyFlags;         // OR-ed into the state flags once complete
    int32_t WalkSteps;          // ticks from one cell to the next
    int32_t Hitpoints;          // initial and maximum health, 0..255
    int32_t Armor;
    int32_t Damage;
    int32_t ProjectileKind;
    int32_t ImpactEffect;       // 0 none
    int32_t ImpactEffectParam;
    int32_t FireDelay;          // ticks from the end of turning to the shot
    int32_t ReadyToFireDelay;   // ticks from one shot to the next
    int32_t AmmoGood;           // 0 none
    int32_t MaxAmmo;            // shots, 0 none
    int32_t Defined;            // low byte 1 once filled from the defaults
};

static_assert(sizeof(SVehicleInfo) == 23 * sizeof(int32_t));
