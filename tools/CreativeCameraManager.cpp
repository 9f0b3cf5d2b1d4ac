/*
 * Runs a free camera for filming, with on-screen controls and a recorder that moves it between two
 * stored points. The manager shows or hides the tool and switches panels by tab. The thumbstick
 * and the hold buttons only record what is pressed; the camera script reads that state each frame,
 * scales it by the settings and moves the camera. These parts find each other through the
 * manager's instance, so it has to be set before the settings are initialised, and the script does
 * nothing until the tool is enabled.
 */
#include "tools/CreativeCameraManager.h"

#include <charconv>
#include <cmath>

#include "engine/console/Console.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/EventSystem.h"
#include "tools/ICameraTweakable.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Whole text read as a number; false for anything else (an empty field while typing).
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    // from_chars stops at the first character it cannot use, so the end pointer is compared too:
    // "12a" is refused, and so is "1.5" when T is an int.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

engine::Color Black(float alpha) { return engine::Color(0, 0, 0, alpha); }

}  // namespace

// ---- settings ----

void CameraParameter::Start(float value) {
    // The text is set without notifying and before the listener is added, so filling the field
    // does not parse it back. The listener holds this object's address, so the parameter must not
    // move while the field can still call it.
    Value = value;
    if (auto* field = Field.Get()) {
        field->SetTextWithoutNotify(std::to_string(value));
        field->OnValueChanged.AddListener([this](const std::string& text) {
            // Parsing goes into a local, so that text which is not a number leaves the last good
            // Value in use.
            float v = 0;
            if (ParseNumber(text, v)) Value = v;
            else engine::Log::Errorf("'{}' is not a number", text);
        });
    }
    if (auto* title = TitleText.Get()) title->SetText(Title);
}

std::vector<std::string> CreativeCameraSettings::EasingNames() {
    // The default ease goes first because a dropdown opens on its first option, and
    // InitEaseDropDown sets the same ease. The loop then skips it so that it is not listed twice.
    std::vector<std::string> names{engine::Easing::Name(engine::Ease::InOutQuad)};
    for (int i = static_cast<int>(engine::Ease::Unset); i <= static_cast<int>(engine::Ease::InOutFlash); ++i) {
        const auto ease = static_cast<engine::Ease>(i);
        const std::string name = engine::Easing::Name(ease);
        if (ease == engine::Ease::InOutQuad || name.find("INTERNAL") != std::string::npos ||
            name.find("Unset") != std::string::npos)
            continue;
        names.push_back(name);
    }
    return names;
}

void CreativeCameraSettings::Init() {
    auto* manager = CreativeCameraManager::Instance();
    if (!manager) return;
    // This points into the manager, so a choice made in the dropdown reaches the recorder
    // directly. It also has to be set before InitEaseDropDown, which writes through it unchecked.
    _camSettings = &manager->CameraSettings;
    ForwardBackwardSensitivity.Start(_camSettings->ForwardBackwardSensitivity);
    UpDownSensitivity.Start(_camSettings->UpDownSensitivity);
    YawSensitivity.Start(_camSettings->YawSensitivity);
    PitchSensitivity.Start(_camSettings->PitchSensitivity);
    InitEaseDropDown();
    if (auto* reset = ResetCameraButton.Get()) reset->OnClick.AddListener([this] { OnResetCameraButtonClicked(); });
}

void CreativeCameraSettings::InitEaseDropDown() {
    _camSettings->Ease = engine::Ease::InOutQuad;
    auto* dropdown = EasingDropDown.Get();
    if (!dropdown) return;
    dropdown->ClearOptions();
    dropdown->AddOptions(EasingNames());
    dropdown->OnValueChanged.AddListener([this](int index) { OnEasingChosen(index); });
}

void CreativeCameraSettings::OnEasingChosen(int index) {
    // The list is built again in the same order that filled the dropdown, so the index picks the
    // name the user saw. Any change to that order has to stay inside EasingNames.
    const auto names = EasingNames();
    if (!_camSettings || index < 0 || index >= static_cast<int>(names.size())) return;
    engine::Easing::TryParse(names[static_cast<size_t>(index)], _camSettings->Ease);
}

void CreativeCameraSettings::OnResetCameraButtonClicked() {
    if (auto* manager = CreativeCameraManager::Instance()) manager->ResetCreativeCamera();
}

