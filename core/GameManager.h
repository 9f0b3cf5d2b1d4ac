#pragma once
// The game manager over the game's own save record T: owns the root record, loads and saves it
// as SaveFile in the persistent data folder, and runs start-up in one pass when it starts:
// loading screen, save loaded, game marked initialised, OnInitialized, console commands, the
// interface shell initialised; the loading background hides at the end of that frame.
#include <memory>
#include <string>

#include "core/GameManagerBase.h"
#include "core/GenericGameSave.h"
#include "core/JSONUtils.h"
#include "core/SaveRecovery.h"
#include "core/SoundManager.h"
#include "engine/console/Console.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"

template <class T>
class GameManager : public GameManagerBase {
public:
    using RootSave = GenericGameSave<T>;

    // The root record; none until the first load. Replaced by every load.
    std::shared_ptr<RootSave> Save;

    // The game's own record, through the instance: none before the manager woke and loaded.
    // It is replaced whenever the save is loaded again, so callers do not keep it across loads.
    static std::shared_ptr<T> GameSave() {
        GameManagerBase* instance = GameManagerBase::Instance();
        if (!instance) return nullptr;
        auto root = instance->GetSave();
        if (!root) return nullptr;
        return std::dynamic_pointer_cast<T>(root->GetSave());
    }

    std::shared_ptr<GenericSaveBase> GetSave() override { return Save; }
    std::shared_ptr<GameSpecificSave> CreateNewGameSave() override { return std::make_shared<T>(); }

    // Reads SaveFile into Save. A missing file gives a new record whose sound and music switches
    // come from the scene's sound manager (not written until the next SaveGame); a damaged one
    // is moved aside and its backup, or else a new record, is used.
    void LoadSave() override { ReadSaveFile(false); }

    void SaveGame() override {
        if (!Save) {
            engine::Log::Warning("JSON> Nothing to save yet");
            return;
        }
        JSONUtils::SaveJson(*Save, SaveFile, true);
    }

    void Awake() override { GameManagerBase::Awake(); }

    // The start step.
    void Start() override {
        engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
        engine::Application::SetTargetFrameRate(60);
        ShowLoadingScreen();
        LoadSaveAndInit();
    }

    // The game builds itself here, after calling this first; the save is loaded and the game
    // already counts as initialised.
    virtual void OnInitialized() {
        CompileISRegex();
        HideLoadingAtEndOfFrame();
    }

    // The destroy step.
    void OnDestroy() override {
        engine::Console::Unregister(GetInstanceID());
        GameManagerBase::OnDestroy();
    }

    // The console's `LoadSave`: a plain file name in the persistent data folder becomes the
    // save, is written as the game's save file and the scene starts over.
    void LoadSaveFromFile(const std::string& fileName);
    // The console's `DumpSave`: logs the root record, and with a file name also writes it there.
    void DumpSave(const std::string& fileName);
    void SetPanel(const std::string& panel);
    void ResetSave();
    bool TryAskPushNotifications(bool force) { return false; }

protected:
    std::shared_ptr<RootSave> NewRootSave() const {
        auto root = std::make_shared<RootSave>();
        if (SoundManager* sound = SoundManager::Instance()) {
            root->SoundActive = sound->SoundActiveByDefault;
            root->MusicActive = sound->MusicActiveByDefault;
        } else {
            engine::Log::Warning("No sound manager: the new save keeps sound and music on");
        }
        return root;
    }

    void RegisterConsoleCommands();

    // LoadSave's reading. With `keepIfUnchanged`, a text equal to the one the previous reading
    // took the record from without a warning keeps that record rather than reading it again:
    // only for a second reading right after the first, before anything touched the record.
    void ReadSaveFile(bool keepIfUnchanged) {
        std::shared_ptr<RootSave> loaded;
        const std::string lastRead = std::move(_lastCleanText);
        _lastCleanText.clear();
        SaveRecovery::Load(SaveFile, [&](const std::string& text, std::string& error) {
            if (keepIfUnchanged && Save && !lastRead.empty() && text == lastRead) {
                loaded = Save;
                return true;
            }
            int warnings = 0;
            loaded = JSONUtils::ParseSave<RootSave>(text, error, &warnings);
            if (!keepIfUnchanged && loaded && warnings == 0) _lastCleanText = text;
            return loaded != nullptr;
        });
        Save = loaded ? loaded : NewRootSave();
        if (Save != loaded) _lastCleanText.clear();
    }

private:
    void LoadSaveAndInit() {
        LoadSave();
        GDPRPopupAccepted();
        RegisterConsoleCommands();
        InitializeInterface();
    }
    // Consent is given without asking.
    void GDPRPopupAccepted() {
        _isInitialized = true;
        OnInitialized();
    }
    void ReloadScene() { engine::SceneManager::Instance().ReloadActiveScene(); }

