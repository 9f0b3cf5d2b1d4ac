#pragma once
// The vehicle catalogue. So far only the current vehicle's id, which the riding animation
// reads; the catalogue, unlocking and the stored choice come with the vehicles.
#include "engine/scene/Component.h"

class VehicleManager : public engine::Behaviour {
public:
    static VehicleManager* instance() { return _instance; }
    // -1: no vehicle.
    int CurVehicleId() const { return _curVehicleId; }

    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

private:
    static inline VehicleManager* _instance = nullptr;
    int _curVehicleId = -1;
};