// ---- tabs ----

void TabsManager::Start() {
    // Each listener keeps its own copy of i, and that position becomes the Tab value, so the
    // buttons must be listed in the order of the enum.
    for (size_t i = 0; i < TabsButtons.size(); ++i)
        if (auto* b = TabsButtons[i].Get()) b->OnClick.AddListener([this, i] { ButtonClicked(static_cast<int>(i)); });
    // Announcing Main puts the panels in their opening state. It reaches only listeners added
    // earlier, and the manager adds its own in Awake.
    onTabButtonClicked.Invoke(Tab::Main);
    if (!TabsButtons.empty()) ActivateTabButton(TabsButtons[0].Get());
}

void TabsManager::ButtonClicked(int tabIdx) {
    onTabButtonClicked.Invoke(static_cast<Tab>(tabIdx));
    if (tabIdx >= 0 && tabIdx < static_cast<int>(TabsButtons.size()))
        ActivateTabButton(TabsButtons[static_cast<size_t>(tabIdx)].Get());
}

// The chosen button gets the darker 0.55 black and the others 0.35. All of them are repainted, so
// the earlier choice need not be remembered.
void TabsManager::ActivateTabButton(engine::Button* button) {
    for (auto& ref : TabsButtons) {
        auto* b = ref.Get();
        if (!b) continue;
        if (auto* image = b->GetComponent<engine::Image>()) image->Color = Black(b == button ? 0.55f : 0.35f);
    }
}

// ---- thumbstick ----

void Stick::Start() { _image = GetComponent<engine::Image>(); }

void VirtualThumbstick::Start() {
    if (auto* knob = _stick.Get()) {
        // The interface is an overlay: world points are screen pixels.
        const Vector3 p = knob->transform()->Position();
        // Two rest positions are kept: the screen position is what Follow measures the pointer
        // from, and the anchored one is what StickUp puts back.
        _startPos = Vector2(p.x, p.y);
        if (auto* rt = engine::RectTransform::Of(knob->gameObject())) _restAnchored = rt->AnchoredPosition();
        knob->onStickDown.AddListener([this](engine::PointerEventData&) { StickDown(); });
        knob->onStickUp.AddListener([this](engine::PointerEventData&) { StickUp(); });
    }
    // The table is matched to HoldButtons by position, so the order here must be the order of the
    // buttons in the scene data. Buttons past the eighth get no handler.
    void (VirtualThumbstick::*handlers[8])(bool) = {
        &VirtualThumbstick::LeftYawButtonDown, &VirtualThumbstick::RightYawButtonDown,
        &VirtualThumbstick::UpPitchButtonDown, &VirtualThumbstick::DownPitchButtonDown,
        &VirtualThumbstick::ForwardButtonDown, &VirtualThumbstick::BackwardButtonDown,
        &VirtualThumbstick::MoveUpButtonDown,  &VirtualThumbstick::MoveDownButtonDown};
    for (size_t i = 0; i < HoldButtons.size() && i < 8; ++i) {
        auto* b = HoldButtons[i].Get();
        if (!b) continue;
        auto handler = handlers[i];
        // One handler serves both events: true on press and false on release, so its flag lasts
        // exactly as long as the hold.
        b->AddListener(engine::EventTriggerType::PointerDown, [this, handler](engine::PointerEventData&) { (this->*handler)(true); });
        b->AddListener(engine::EventTriggerType::PointerUp, [this, handler](engine::PointerEventData&) { (this->*handler)(false); });
    }
    _value = Vector2::Zero();
}

void VirtualThumbstick::StickDown() {
    _down = true;
    if (auto* knob = _stick.Get())
        if (auto* image = knob->image()) image->Color = engine::Color::Red();
}

void VirtualThumbstick::StickUp() {
    _down = false;
    _value = Vector2::Zero();
    if (auto* knob = _stick.Get()) {
        if (auto* rt = engine::RectTransform::Of(knob->gameObject())) rt->SetAnchoredPosition(_restAnchored);
        if (auto* image = knob->image()) image->Color = engine::Color::White();
    }
}

