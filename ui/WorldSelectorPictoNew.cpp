/*
 * Paints a world's tab and announces clicks on it. The selection is shared by all tabs through a
 * static index and an event: the clicked tab raises it, each subscribed tab compares the index
 * with its own to switch its outline, and VideoView refreshes its preview from it.
 */
#include "ui/WorldSelectorPictoNew.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "monetisation/AnalysticController.h"
#include "ui/WorldSelectorPicto.h"
#include "world/WorldController.h"

void WorldSelectorPictoNew::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->OnClick.AddListener([self = engine::Ref<WorldSelectorPictoNew>(this)] {
            if (WorldSelectorPictoNew* p = self.Get()) p->OnClick();
        });
}

void WorldSelectorPictoNew::Start() {
    OnSelectPicto.Subscribe(this, [this](int selected) { ShowOutline(selected); });
}

void WorldSelectorPictoNew::ShowOutline(int selected) {
    if (engine::Image* outline = SelectedOutline.Get()) outline->gameObject()->SetActive(selected == Index);
}

void WorldSelectorPictoNew::OnEnable() {
    WorldController* worlds = WorldController::Instance();
    // The colour is fetched once. If the controller or the description isn't there yet, the flag
    // stays false and the next enable tries again.
    if (!_initialized && worlds && Index >= 0 && Index < static_cast<int>(worlds->WorldDescs.size())) {
        _mainColor = worlds->WorldDescs[static_cast<size_t>(Index)].WorldColor;
        _initialized = true;
    }
    // Enabling puts the outline on the current world, whatever tab was chosen before.
    ShowOutline(worlds ? worlds->CurrentWorldIndex : 0);
    const bool unlocked = WorldSelectorPicto::IsWorldUnlocked(Index);
    if (engine::Image* lock = LockImage.Get()) lock->gameObject()->SetActive(!unlocked);
    if (engine::Image* bg = Background.Get()) bg->Color = unlocked ? _mainColor : engine::Color(0.5f, 0.5f, 0.5f, 1);
    if (engine::Image* picto = Picto.Get()) picto->Color = unlocked ? engine::Color::White() : engine::Color(0, 0, 0, 0.36f);
}

void WorldSelectorPictoNew::OnClick() {
    // Stored before the event is raised, because VideoView's handler reads it back through Index()
    // for the lock text.
    CurrentSelectedIndex = Index;
    OnSelectPicto.Raise(Index);
    // Reported counting from 1, so world 0 is sent as 1.
    AnalysticController::OnSelfWorldSwitchClick(Index + 1);
}
