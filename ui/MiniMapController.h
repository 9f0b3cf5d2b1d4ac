#pragma once
// The map: a top-down view of the loaded world from a camera of its own, opened from the
// HUD's map button or a dock. It can be dragged sideways, shows what each unlocked parcel
// holds, offers boat travel between two unlocked docks and carries one button per world for
// travel to the worlds reached.
#include <functional>
#include <string>
#include <vector>

#include "actors/CameraRig.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"

class MiniMapCell;
class MiniMapSection;
class WorldSelectorPicto;

class MiniMapController : public engine::Behaviour {
public:
    static MiniMapController* Instance() { return _instance; }

    // ---- scene data ----
    std::vector<engine::Ref<MiniMapSection>> Sections;
    CameraRig::CameraPreset MiniMapPreset;
    CameraRig::CameraPreset EndTravelingPreset;
    engine::Ref<engine::Camera> MiniMapCam;
    engine::Ref<engine::GameObject> HUD;
    float ScrollingSpeed = 5;
    // The map camera's x range: x the least, y the most.
    engine::Vector2 Bounds{-100, 100};
    // The next opening centres on the section nearest the player (a dock asks for it).
    bool FocusOnSection = false;
    engine::Ref<engine::Transform> MiniMapWorldButtonsRoot;
    engine::TemplateRef WorldButtonPrefab;

    bool IsActive() const { return _isActive; }
    bool IsTravelling() const { return _isTravelling; }
    const std::vector<engine::Ref<WorldSelectorPicto>>& WorldButtons() const { return _worldButtons; }

    // At game start: the map and its interface are hidden, the travel image clear.
    void Init();
    void SetVisible(bool visible, const std::string& trackingOrigin);
    void CloseInstant();
    // At a world change, before the next world loads: the map's cells and points go.
    void ClearMap();
    void AddCell(MiniMapCell& cell);
    float GetSectionX(float x) const;
    bool IsPointerOverMiniMap() const;
    // Boat travel to the dock of that section.
    void Travel(int sectionIndex);
    void OnClick_Close();
    // The travel image from one alpha to another over `duration` (real time); `then` runs
    // once it is there (at once without an image).
    static void FadeTravelImage(float from, float to, float duration, std::function<void()> then = {});
    // "Minimap:" in the first world, "Minimap" + index + ":" after.
    static std::string TrackingPrefix();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void SetActive(bool value);
    void RefreshSections();
    void Drag();

    static inline MiniMapController* _instance = nullptr;
    bool _isActive = false;
    std::vector<engine::Ref<WorldSelectorPicto>> _worldButtons;
    engine::Vector3 _startWpos;
    bool isOverMiniMap = false;
    bool _isTravelling = false;
};