// Keeps the knob inside a circle and turns the pointer's offset into a value from -1 to 1 on each
// axis. With a radius of 50, an offset of (30, 40) gives (0.6, 0.8). The value is clamped per axis
// and not by the circle: an offset of (100, 100) draws the knob near (35, 35) but gives (1, 1).
void VirtualThumbstick::Follow(const Vector2& pointer) {
    const float r = _radius;
    const Vector2 offset = pointer - _startPos;
    const Vector2 knobAt = offset.Magnitude() < r ? offset : offset.Normalized() * r;
    if (auto* knob = _stick.Get()) {
        auto* t = knob->transform();
        t->SetPosition(Vector3(_startPos.x + knobAt.x, _startPos.y + knobAt.y, t->Position().z));
    }
    // Maps -r..r to 0..1, with 0.5 as the centre. A radius of 0 would divide by zero, so it reads
    // as centred.
    auto frac = [r](float a) { return r > 0 ? std::clamp((a + r) / (2 * r), 0.0f, 1.0f) : 0.5f; };
    _value = Vector2(2 * frac(offset.x) - 1, 2 * frac(offset.y) - 1);
}

void VirtualThumbstick::Update() {
    // The pointer counts only between StickDown and StickUp, but it is followed anywhere on the
    // screen in that time, even off the knob.
    if (!_down) {
        _value = Vector2::Zero();
        return;
    }
    const Vector3 mouse = engine::Input::MousePosition();
    Follow(Vector2(mouse.x, mouse.y));
}

// ---- camera ----

void CreativeCameraScript::Start() { _cam = GetComponentInChildren<engine::Camera>(true); }

// Finds where the view line from p along f meets height 0, which is the pivot for yaw and pitch.
// From a height of 10 with f.y at -0.5, t is 20. A level view never meets the ground, so a point 5
// units ahead is used.
Vector3 CreativeCameraScript::GroundPoint(const Vector3& p, const Vector3& f) {
    const float t = f.y == 0 ? 5.0f : -p.y / f.y;
    return p + f * t;
}

// Gives a horizontal axis at right angles to the heading: a view along (0, 0, 1) gives (-1, 0, 0).
// A zero vector has no heading, so it falls back to the right axis.
Vector3 CreativeCameraScript::PitchAxis(const Vector3& f) {
    if (f.Magnitude() == 0) return Vector3::Right();
    const Vector3 n = f.Normalized();
    return Vector3(-n.z, 0, n.x);
}

// Projects a screen point onto the plane at height 0. A ray level with that plane returns its own
// origin, and a missing camera returns zero.
Vector3 CreativeCameraScript::WorldPosition(const Vector2& screen) const {
    auto* cam = _cam.Get();
    if (!cam) return Vector3::Zero();
    const engine::Ray ray = cam->ScreenPointToRay(Vector3(screen.x, screen.y, 0));
    const float t = ray.direction.y == 0 ? 0.0f : -ray.origin.y / ray.direction.y;
    return ray.origin + ray.direction * t;
}

// No event system counts as intercepted, so the camera then ignores panning and zooming.
bool CreativeCameraScript::Intercepted(const Vector2& at) const {
    auto* es = engine::EventSystem::current();
    return !es || es->IsPointerOverGameObjectAt(at);
}

// Moves the camera so that the ground point grabbed at the start comes back under the pointer. If
// (2, 0, 0) was grabbed and the pointer is now over (5, 0, 0), the camera moves by (-3, 0, 0). The
// grabbed point is not updated here, because after the move it is under the pointer again.
void CreativeCameraScript::Pan(const Vector2& screen) {
    if (auto* cam = _cam.Get()) {
        auto* t = cam->transform();
        t->SetPosition(t->Position() + (lastPanPosition - WorldPosition(screen)));
    }
}

// A positive offset narrows the field of view, which zooms in: from 50, an offset of 2 at speed 3
// gives 44, if the bounds allow it.
void CreativeCameraScript::Zoom(float offset, float speed) {
    auto* cam = _cam.Get();
    if (offset == 0 || !cam) return;
    // Bounded while the tool is on too: past them the view degenerates.
    cam->FieldOfView = std::clamp(cam->FieldOfView - offset * speed, ZoomBounds[0], ZoomBounds[1]);
}

