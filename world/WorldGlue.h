#pragma once
// Joins the farm world and the game controller, which each reach the other through their own
// hooks: the world's calls (money, inventory, prices, sounds) go to the game controller, and
// the controller sees the world controller, its world, sections and parcels through small
// links that live on the same objects and go away with them.
class WorldController;

namespace WorldGlue {
// Fills the world's hooks from the game controller (called as it wakes).
void ConnectGameController();
// Unsets them again (the controller is going away).
void DisconnectGameController();
// Publishes the world controller to the game controller (called as it wakes).
void PublishWorldController(WorldController& worlds);
}  // namespace WorldGlue
