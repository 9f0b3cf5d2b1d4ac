#pragma once
// Base of the game's own part of the save.
class GameSpecificSave {
public:
    virtual ~GameSpecificSave() = default;
    // The player's level for interstitial pacing; not saved.
    virtual int LevelForAds() const { return 0; }
};