    // The text the current record was read from without a warning; empty otherwise.
    std::string _lastCleanText;
};

template <class T>
void GameManager<T>::LoadSaveFromFile(const std::string& fileName) {
    const std::string& folder = engine::Application::PersistentDataPath();
    if (!IsPlainFileName(fileName)) {
        engine::Log::Warningf("File must be a file name under {}", folder);
        return;
    }
    const std::string path = JSONUtils::FullPath(fileName);
    JsonLoadResult result;
    std::string error;
    std::shared_ptr<RootSave> loaded;
    if (auto text = JSONUtils::ReadText(fileName, &result)) loaded = JSONUtils::ParseSave<RootSave>(*text, error);
    else error = "it cannot be read";
    if (result == JsonLoadResult::NotFound) {
        engine::Log::Warningf("{} does not exists.", path);
        return;
    }
    if (!loaded) {
        engine::Log::Warningf("{} is not a save ({}); nothing changed", path, error);
        return;
    }
    Save = std::move(loaded);
    // Written as read: the game's own save steps (catch-up of the world now loaded, its save
    // time) belong to the record being replaced, not to this one.
    GameManager<T>::SaveGame();
    ReloadScene();
}

template <class T>
void GameManager<T>::DumpSave(const std::string& fileName) {
    if (!Save) {
        engine::Log::Warning("No save loaded");
        return;
    }
    const std::string text = JSONUtils::ToJson(*Save);
    engine::Log::Info(text);
    if (fileName.empty()) return;
    if (!IsPlainFileName(fileName)) {
        engine::Log::Warningf("File must be a file name under {}", engine::Application::PersistentDataPath());
        return;
    }
    if (JSONUtils::WriteText(fileName, text, false)) engine::Log::Infof("Saved to {}", JSONUtils::FullPath(fileName));
}

template <class T>
void GameManager<T>::SetPanel(const std::string& panel) {
    if (Save) Save->ABTestPanel = panel;
    SaveGame();
    ReloadScene();
}

template <class T>
void GameManager<T>::ResetSave() {
    Save = std::make_shared<RootSave>();
    SaveGame();
    ReloadScene();
}

template <class T>
void GameManager<T>::RegisterConsoleCommands() {
#ifdef PF_DEV_TOOLS
    using engine::Console;
    auto param = [](std::string name, std::string type = "string") {
        engine::ConsoleArg arg;
        arg.name = std::move(name);
        arg.type = std::move(type);
        return std::vector<engine::ConsoleArg>{arg};
    };
    const auto owner = GetInstanceID();
    engine::Ref<GameManager<T>> self(this);
    auto with = [self](auto action) {
        return [self, action](const Console::Args& args) {
            if (GameManager<T>* manager = self.Get()) action(*manager, args);
        };
    };
    Console::Register(owner, "SetPanel", param("panel"),
                      with([](GameManager<T>& m, const Console::Args& a) { m.SetPanel(a[0]); }),
                      "sets the A/B panel and starts over");
    Console::Register(owner, "ResetSave", {}, with([](GameManager<T>& m, const Console::Args&) { m.ResetSave(); }),
                      "starts a new save");
    Console::Register(owner, "DumpSave", {}, with([](GameManager<T>& m, const Console::Args&) { m.DumpSave({}); }),
                      "logs the save");
    Console::Register(owner, "DumpSave", param("fileName"),
                      with([](GameManager<T>& m, const Console::Args& a) { m.DumpSave(a[0]); }),
                      "logs the save and writes it to a file in the save folder");
    Console::Register(owner, "LoadSave", {},
                      with([](GameManager<T>& m, const Console::Args&) { m.LoadSaveFromFile({}); }));
    Console::Register(owner, "LoadSave", param("fileName"),
                      with([](GameManager<T>& m, const Console::Args& a) { m.LoadSaveFromFile(a[0]); }),
                      "loads a save from a file in the save folder and starts over");
    Console::Register(owner, "TryAskPushNotifications", param("force", "bool"),
                      with([](GameManager<T>& m, const Console::Args& a) {
                          m.TryAskPushNotifications(a[0] == "true" || a[0] == "True" || a[0] == "1");
                      }));
#endif
}
