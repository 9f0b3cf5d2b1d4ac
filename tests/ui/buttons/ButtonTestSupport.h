#pragma once
// Shared pieces of the button tests: a portrait interface with an event system and scripted
// touches, a game manager that counts its saves, the "Click" sound on the silent back end,
// and a count of tap ripples. Mixed into any fixture that runs frames.
#include <memory>
#include <string>
#include <vector>

#include "core/FarmSoundManager.h"
#include "core/GameManagerBase.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "tests/core/sound/TestSounds.h"
#include "tests/support/ScriptedTouches.h"
#include "ui/UIController.h"
#include "ui/UIUtility.h"

namespace pf::test {

// Counts its saves and notes, in `order`, when each one happens.
class CountingGameManager : public GameManagerBase {
public:
    int Saves = 0;
    std::vector<std::string>* Order = nullptr;

    std::shared_ptr<GenericSaveBase> GetSave() override { return nullptr; }
    std::shared_ptr<GameSpecificSave> CreateNewGameSave() override { return nullptr; }
    void LoadSave() override {}
    void SaveGame() override {
        ++Saves;
        if (Order) Order->push_back("save");
    }
};

// The interface controller, counting the tap ripples the click feedback asks of it.
class RippleCountingUI : public UIController {
public:
    int* Count = nullptr;
    void TriggerRiddle(const engine::Vector3& position) override {
        if (Count) ++*Count;
        UIController::TriggerRiddle(position);
    }
};

template <class Base>
class WithButtons : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        Touches.Install();
        Source = Touches.Source;
        Backend = &engine::Audio::InstallNull();
        Ripples = 0;

        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        scaler->UiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        scaler->ReferenceResolution = {1080, 1920};
        scaler->MatchWidthOrHeight = 1.0f;
        Raycaster = canvas->AddComponent<engine::GraphicRaycaster>();
        Canvas = canvas->transform();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        Ui = engine::GameObject::Create("Interface")->AddComponent<RippleCountingUI>();
        Ui->Count = &Ripples;
    }
    void TearDown() override {
        Base::TearDown();
        engine::Audio::Reset();
        ScriptedTouches::Uninstall();
    }

    // An image of `size` centred `pos` from the canvas centre (or from `parent`'s), whose
    // components wake only when the batch the caller opened is closed.
    static engine::Image* Panel(const std::string& name, engine::Transform* parent, engine::Vector2 pos,
                                engine::Vector2 size = {300, 120}) {
        engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt->gameObject()->AddComponent<engine::Image>();
    }
    static engine::Vector2 ScreenCentre(const engine::Component* c) {
        engine::Vector3 corners[4];
        c->gameObject()->template GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // A finger down at `press`, up at `release` a frame later, and the frames to see it through.
    void PressAndRelease(engine::Vector2 press, engine::Vector2 release) {
        Touches.QueuePressAndRelease(press, release);
        this->Step(3);
    }
    void Tap(engine::Vector2 at) { PressAndRelease(at, at); }

    CountingGameManager* AddGameManager() {
        return engine::GameObject::Create("GameManager")->AddComponent<CountingGameManager>();
    }
    // A sound manager with the one sound the buttons play.
    FarmSoundManager* AddClickSound() { return MakeFarmSounds({{"Click", TestClip("Click", 0.1f)}}); }
    int Clicks() const { return Backend->PlayCount("Click"); }

    ScriptedTouches Touches;
    std::shared_ptr<engine::ScriptedInputSource> Source;
    engine::NullAudioBackend* Backend = nullptr;
    engine::GraphicRaycaster* Raycaster = nullptr;
    engine::Transform* Canvas = nullptr;
    int Ripples = 0;
    RippleCountingUI* Ui = nullptr;
};

}  // namespace pf::test
