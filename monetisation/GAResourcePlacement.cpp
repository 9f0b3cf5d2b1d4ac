/*
 * Turns a resource placement into its text name by table lookup.
 */
#include "monetisation/GAResourcePlacement.h"

const char* GAResourcePlacementName(GAResourcePlacement p) {
    // The order must follow the enum's values, and the bound 13 the table's length: 5 gives
    // "Gameplay", 13 gives "".
    static const char* const names[] = {"Offline",      "OfflineBonus",   "Shop",         "ChestRoom",   "BonusLevel",
                                        "Gameplay",     "GameplayBonus",  "DailyReward",  "DailyMission",
                                        "Incremental1", "Incremental2",   "CharacterSkins", "RampSkins"};
    const int i = static_cast<int>(p);
    return i >= 0 && i < 13 ? names[i] : "";
}
