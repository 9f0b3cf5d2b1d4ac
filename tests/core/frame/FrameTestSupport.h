#pragma once
// A game manager over the farm's save without the game controller, an interface shell that
// records what the frame asks of it, and the scene they make.
#include <memory>
#include <string>
#include <vector>

#include "core/FarmSave.h"
#include "core/GameManager.h"
#include "ui/IdleUI.h"
#include "core/LegacySave.h"
#include "core/SoundManager.h"
#include "engine/console/Console.h"
#include "engine/scene/GameObject.h"

namespace pf::test {

// What happened, in order, across the objects of the test scene.
inline std::vector<std::string>& FrameEvents() {
    static std::vector<std::string> events;
    return events;
}

class RecordingUI : public IdleUI {
public:
    void SetLoadingBackgroundColor(const engine::Color& color) override {
        FrameEvents().push_back(color == engine::Color(0, 1, 0, 1) ? "ui:green" : "ui:colour");
    }
    void ShowLoadingScreen() override { FrameEvents().push_back("ui:show"); }
    void HideLoadingBackground() override { FrameEvents().push_back("ui:hide"); }
    void Initialize() override {
        IdleUI::Initialize();
        FrameEvents().push_back("ui:initialize");
    }
    void ShowRatingMessage(const std::string& title, const std::string& description, const std::string& accept,
                           const std::string& decline, const std::shared_ptr<engine::Sprite>&,
                           PopupCompleteCallback callback) override {
        FrameEvents().push_back("ui:rating " + title + "|" + description + "|" + accept + "|" + decline);
        RatingCallback = std::move(callback);
    }
    PopupCompleteCallback RatingCallback;
};

// Stands in for the game controller: converts the first version's file before loading, and
// reads the save a second time while it builds the game, as the controller does.
class TestGameManager : public GameManager<FarmSave> {
public:
    std::optional<std::string> Reported;
    int RatingOpens = 0;
    int RatingCloses = 0;
    int Loads = 0;

    std::optional<std::string> ReportedABTestPanel() const override { return Reported; }
    void LoadSave() override {
        ++Loads;
        LegacySave::ConvertIfNeeded(SaveFile);
        GameManager<FarmSave>::LoadSave();
    }
    void OnInitialized() override {
        GameManager<FarmSave>::OnInitialized();
        FrameEvents().push_back(std::string("game:initialized ") + (IsGameInitialized() ? "yes" : "no") +
                                (engine::Console::Has("DumpSave") ? " commands" : " no-commands"));
        LoadSave();
    }
    void OnPopUpRatingOpen() override { ++RatingOpens; }
    void OnPopUpRatingClose() override { ++RatingCloses; }
};

// Records the late update of each frame, to place the loading screen's hiding.
class FrameProbe : public engine::Behaviour {
public:
    void LateUpdate() override { FrameEvents().push_back("late"); }
};

struct FrameScene {
    RecordingUI* ui = nullptr;
    SoundManager* sound = nullptr;
    TestGameManager* game = nullptr;
};

inline FrameScene BuildFrameScene(bool soundOn = true, bool musicOn = true) {
    FrameScene scene;
    scene.ui = engine::GameObject::Create("Canvas")->AddComponent<RecordingUI>();
    scene.sound = engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
    scene.sound->SoundActiveByDefault = soundOn;
    scene.sound->MusicActiveByDefault = musicOn;
    engine::GameObject* game = engine::GameObject::Create("GameController");
    game->AddComponent<FrameProbe>();
    scene.game = game->AddComponent<TestGameManager>();
    return scene;
}

}  // namespace pf::test