// A drag has to begin off the interface, as only then is a ground point grabbed. Passing over the
// interface during a drag pauses the pan without ending it; releasing the button ends it.
void CreativeCameraScript::MouseRules() {
    const Vector3 m = engine::Input::MousePosition();
    const Vector2 mouse(m.x, m.y);
    const bool intercepted = Intercepted(mouse);
    if (engine::Input::GetMouseButtonDown(0)) {
        if (!intercepted) {
            lastPanPosition = WorldPosition(mouse);
            wasPanningLastFrame = true;
        }
    } else if (engine::Input::GetMouseButton(0) && wasPanningLastFrame) {
        if (!intercepted) Pan(mouse);
    } else {
        wasPanningLastFrame = false;
    }
    if (!intercepted) Zoom(engine::Input::MouseScrollDelta().y, ZoomSpeedMouse);
}

// Two fingers zoom and one pans. The first frame of a pinch only stores the positions, as there is
// no earlier distance to compare. After that, fingers going from 200 to 250 pixels apart give an
// offset of 50, which zooms in.
void CreativeCameraScript::TouchRules() {
    const int count = engine::Input::TouchCount();
    if (count == 2) {
        const std::array<Vector2, 2> now{engine::Input::GetTouch(0).position, engine::Input::GetTouch(1).position};
        if (Intercepted(now[0])) return;
        if (wasZoomingLastFrame)
            Zoom((now[0] - now[1]).Magnitude() - (lastZoomPositions[0] - lastZoomPositions[1]).Magnitude(),
                 ZoomSpeedTouch);
        lastZoomPositions = now;
        wasZoomingLastFrame = true;
        return;
    }
    // Cleared whenever there are not exactly two fingers, so the next pinch starts from fresh
    // positions.
    wasZoomingLastFrame = false;
    if (count != 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began && !Intercepted(touch.position)) {
        lastPanPosition = WorldPosition(touch.position);
        // Only the finger that set the grabbed point may pan; another one would pull the camera
        // towards a point it never touched.
        panFingerId = touch.fingerId;
    } else if (touch.phase == engine::TouchPhase::Moved && touch.fingerId == panFingerId &&
               !Intercepted(touch.position)) {
        Pan(touch.position);
    }
}

void CreativeCameraScript::Update() {
    auto* manager = CreativeCameraManager::Instance();
    auto* cam = _cam.Get();
    // The enabled flag is checked here each frame, so the camera script can stay active while the
    // tool is off.
    if (!CreativeCameraManager::IsEnabled || !manager || !cam) return;
    auto* stick = manager->VirtualThumbstick.Get();
    auto* settings = manager->CreativeCameraSettings.Get();
    auto* t = cam->transform();
    const float dt = engine::Time::DeltaTime();
    if (stick) {
        // One world unit per frame at full tilt, whatever the frame rate.
        const Vector2 v = stick->Value();
        if (v != Vector2::Zero()) t->SetPosition(t->Position() + Vector3(v.x, 0, v.y));
        if (settings) {
            // The sensitivities are rates per second, made into this frame's amount by the frame
            // time; the stick movement above is not scaled this way.
            const float yaw = dt * settings->YawSensitivity.Value;
            const float pitch = dt * settings->PitchSensitivity.Value;
            // Yaw, pitch, forward and up are separate pairs that can act in the same frame, while
            // within a pair the first button wins if both are held. The pivot is worked out again
            // for each turn, because the turn before may have moved the camera.
            if (stick->LeftYawButtonIsDown)
                t->RotateAround(GroundPoint(t->Position(), t->Forward()), Vector3::Up(), yaw);
            else if (stick->RightYawButtonIsDown)
                t->RotateAround(GroundPoint(t->Position(), t->Forward()), Vector3::Up(), -yaw);
            if (stick->UpPitchButtonIsDown)
                t->RotateAround(GroundPoint(t->Position(), t->Forward()), PitchAxis(t->Forward()), pitch);
            else if (stick->DownPitchButtonIsDown)
                t->RotateAround(GroundPoint(t->Position(), t->Forward()), PitchAxis(t->Forward()), -pitch);
            const float forward = dt * settings->ForwardBackwardSensitivity.Value;
            // Moves along the view direction and not along the ground, so going forward while
            // looking down also lowers the camera.
            if (stick->ForwardButtonIsDown) t->SetPosition(t->Position() + t->Forward() * forward);
            else if (stick->BackwardButtonIsDown) t->SetPosition(t->Position() - t->Forward() * forward);
            const float up = dt * settings->UpDownSensitivity.Value;
            if (stick->MoveUpButtonIsDown) t->SetPosition(t->Position() + t->Up() * up);
            else if (stick->MoveDownButtonIsDown) t->SetPosition(t->Position() - t->Up() * up);
        }
    }
    if (!engine::Input::TouchSupported()) {
        MouseRules();
    } else {
        const Vector3 m = engine::Input::MousePosition();
        // The first finger decides whether the interface takes the touch; with no finger down, the
        // mouse position stands in for it.
        const Vector2 at = engine::Input::TouchCount() > 0 ? engine::Input::GetTouch(0).position : Vector2(m.x, m.y);
        if (!Intercepted(at)) TouchRules();
    }
}

