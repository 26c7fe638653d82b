/*
 * Keeps the BUILDING_ names with their numbers in one constant table and hands it out in two ways.
 * AddBuildingDefines passes the whole table, types and animations alike, to a configuration
 * manager, while GetBuildingSymbolName reads a single row directly and so depends on the order of
 * the rows. RegisterGameDataSymbols adds this family together with the goods, sound, settler,
 * object and vehicle families to the one shared manager, behind a guard that makes repeated calls
 * harmless.
 */
#include "Units/Building/BuildingSymbols.h"

#include "BaseLib/ConfigManager.h"
#include "BaseLib/SymbolTables.h"
#include "Units/Settler/SettlerSymbols.h"
#include "Units/Building/BuildingTypes.h"

// Types 0..79 first, so that a type indexes its own row; the animations follow.
const SDefinePair g_aBuildingDefines[BUILDING_DEFINE_COUNT] = {
    {0, "BUILDING_NO_BUILDING"},
    {1, "BUILDING_WOODCUTTERHUT"},
    {2, "BUILDING_FORESTERHUT"},
    {3, "BUILDING_SAWMILL"},
    {4, "BUILDING_STONECUTTERHUT"},
    {5, "BUILDING_WATERWORKHUT"},
    {6, "BUILDING_FISHERHUT"},
    {7, "BUILDING_HUNTERHUT"},
    {8, "BUILDING_SLAUGHTERHOUSE"},
    {9, "BUILDING_MILL"},
    {10, "BUILDING_BAKERY"},
    {11, "BUILDING_GRAINFARM"},
    {12, "BUILDING_ANIMALRANCH"},
    {13, "BUILDING_DONKEYRANCH"},
    {14, "BUILDING_STONEMINE"},
    {15, "BUILDING_IRONMINE"},
    {16, "BUILDING_GOLDMINE"},
    {17, "BUILDING_COALMINE"},
    {18, "BUILDING_SULFURMINE"},
    {19, "BUILDING_SMELTGOLD"},
    {20, "BUILDING_SMELTIRON"},
    {21, "BUILDING_TOOLSMITH"},
    {22, "BUILDING_WEAPONSMITH"},
    {23, "BUILDING_VEHICLEHALL"},
    {24, "BUILDING_BARRACKS"},
    {25, "BUILDING_CHARCOALMAKER"},
    {26, "BUILDING_TRAININGCAMP"},
    {27, "BUILDING_HEALERHUT"},
    {28, "BUILDING_AMMOMAKERHUT"},
    {29, "BUILDING_GUNPOWDERMAKERHUT"},
    {30, "BUILDING_LANDSCAPEMAKERHUT"},
    {31, "BUILDING_SHIPYARD"},
    {32, "BUILDING_PORT"},
    {33, "BUILDING_MARKETPLACE"},
    {34, "BUILDING_STORAGEAREA"},
    {35, "BUILDING_VINYARD"},
    {36, "BUILDING_AGAVEFARMERHUT"},
    {37, "BUILDING_TEQUILAMAKERHUT"},
    {38, "BUILDING_BEEKEEPERHUT"},
    {39, "BUILDING_MEADMAKERHUT"},
    {40, "BUILDING_RESIDENCESMALL"},
    {41, "BUILDING_RESIDENCEMEDIUM"},
    {42, "BUILDING_RESIDENCEBIG"},
    {43, "BUILDING_SMALLTEMPLE"},
    {44, "BUILDING_BIGTEMPLE"},
    {45, "BUILDING_LOOKOUTTOWER"},
    {46, "BUILDING_GUARDTOWERSMALL"},
    {47, "BUILDING_GUARDTOWERBIG"},
    {48, "BUILDING_CASTLE"},
    {49, "BUILDING_MUSHROOMFARM"},
    {50, "BUILDING_DARKTEMPLE"},
    {51, "BUILDING_FORTRESS"},
    {52, "BUILDING_PORTA"},
    {53, "BUILDING_PORTB"},
    {54, "BUILDING_PORTC"},
    {55, "BUILDING_PORTD"},
    {56, "BUILDING_PORTE"},
    {57, "BUILDING_PORTF"},
    {58, "BUILDING_SHIPYARDA"},
    {59, "BUILDING_SHIPYARDB"},
    {60, "BUILDING_SHIPYARDC"},
    {61, "BUILDING_SHIPYARDD"},
    {62, "BUILDING_SHIPYARDE"},
    {63, "BUILDING_SHIPYARDF"},
    {64, "BUILDING_EYECATCHER01"},
    {65, "BUILDING_EYECATCHER02"},
    {66, "BUILDING_EYECATCHER03"},
    {67, "BUILDING_EYECATCHER04"},
    {68, "BUILDING_EYECATCHER05"},
    {69, "BUILDING_EYECATCHER06"},
    {70, "BUILDING_EYECATCHER07"},
    {71, "BUILDING_EYECATCHER08"},
    {72, "BUILDING_EYECATCHER09"},
    {73, "BUILDING_EYECATCHER10"},
    {74, "BUILDING_EYECATCHER11"},
    {75, "BUILDING_EYECATCHER12"},
    {76, "BUILDING_SHIPYARDG"},
    {77, "BUILDING_SHIPYARDH"},
    {78, "BUILDING_PORTG"},
    {79, "BUILDING_PORTH"},
    {80, "BUILDING_MILL_MILLWHEEL"},
    {81, "BUILDING_SMELTGOLD_FIRE"},
    {82, "BUILDING_SMELTIRON_FIRE"},
    {83, "BUILDING_BAKERY_SMOKE"},
    {84, "BUILDING_TOOLSMITH_FIRE"},
    {85, "BUILDING_WEAPONSMITH_FIRE"},
    {86, "BUILDING_COALMINE_WAGON"},
    {87, "BUILDING_SAWMILL_SAW"},
    {88, "BUILDING_LOOKOUTTOWER_BELL"},
    {89, "BUILDING_WATERWORKHUT_WHEEL"},
    {90, "BUILDING_DARKTEMPLE_GLOW"},
    {91, "BUILDING_BIGTEMPLE_FIRE"},
    {92, "BUILDING_SMALLTEMPLE_FIRE"},
    {93, "BUILDING_CASTLE_FLAG"},
    {94, "BUILDING_PORT_LIGHT"},
    {95, "BUILDING_SHIPYARD_HAMMER"},
    {96, "BUILDING_VINYARD_PRESS"},
    {97, "BUILDING_MEADMAKERHUT_KETTLE"},
    // The Dark Tribe's farm animates its own accessory strips of its set.
    {244, "BUILDING_MUSHROOMFARM_GROW"},
    {245, "BUILDING_MUSHROOMFARM_FINISH"},
};

