#pragma once
// The creative camera for promotional shots: a free camera flown with a thumbstick, hold
// buttons and pointer gestures, and a recorder that plays a smooth move between two recorded
// poses while the tool screen slides out of the picture. The rest of the game sees only
// IsEnabled: while it is on the follow camera neither follows nor takes presets and the farmer
// stands still. Its console command exists in developer builds only; nothing of it is saved.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Camera;
}

// The tool's speeds and the ease of recorded moves.
struct CameraSettings {
    // Class name of the camera component the reset puts back to normal.
    std::string CameraType;
    float ForwardBackwardSensitivity = 90;
    float UpDownSensitivity = 45;
    float YawSensitivity = 45;
    float PitchSensitivity = 45;
    engine::Ease Ease = engine::Ease::InOutBack;
};

// One editable number of the settings tab.
struct CameraParameter {
    std::string Title;
    float Value = 0;
    engine::Ref<engine::InputField> Field;
    engine::Ref<engine::Text> TitleText;

    // Shows the value and follows later edits of the field; a text that is no number is logged
    // and leaves the value as it was.
    void Start(float value);
};

enum class Tab { Main = 0, Settings = 1 };

class TabsManager : public engine::Behaviour {
public:
    engine::UiEvent<Tab> onTabButtonClicked;
    std::vector<engine::Ref<engine::Button>> TabsButtons;

    void ButtonClicked(int tabIdx);
    void ActivateTabButton(engine::Button* button);
    void Start() override;
};

// The thumbstick's knob.
class Stick : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::UiEvent<engine::PointerEventData&> onStickDown;
    engine::UiEvent<engine::PointerEventData&> onStickUp;

    engine::Image* image() const { return _image.Get(); }
    void Start() override;
    void OnPointerDown(engine::PointerEventData& e) override { onStickDown.Invoke(e); }
    void OnPointerUp(engine::PointerEventData& e) override { onStickUp.Invoke(e); }

private:
    engine::Ref<engine::Image> _image;
};

class VirtualThumbstick : public engine::Behaviour {
public:
    float _radius = 80;
    engine::Ref<Stick> _stick;
    // The eight hold buttons, in the order of the flags below: pressed true, released false.
    std::vector<engine::Ref<engine::EventTrigger>> HoldButtons;

    bool LeftYawButtonIsDown = false, RightYawButtonIsDown = false;
    bool UpPitchButtonIsDown = false, DownPitchButtonIsDown = false;
    bool ForwardButtonIsDown = false, BackwardButtonIsDown = false;
    bool MoveUpButtonIsDown = false, MoveDownButtonIsDown = false;

    engine::Vector2 Value() const { return _value; }
    bool IsDown() const { return _down; }

    void LeftYawButtonDown(bool down) { LeftYawButtonIsDown = down; }
    void RightYawButtonDown(bool down) { RightYawButtonIsDown = down; }
    void UpPitchButtonDown(bool down) { UpPitchButtonIsDown = down; }
    void DownPitchButtonDown(bool down) { DownPitchButtonIsDown = down; }
    void ForwardButtonDown(bool down) { ForwardButtonIsDown = down; }
    void BackwardButtonDown(bool down) { BackwardButtonIsDown = down; }
    void MoveUpButtonDown(bool down) { MoveUpButtonIsDown = down; }
    void MoveDownButtonDown(bool down) { MoveDownButtonIsDown = down; }

    // The knob follows the pointer (screen pixels) up to the radius; each axis of the value is
    // the pointer's offset from rest over the radius, clamped to -1..1.
    void Follow(const engine::Vector2& pointer);
    void Start() override;
    void Update() override;

private:
    void StickDown();
    void StickUp();

    engine::Vector2 _startPos;      // the knob's rest position on screen
    engine::Vector2 _restAnchored;  // and in its parent
    engine::Vector2 _value;
    bool _down = false;
};

class CreativeCameraSettings : public engine::Behaviour {
public:
    CameraParameter ForwardBackwardSensitivity;
    CameraParameter UpDownSensitivity;
    CameraParameter YawSensitivity;
    CameraParameter PitchSensitivity;
    engine::Ref<engine::Dropdown> EasingDropDown;
    engine::Ref<engine::Button> ResetCameraButton;

    void Init();
    // The easing list: InOutQuad first, then every other easing in order.
    static std::vector<std::string> EasingNames();
    void OnEasingChosen(int index);
    void OnResetCameraButtonClicked();

private:
    void InitEaseDropDown();
    CameraSettings* _camSettings = nullptr;
};

class CreativeCameraScript : public engine::Behaviour {
public:
    static inline float ZoomSpeedTouch = 0.25f;
    static inline float ZoomSpeedMouse = 10;
    static constexpr float ZoomBounds[2] = {24, 53};

    engine::Camera* cam() const { return _cam.Get(); }
    void Start() override;
    void Update() override;

    // The ground point under the view centre: straight ahead onto height 0, or 5 units ahead
    // for a level view.
    static engine::Vector3 GroundPoint(const engine::Vector3& p, const engine::Vector3& f);
    static engine::Vector3 PitchAxis(const engine::Vector3& f);
    void Zoom(float offset, float speed);

private:
    engine::Vector3 WorldPosition(const engine::Vector2& screen) const;
    // Over an interface element at that screen point, or no event system to ask.
    bool Intercepted(const engine::Vector2& at) const;
    void Pan(const engine::Vector2& screen);
    void MouseRules();
    void TouchRules();

    engine::Ref<engine::Camera> _cam;
    bool wasPanningLastFrame = false;
    engine::Vector3 lastPanPosition;
    int panFingerId = -1;
    bool wasZoomingLastFrame = false;
    std::array<engine::Vector2, 2> lastZoomPositions{};
};

// A recorded camera pose.
struct Point {
    engine::Vector3 PointPosition;
    engine::Quaternion PointRotation;
    float PointFOV = 60;
};

class TravellingRecorder : public engine::Behaviour {
public:
    engine::Ref<engine::Button> _startSetButton, _startGoToButton, _endSetButton, _endGoToButton, _playButton;
    engine::Ref<engine::Text> _startSetText, _endSetText;
    engine::Ref<engine::InputField> _playInputDuration;

    void SetPoint(bool start);
    void GoToPoint(bool start);
    void OnPlayButtonClicked();
    const std::optional<Point>& StartPoint() const { return _startPoint; }
    const std::optional<Point>& EndPoint() const { return _endPoint; }
    float Duration() const { return _duration; }

    void Awake() override;

private:
    std::optional<Point> _startPoint, _endPoint;
    float _duration = -1;
};

class CreativeCameraManager : public engine::Behaviour {
public:
    static inline bool IsEnabled = false;
    static CreativeCameraManager* Instance() { return _instance; }

    ::CameraSettings CameraSettings;
    engine::Ref<::TabsManager> TabsManager;
    engine::Ref<::VirtualThumbstick> VirtualThumbstick;
    engine::Ref<::TravellingRecorder> TravellingRecorder;
    engine::Ref<::CreativeCameraScript> CreativeCameraScript;
    engine::Ref<::CreativeCameraSettings> CreativeCameraSettings;
    engine::Ref<engine::RectTransform> CreativeRoot;

    void EnableCreativeCamera(bool on);
    void ResetCreativeCamera();
    void OnTabClicked(Tab tabClicked);
    void InitComponents();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline CreativeCameraManager* _instance = nullptr;
};