// ---- recorder ----

void TravellingRecorder::Awake() {
    auto wire = [](engine::Ref<engine::Button>& ref, auto fn) {
        if (auto* b = ref.Get()) b->OnClick.AddListener(fn);
    };
    wire(_startSetButton, [this] { SetPoint(true); });
    wire(_endSetButton, [this] { SetPoint(false); });
    wire(_startGoToButton, [this] { GoToPoint(true); });
    wire(_endGoToButton, [this] { GoToPoint(false); });
    wire(_playButton, [this] { OnPlayButtonClicked(); });
}

namespace {
// Null if the manager, its script or the script's camera is missing, so callers need just one
// check.
engine::Camera* ToolCamera() {
    auto* manager = CreativeCameraManager::Instance();
    auto* script = manager ? manager->CreativeCameraScript.Get() : nullptr;
    return script ? script->cam() : nullptr;
}
void PutAt(engine::Camera* cam, const Point& p) {
    cam->transform()->SetPositionAndRotation(p.PointPosition, p.PointRotation);
    cam->FieldOfView = p.PointFOV;
}
}  // namespace

void TravellingRecorder::SetPoint(bool start) {
    auto& point = start ? _startPoint : _endPoint;
    // Setting a point again replaces the earlier one whole. Until the first time it holds nothing,
    // which GoToPoint and the play button test for.
    point = Point{};
    if (auto* label = (start ? _startSetText : _endSetText).Get()) {
        label->SetText("Set");
        label->Color = engine::Color::Green();
    }
    if (auto* cam = ToolCamera()) {
        point->PointPosition = cam->transform()->Position();
        point->PointRotation = cam->transform()->Rotation();
        point->PointFOV = cam->FieldOfView;
    }
}

void TravellingRecorder::GoToPoint(bool start) {
    const auto& point = start ? _startPoint : _endPoint;
    auto* cam = ToolCamera();
    if (point && cam) PutAt(cam, *point);
}

