#pragma once
// The vehicle catalogue (the VIP bike and the other mounts, each unlocked by its own count of
// videos) and the vehicle ridden now. The choice and the player's progress on each vehicle are
// kept in the preferences; what a vehicle is (its count, bonus and picture) always comes from
// the designers' catalogue in the scene.
#include <string>
#include <vector>

#include "actors/SkinItem.h"
#include "core/SubscriberEvent.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"

class VehicleManager : public engine::Behaviour {
public:
    static VehicleManager* instance() { return _instance; }

    static inline SubscriberEvent<> OnVehicleChanged;
    static inline SubscriberEvent<> OnVehicleInit;
    static inline bool IsInitialized = false;

    // The catalogue, indexed by vehicle id (scene data).
    std::vector<SkinItem> vehicleItems;

    // -1: no vehicle.
    int CurVehicleId() const;
    // Stores and announces a new choice; the same id again changes nothing.
    void SetCurVehicleId(int id);
    bool HadVehicleData() const;
    void SetHadVehicleData(bool had);
    std::string MyVehicleIds() const;
    void SetMyVehicleIds(const std::string& text);

    // Writes the player's progress on every vehicle (ids and numbers only).
    void SaveData();
    // Takes the stored progress over the designers' catalogue, then announces the catalogue.
    void InitData();
    void UnlockVehicle(int vehicleId);
    void ApplyVip();
    bool IsUnlockedWithVIP(const SkinItem& item) const;
    bool IsUnlockAllVehicle() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForGame();
    // Whether the stored text is a catalogue record; the numbers are taken over when it is.
    bool ReadStored(const std::string& text);

    static inline VehicleManager* _instance = nullptr;
};
