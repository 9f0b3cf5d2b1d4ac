#pragma once
// The creative camera for promotional shots. So far only its switch, which the follow camera
// and the player read: while it is on the camera neither follows nor takes presets and the
// farmer stands still. The free camera itself comes with the developer tools.
class CreativeCameraManager {
public:
    static inline bool IsEnabled = false;
};