// Plays the recorded move. The duration is read first and must be a whole number, so "2.5" stops
// here with an error. After that both points and a duration are needed, with -1 standing for none
// entered.
void TravellingRecorder::OnPlayButtonClicked() {
    if (auto* field = _playInputDuration.Get()) {
        int seconds = 0;
        if (!ParseNumber(field->text(), seconds)) {
            engine::Log::Errorf("'{}' is not a whole number of seconds", field->text());
            return;
        }
        _duration = static_cast<float>(seconds);
    }
    auto* manager = CreativeCameraManager::Instance();
    auto* cam = ToolCamera();
    if (!_startPoint || !_endPoint || _duration == -1) {
        engine::Log::Warning("Check if all points are set and that you set a duration");
        return;
    }
    if (!cam || !manager) return;
    // A negative duration plays as an instant move: a tween cannot run backwards in time.
    const float duration = std::max(_duration, 0.0f);
    const Point end = *_endPoint;
    // The camera jumps to the start at once, ahead of the delay, so the shot opens there and the
    // tweens set out from it.
    PutAt(cam, *_startPoint);
    auto* root = manager->CreativeRoot.Get();
    // The panel takes 2 s to slide away and the camera starts after 3 s, so the interface is out
    // of the picture for a second before the move.
    if (root) engine::UiTweens::AnchorPosY(root, -600, 2);
    const engine::Ease ease = manager->CameraSettings.Ease;
    engine::Ref<engine::Camera> camRef(cam);
    auto* t = cam->transform();
    // Position, rotation and field of view are three tweens with the same duration, ease and
    // delay, which keeps them in step. A change to one has to be made to the others.
    engine::Tween::To<Vector3>([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, end.PointPosition,
                               duration)
        .SetEase(ease).SetDelay(3).SetUpdate(true).SetTarget(cam);
    engine::Tween::To<engine::Quaternion>([t] { return t->Rotation(); }, [t](engine::Quaternion q) { t->SetRotation(q); },
                                          end.PointRotation, duration)
        .SetEase(ease).SetDelay(3).SetUpdate(true).SetTarget(cam);
    engine::Tween::To<float>([camRef] { return camRef ? camRef->FieldOfView : 0.0f; },
                             [camRef](float v) { if (camRef) camRef->FieldOfView = v; }, end.PointFOV, duration)
        .SetEase(ease).SetDelay(3).SetUpdate(true).SetTarget(cam);
    engine::Ref<engine::RectTransform> rootRef(root);
    // The move ends at duration + 3, so the panel comes back 3 s later. For a duration of 10 the
    // camera moves from 3 to 13 s and the panel starts back at 16. The root is held by a reference
    // that is checked then, as it may be gone.
    engine::Tweens::DelayedCall(duration + 6, [rootRef] {
        if (auto* r = rootRef.Get()) engine::UiTweens::AnchorPosY(r, 0, 2);
    });
}

// ---- manager ----

void CreativeCameraManager::Awake() {
    // This has to come before InitComponents, because the settings look up the instance in Init
    // and give up without it.
    _instance = this;
    if (auto* root = CreativeRoot.Get()) root->gameObject()->SetActive(false);
    if (auto* tabs = TabsManager.Get()) tabs->onTabButtonClicked.AddListener([this](Tab tab) { OnTabClicked(tab); });
    InitComponents();
#ifdef PF_DEV_TOOLS
    // The command is registered under this object's id and its callback holds this, so OnDestroy
    // must take it out again.
    engine::Console::Register(GetInstanceID(), "EnableCreativeCamera", {{"on", "bool", {"true", "false"}}},
                              [this](const engine::Console::Args& a) { EnableCreativeCamera(a[0] == "true" || a[0] == "1"); },
                              "the free camera for filming, with its recorder");
#endif
}

void CreativeCameraManager::OnDestroy() {
    engine::Console::Unregister(GetInstanceID());
    // Cleared only if it is still this object, so that destroying an old manager does not drop a
    // newer one.
    if (_instance == this) _instance = nullptr;
}

void CreativeCameraManager::InitComponents() {
    if (auto* settings = CreativeCameraSettings.Get()) settings->Init();
}

// Switching off also resets the camera, so the game's view does not stay where filming left it.
void CreativeCameraManager::EnableCreativeCamera(bool on) {
    IsEnabled = on;
    if (auto* root = CreativeRoot.Get()) root->gameObject()->SetActive(on);
    if (!on) ResetCreativeCamera();
}

// Looks on the script's own object for the component whose registered type name equals CameraType
// in the settings, and asks it to reset. The search ends at the first match, whether or not it can
// be reset.
void CreativeCameraManager::ResetCreativeCamera() {
    auto* script = CreativeCameraScript.Get();
    if (!script) return;
    for (const auto& c : script->gameObject()->Components()) {
        // typeid on the dereferenced pointer gives the component's real class and not its base,
        // which is what the registry is searched by.
        const engine::TypeInfo* type = engine::TypeRegistry::Find(std::type_index(typeid(*c)));
        if (!type || type->Name() != CameraSettings.CameraType) continue;
        if (auto* tweakable = dynamic_cast<ICameraTweakable*>(c.get())) tweakable->ResetCamera();
        return;
    }
}

// Main shows the thumbstick and recorder, Settings shows the settings panel instead. Any other tab
// value leaves the panels as they are.
void CreativeCameraManager::OnTabClicked(Tab tabClicked) {
    auto show = [](auto& ref, bool on) {
        if (auto* c = ref.Get()) c->gameObject()->SetActive(on);
    };
    if (tabClicked == Tab::Main) {
        show(VirtualThumbstick, true);
        show(TravellingRecorder, true);
        show(CreativeCameraSettings, false);
    } else if (tabClicked == Tab::Settings) {
        show(VirtualThumbstick, false);
        show(TravellingRecorder, false);
        show(CreativeCameraSettings, true);
    }
}