// Works on whichever manager the caller passes, so the table can go into another one than the
// shared instance that RegisterGameDataSymbols fills.
void AddBuildingDefines(IConfigManager& config)
{
    // The count covers all 100 rows: 98 for the values 0 to 97 and two for 244 and 245. A new row
    // needs BUILDING_DEFINE_COUNT raised with it.
    config.AddDefines(g_aBuildingDefines, BUILDING_DEFINE_COUNT);
}

// Uses the type as the row number, without a search. Type 3 reads row 3, BUILDING_SAWMILL; type 0
// is a valid row too and gives BUILDING_NO_BUILDING, not null.
const char* GetBuildingSymbolName(int type)
{
    // Stops at type 79 although the table goes on. Past row 97 value and row part company: row 98
    // holds the value 244, so an animation number must not be used as an index here.
    if (type < 0 || type > BuildingType::LAST)
        return nullptr;
    return g_aBuildingDefines[type].pszName;
}

void RegisterGameDataSymbols()
{
    // The initialiser of a local static runs on the first call only, and C++ makes other threads
    // wait until it is done. Later calls find the flag set and add nothing; its value is otherwise
    // unused.
    static const bool s_bRegistered = [] {
        CConfigManager& symbols = *CConfigManager::GetInstance();
        symbols.AddDefines(g_aGoodDefines, GOOD_DEFINE_COUNT);
        symbols.AddDefines(g_aSoundDefines, SOUND_DEFINE_COUNT);
        AddSettlerDefines(symbols);
        symbols.AddDefines(g_aObjectDefines, OBJECT_DEFINE_COUNT);
        AddBuildingDefines(symbols);
        symbols.AddDefines(g_aVehicleTypeDefines, VEHICLE_TYPE_DEFINE_COUNT);
        return true;
    }();
    (void)s_bRegistered;
}
