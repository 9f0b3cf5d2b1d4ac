#pragma once
// Where a resource event of the game-analytics service happened.
enum class GAResourcePlacement : int {
    Offline = 0, OfflineBonus, Shop, ChestRoom, BonusLevel, Gameplay, GameplayBonus, DailyReward, DailyMission,
    Incremental1, Incremental2, CharacterSkins, RampSkins
};

const char* GAResourcePlacementName(GAResourcePlacement p);
