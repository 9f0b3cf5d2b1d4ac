#pragma once
// What the simulated SDK puts on screen, drawn over the game on a canvas of its own: the
// full-screen video or interstitial while it plays (with its name, the seconds left and a
// close button), and a framed placeholder over each native ad's rectangle. It exists only
// while there is something to show, the profile asks for it and frames are really drawn;
// headless runs and the stub profile never see it.
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class SdkStandInOverlay {
public:
    // Above every canvas of the game.
    static constexpr int SortingOrder = 30000;

    // Hooks the overlay into the frame, after the late update and before the interface is
    // laid out. Idempotent.
    static void Install();
    static bool IsInstalled();

    // Brings the overlay in line with the SDK's state (the hook does it every frame).
    static void Refresh();

    // What is drawn now, or none.
    static engine::GameObject* Root();
    static engine::Button* CloseButton();
    static engine::Text* VideoLabel();
    static engine::RectTransform* Placeholder(const std::string& adName);
};
