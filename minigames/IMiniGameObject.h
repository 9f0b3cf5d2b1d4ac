#pragma once
// What owns a mini-game (an animal, a tree, a fishing spot): it pauses its own behaviour while
// its game runs and grants the reward when the game was finished.
class IMiniGameObject {
public:
    virtual bool MiniGameOngoing() const = 0;
    virtual void SetMiniGameOngoing(bool ongoing) = 0;
    // The reward; called only for a game the player finished.
    virtual void OnMiniGameCompleted() = 0;

protected:
    ~IMiniGameObject() = default;
};
