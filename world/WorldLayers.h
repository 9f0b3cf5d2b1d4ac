#pragma once
// The farm's named physics and render layers. Layer 14 is the worn skin's (the player's
// presence box looks for it), 25 and 26 the carousel's previews.
class WorldLayers {
public:
    static constexpr int Interaction = 8;
    static constexpr int Animal = 9;
    static constexpr int LockedParcel = 10;
    static constexpr int Detection = 11;
    static constexpr int Ground = 12;
    static constexpr int GroundProp = 13;
    static constexpr int Skin = 14;
    static constexpr int Bound = 15;
    static constexpr int AnimalBound = 16;
    static constexpr int FieldZone = 17;
    static constexpr int CropMove = 18;
    static constexpr int MiniMap = 19;
    // What a mini-game's touches are cast against (the sheep's fleece).
    static constexpr int MiniGame = 20;

    // Names the layers; once.
    static void Register();
};
