#pragma once
// The map. So far it has what the game controller and the world change ask of it: whether it
// is open, its start-up and its clearing. Drawing, travel and its buttons come with the
// interface.
#include <string>

#include "engine/scene/Component.h"

class MiniMapController : public engine::Behaviour {
public:
    static MiniMapController* Instance() { return _instance; }

    bool IsActive() const { return _isActive; }
    // At game start: the map is hidden.
    void Init();
    // Opens or closes the map (its travel view and drawing come with the map).
    void SetVisible(bool visible, const std::string& trackingOrigin);
    // Hides the map at once, reporting nothing.
    void CloseInstant();
    // At a world change, before the next world loads: the map's cells and points go.
    void ClearMap() {}

    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

private:
    static inline MiniMapController* _instance = nullptr;
    bool _isActive = false;
};
